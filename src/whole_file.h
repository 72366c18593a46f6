#pragma once

#include <QIODevice>

class QByteArray;
class QFileDevice;
class QString;

// Opens `file`; false, with the reason in `why` for the user, when it cannot.
bool open_file(QFileDevice &file, QIODevice::OpenMode mode, QString &why);

// Writes every byte of `bytes` to the open `file`, checking each write();
// false, with the reason in `why`, at the first that fails.
bool write_all(QFileDevice &file, const QByteArray &bytes, QString &why);

// Writes `bytes` to `path` whole or not at all: the file takes their place
// only once every byte is on disk, and a failure leaves the old file (or
// none) as it was. On failure `why` says what went wrong, for the user.
bool write_whole_file(const QString &path, const QByteArray &bytes, QString &why);

// The file's bytes; false when it cannot be opened or gives fewer bytes
// than its size.
bool read_whole_file(const QString &path, QByteArray &bytes);
