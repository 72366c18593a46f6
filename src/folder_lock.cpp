#include "folder_lock.h"

#include "file_errors.h"
#include "message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The folder on a line of its own that never breaks: the box would wrap a
// path after "C:" or at a space in a user's name.
static QString already_open_text(const QString &folder)
{
    //: %1 is the folder, on a line of its own
    const QString text
        = QCoreApplication::translate("FolderLock", "Программа уже открыта для папки\n%1.");
    QString html;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        html += line.contains(QLatin1String("%1"))
            ? QStringLiteral("<p style=\"margin:0; white-space:pre\">")
            : QStringLiteral("<p style=\"margin:0\">");
        html += line.toHtmlEscaped() + QStringLiteral("</p>");
    }
    return html.arg(folder.toHtmlEscaped());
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
    if (file.isDir()) {
        result_box(QMessageBox::Warning,
                   //: %1 is the folder
                   QCoreApplication::translate("FolderLock",
                                               "В папке %1 вместо файла settings.cfg.lock лежит "
                                               "папка с этим именем. Удалите или переименуйте её.")
                       .arg(folder));
    } else if (unreadable) {
        //: Why the lock file cannot be read
        const QString why = QCoreApplication::translate("FolderLock", "нет прав доступа");
        const QString told = unreadable_text(file.fileName(), file.absolutePath(), why);
        result_box(QMessageBox::Warning,
                   //: %1 says that the lock file cannot be read, and why
                   QCoreApplication::translate("FolderLock",
                                               "%1 Если программа для этой папки не открыта, "
                                               "удалите этот файл.")
                       .arg(told));
    } else {
        result_box(QMessageBox::Information, already_open_text(folder), Qt::RichText);
    }
    return nullptr;
}
