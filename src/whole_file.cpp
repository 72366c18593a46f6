#include "whole_file.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// The system's own text, but a full disk in the user's words.
static QString reason(const QFileDevice &file)
{
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("на диске нет места");
    return file.errorString();
}

// Qt 5.15's QSaveFile::commit misses a failure of the last buffered write
// and renames a short file into place. Unbuffered, every write() count is
// seen here; commit then syncs the file to disk and renames it over the
// old one, or leaves the old one alone.
bool write_whole_file(const QString &path, const QByteArray &bytes, QString &why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why = reason(file);
        return false;
    }
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            why = reason(file); // the destructor drops the half-written copy
            return false;
        }
        done += n;
    }
    if (!file.commit()) {
        why = reason(file);
        return false;
    }
    return true;
}
