#include "file_lock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileLock::FileLock(const QString &path)
    : path(path)
{ }

FileLock::~FileLock()
{
    if (handle < 0)
        return;
    // Removed while still locked, so that nobody locks the name in between.
    ::unlink(QFile::encodeName(path).constData());
    ::close(int(handle));
}

static bool same_file(int fd, const char *name)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::stat(name, &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

FileLock::Result FileLock::take()
{
    const QByteArray name = QFile::encodeName(path);
    // A few rounds: the holder may remove the file between our open and our
    // lock, and a lock on a removed file locks nothing anyone else sees.
    for (int round = 0; round < 5; ++round) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Busy : Unavailable;
        }
        if (same_file(fd, name.constData())) {
            handle = fd;
            return Taken;
        }
        ::close(fd);
    }
    // Removed under us every time: another instance is at work on it.
    return Busy;
}
