/*
 * Stateless helpers over POSIX calls: names become bytes through QFile::encodeName, and a failed
 * call comes back as false.
 */
#include "file_system.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char LINE_END[] = "\n";
const Qt::CaseSensitivity NAME_CASE = Qt::CaseSensitive;

bool sync_folder(const QString &folder)
{
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool hard_link(const QString &from, const QString &to)
{
    // With AT_SYMLINK_FOLLOW a symbolic link `from` yields a link to its target; an existing `to`
    // fails, never replaced.
    return ::linkat(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                    QFile::encodeName(to).constData(), AT_SYMLINK_FOLLOW)
        == 0;
}

bool same_file(const QString &a, const QString &b)
{
    struct stat first, second;
    // Inode numbers repeat across devices, so both must match; stat follows symbolic links.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

bool argument_kept(const char *typed)
{
    return QFile::encodeName(QFile::decodeName(typed)) == typed;
}
