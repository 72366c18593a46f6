#include "whole_file.h"

#include "file_errors.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cerrno>

bool open_file(QFileDevice &file, QIODevice::OpenMode mode, QString &why)
{
    errno = 0;
    if (file.open(mode))
        return true;
    why = file_reason(file, errno);
    return false;
}

bool write_all(QFileDevice &file, const QByteArray &bytes, QString &why)
{
    for (qint64 done = 0; done < bytes.size();) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            why = file_reason(file, errno);
            return false;
        }
        done += n;
    }
    return true;
}

// Qt 5.15's QSaveFile::commit misses a failure of the last buffered write
// and renames a short file into place. Unbuffered, every write() count is
// seen here; commit then syncs the file to disk and renames it over the
// old one, or leaves the old one alone.
bool write_whole_file(const QString &path, const QByteArray &bytes, QString &why)
{
    QSaveFile file(path);
    if (!open_file(file, QIODevice::WriteOnly | QIODevice::Unbuffered, why)) {
        const QString folder = missing_folder_reason(path);
        if (!folder.isEmpty())
            why = folder; // "no such file" would blame the file
        return false;
    }
    if (!write_all(file, bytes, why))
        return false; // the destructor drops the half-written copy
    errno = 0;
    if (!file.commit()) {
        why = file_reason(file, errno);
        return false;
    }
    return true;
}

bool read_whole_file(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    bytes = opened ? file.readAll() : QByteArray();
    return opened && bytes.size() == file.size();
}
