#include "folder_lock.h"

#include "message_box.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<QLockFile> lock_working_folder(const QString &settings_path)
{
    auto lock = std::make_unique<QLockFile>(settings_path + QStringLiteral(".lock"));
    // Held for as long as the program runs, however long: only a lock left
    // by a program that no longer runs is stale, and tryLock takes it over.
    lock->setStaleLockTime(0);
    // A folder where no lock can be made (read-only) cannot be saved to
    // either, so the program may still open it.
    if (lock->tryLock(0) || lock->error() != QLockFile::LockFailedError)
        return lock;
    result_box(QMessageBox::Information,
               QStringLiteral("Программа уже открыта для папки %1.")
                   .arg(QDir::toNativeSeparators(QFileInfo(settings_path).absolutePath())));
    return nullptr;
}
