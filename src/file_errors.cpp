#include "file_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include <cerrno>

QString errno_reason(int error)
{
    switch (error) {
    case ENOSPC:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "на диске нет места");
#ifdef EDQUOT
    case EDQUOT:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "на диске кончилась квота");
#endif
    case EACCES:
    case EPERM:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "нет прав доступа");
    case ENOENT:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "нет такого файла или папки");
    case ENOTDIR:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "часть пути не папка");
    case EISDIR:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "это папка, а не файл");
    case EROFS:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "диск только для чтения");
    case EIO:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "ошибка чтения или записи на диске");
    case ENAMETOOLONG:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "слишком длинное имя");
    case EMFILE:
    case ENFILE:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "файл занят другой программой");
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
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "на диске нет места");
    case QFileDevice::PermissionsError:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "нет прав доступа");
    case QFileDevice::OpenError:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "файл не открывается");
    case QFileDevice::ReadError:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "ошибка чтения");
    case QFileDevice::WriteError:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "ошибка записи");
    case QFileDevice::RenameError:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "не удалось заменить файл новым");
    case QFileDevice::RemoveError:
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "не удалось удалить файл");
    default:
        if (error) {
            //: The reason after "settings.cfg: "; %1 is the system's error number
            return QCoreApplication::translate("FileErrors", "ошибка ввода-вывода (код %1)")
                .arg(error);
        }
        //: The reason after "settings.cfg: "; lower case, no full stop
        return QCoreApplication::translate("FileErrors", "ошибка ввода-вывода");
    }
}

QString missing_folder_reason(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    if (QFileInfo::exists(folder))
        return QString();
    //: The reason after "report.csv: "; %1 is the folder
    return QCoreApplication::translate("FileErrors", "папка %1 не существует")
        .arg(QDir::toNativeSeparators(folder));
}

QString garbled_name_reason()
{
    //: The reason after "vellomin: report.csv: " for a file name given on the command line;
    //: %1 is the system's encoding, e.g. ANSI_X3.4-1968
    return QCoreApplication::translate(
               "FileErrors", "имя не в кодировке системы (%1), файл получил бы другое имя")
        .arg(QString::fromLatin1(QTextCodec::codecForLocale()->name()));
}

QString unreadable_text(const QString &name, const QString &folder, const QString &why)
{
    //: %1 is a file name, %2 its folder, %3 the reason, e.g. "нет прав доступа"
    return QCoreApplication::translate("FileErrors", "Файл %1 в папке %2 не удаётся прочитать: %3.")
        .arg(name, QDir::toNativeSeparators(folder), why);
}
