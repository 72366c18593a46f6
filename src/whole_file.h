#pragma once

class QByteArray;
class QString;

// Writes `bytes` to `path` whole or not at all: the file takes their place
// only once every byte is on disk, and a failure leaves the old file (or
// none) as it was. On failure `why` says what went wrong, for the user.
bool write_whole_file(const QString &path, const QByteArray &bytes, QString &why);
