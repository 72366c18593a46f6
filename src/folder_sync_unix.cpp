/*
 * Opens the folder itself, read-only, and calls fsync on it, which flushes its entries to disk.
 */
#include "folder_sync.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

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
