#include "file_errors.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include <cerrno>

QString errno_reason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске нет места");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("на диске кончилась квота");
#endif
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case ENOTDIR:
        return QStringLiteral("часть пути не папка");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case EROFS:
        return QStringLiteral("диск только для чтения");
    case EIO:
        return QStringLiteral("ошибка чтения или записи на диске");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    default:
        return QString();
    }
}

QString file_reason(const QFileDevice &file, int error)
{
    const QString from_system = errno_reason(error);
    if (!from_system.isEmpty())
        return from_system;
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return QStringLiteral("на диске нет места");
    case QFileDevice::PermissionsError:
        return QStringLiteral("нет прав доступа");
    case QFileDevice::OpenError:
        return QStringLiteral("файл не открывается");
    case QFileDevice::ReadError:
        return QStringLiteral("ошибка чтения");
    case QFileDevice::WriteError:
        return QStringLiteral("ошибка записи");
    case QFileDevice::RenameError:
        return QStringLiteral("не удалось заменить файл новым");
    case QFileDevice::RemoveError:
        return QStringLiteral("не удалось удалить файл");
    default:
        return error ? QStringLiteral("ошибка ввода-вывода (код %1)").arg(error)
                     : QStringLiteral("ошибка ввода-вывода");
    }
}

QString missing_folder_reason(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    if (QFileInfo::exists(folder))
        return QString();
    return QStringLiteral("папка %1 не существует").arg(QDir::toNativeSeparators(folder));
}

QString garbled_name_reason()
{
    return QStringLiteral("имя не в кодировке системы (%1), файл получил бы другое имя")
        .arg(QString::fromLatin1(QTextCodec::codecForLocale()->name()));
}

QString unreadable_text(const QString &name, const QString &folder, const QString &why)
{
    return QStringLiteral("Файл %1 в папке %2 не удаётся прочитать: %3.")
        .arg(name, QDir::toNativeSeparators(folder), why);
}
