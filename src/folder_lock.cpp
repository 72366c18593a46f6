#include "folder_lock.h"

#include "file_errors.h"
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
    const QFileInfo file(settings_path + QStringLiteral(".lock"));
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    // What holds the name may be no program's lock at all.
    if (file.isDir())
        result_box(QMessageBox::Warning,
                   QStringLiteral("В папке %1 вместо файла settings.cfg.lock лежит папка "
                                  "с этим именем. Удалите или переименуйте её.")
                       .arg(folder));
    else if (!file.isReadable())
        result_box(QMessageBox::Warning,
                   unreadable_text(file.fileName(), file.absolutePath(),
                                   QStringLiteral("нет прав доступа"))
                       + QStringLiteral(" Если программа для этой папки не открыта, удалите "
                                        "этот файл."));
    else
        result_box(QMessageBox::Information,
                   QStringLiteral("Программа уже открыта для папки %1.").arg(folder));
    return nullptr;
}
