#include "folder_lock.h"

#include "file_errors.h"
#include "message_box.h"

#include <QDir>
#include <QFileInfo>

// The folder on a line of its own that never breaks: the box would wrap a
// path after "C:" or at a space in a user's name.
static QString already_open_text(const QString &folder)
{
    return QStringLiteral("<p style=\"margin:0\">Программа уже открыта для папки</p>"
                          "<p style=\"margin:0; white-space:pre\">%1.</p>")
        .arg(folder.toHtmlEscaped());
}

std::unique_ptr<FileLock> lock_working_folder(const QString &settings_path)
{
    auto lock = std::make_unique<FileLock>(settings_path + QStringLiteral(".lock"));
    const FileLock::Result taken = lock->take();
    if (taken == FileLock::Taken)
        return lock;
    const QFileInfo file(settings_path + QStringLiteral(".lock"));
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const bool unreadable = file.exists() && !file.isDir() && !file.isReadable();
    // A folder where no lock can be made (read-only) cannot be saved to
    // either, so the program may still open it; but what holds the name
    // may be no program's lock at all, and that the user must clear.
    if (taken == FileLock::Unavailable && !file.isDir() && !unreadable)
        return lock;
    if (file.isDir())
        result_box(QMessageBox::Warning,
                   QStringLiteral("В папке %1 вместо файла settings.cfg.lock лежит папка "
                                  "с этим именем. Удалите или переименуйте её.")
                       .arg(folder));
    else if (unreadable)
        result_box(QMessageBox::Warning,
                   unreadable_text(file.fileName(), file.absolutePath(),
                                   QStringLiteral("нет прав доступа"))
                       + QStringLiteral(" Если программа для этой папки не открыта, удалите "
                                        "этот файл."));
    else
        result_box(QMessageBox::Information, already_open_text(folder), Qt::RichText);
    return nullptr;
}
