#include "folder_lock.h"

#include "message_box.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<FileLock> lock_working_folder(const QString &settings_path)
{
    auto lock = std::make_unique<FileLock>(settings_path + QStringLiteral(".lock"));
    // A folder where no lock can be made (read-only) cannot be saved to
    // either, so the program may still open it.
    if (lock->take() != FileLock::Busy)
        return lock;
    result_box(QMessageBox::Information,
               QStringLiteral("Программа уже открыта для папки %1.")
                   .arg(QDir::toNativeSeparators(QFileInfo(settings_path).absolutePath())));
    return nullptr;
}
