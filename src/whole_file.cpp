#include "whole_file.h"

#include "file_errors.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <cerrno>

// Qt 5.15's QSaveFile::commit misses a failure of the last buffered write
// and renames a short file into place. Unbuffered, every write() count is
// seen here; commit then syncs the file to disk and renames it over the
// old one, or leaves the old one alone.
bool write_whole_file(const QString &path, const QByteArray &bytes, QString &why)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why = file_reason(file, errno);
        return false;
    }
    for (qint64 done = 0; done < bytes.size();) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            why = file_reason(file, errno); // the destructor drops the half-written copy
            return false;
        }
        done += n;
    }
    errno = 0;
    if (!file.commit()) {
        why = file_reason(file, errno);
        return false;
    }
    return true;
}
