#include "settings_file.h"

#include "file_errors.h"
#include "file_system.h"
#include "settings_ini.h"
#include "settings_read.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>

bool broken_copy_in_backup = false;

// Synced once and renamed over the old file by commit; then the folder is
// synced, so that a power cut cannot bring the old file back; then the
// file is read again, since a full stick can take a write and keep less.
static bool write_durably(const QString &path, const QByteArray &bytes, QString &why,
                          bool &replaced)
{
    replaced = write_whole_file(path, bytes, why);
    if (!replaced)
        return false;
    errno = 0;
    if (!sync_folder(QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath())) {
        why = errno_reason(errno);
        if (why.isEmpty())
            //: The reason after "settings.cfg: "; lower case, no full stop
            why = QCoreApplication::translate("SettingsFile", "папку не удалось записать на диск");
        return false;
    }
    QByteArray written;
    if (!read_whole_file(path, written) || written != bytes) {
        //: The reason after "settings.cfg: "; lower case, no full stop
        why = QCoreApplication::translate(
            "SettingsFile", "файл записался не полностью (возможно, на диске нет места)");
        return false;
    }
    return true;
}

// The file as it was, under a second name where the file system allows
// (the save then gives settings.cfg a new file), else copied; no sync,
// since the new file is synced after it and the copy only matters while
// the disk works.
static bool keep_backup(const QString &path, const QByteArray &old, QString &why)
{
    const QString backup = path + QStringLiteral(".bak");
    QFile::remove(backup);
    if (hard_link(QFileInfo(path).canonicalFilePath(), backup))
        return true;
    QFile copy(backup);
    if (!open_file(copy, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, why))
        return false;
    if (!write_all(copy, old, why)) {
        copy.remove();
        return false;
    }
    return true;
}

// A settings object reads the file again only when its size or time stamp
// differs from what it last read; a FAT stick's two-second stamps can hide
// two saves of one size, so the stamp is moved on.
static void show_change(const QString &path, qint64 old_size, const QDateTime &old_time)
{
    const QFileInfo now(path);
    if (now.size() == old_size && now.lastModified() == old_time) {
        QFile file(path);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(old_time.addSecs(2), QFileDevice::FileModificationTime);
    }
}

static bool can_replace(const QFileInfo &file, QString &why)
{
    if (!file.exists())
        return true;
    if (!file.isFile())
        //: The reason after "settings.cfg: "; lower case, no full stop
        why = QCoreApplication::translate("SettingsFile", "это не обычный файл");
    else if (!file.isWritable())
        //: The reason after "settings.cfg: "; lower case, no full stop
        why = QCoreApplication::translate("SettingsFile", "файл только для чтения");
    return why.isEmpty();
}

bool save_settings(QSettings &settings, const SettingsValues &values, bool must_exist, QString &why)
{
    // Nothing of the program's own to save: the file stays untouched, as
    // it always did (a start without settings.cfg has no boxes).
    if (values.isEmpty())
        return true;
    const QFileInfo file(settings.fileName());
    if (!file.absoluteDir().exists()) {
        //: The reason after "settings.cfg: "; %1 is the file's folder
        why = QCoreApplication::translate("SettingsFile", "папки %1 больше нет")
                  .arg(QDir::toNativeSeparators(file.absolutePath()));
        return false;
    }
    const bool exists = file.exists();
    if (must_exist && !exists) {
        //: The reason after "settings.cfg: "; lower case, no full stop
        why = QCoreApplication::translate("SettingsFile", "файл удалён или перемещён");
        return false;
    }
    if (!can_replace(file, why))
        return false;
    const qint64 old_size = file.size();
    const QDateTime old_time = file.lastModified();
    QByteArray old;
    if (exists && !read_whole_file(file.filePath(), old)) {
        //: The reason after "settings.cfg: "; lower case, no full stop
        why = QCoreApplication::translate("SettingsFile", "файл не читается");
        return false;
    }

    // Keys the program does not write stay as the file has them now.
    QByteArray bytes;
    if (!settings_ini(settings_map(old), values, file.absolutePath(), bytes, why))
        return false;

    if (exists && !broken_copy_in_backup) {
        if (!keep_backup(file.filePath(), old, why)) {
            //: The reason after "settings.cfg: "; %1 is why the copy failed
            why = QCoreApplication::translate("SettingsFile",
                                              "копию settings.cfg.bak сохранить не удалось: %1")
                      .arg(why);
            return false;
        }
        // Broken by hand while the program ran: the next save would
        // replace the only copy of the lines this one cannot carry over.
        broken_copy_in_backup = settings_fault(old).kind != ReadFault::None;
    }
    bool replaced = false;
    if (!write_durably(file.filePath(), bytes, why, replaced)) {
        // What was read back is not what was meant: the old file goes back.
        QString ignored;
        if (replaced && exists)
            write_durably(file.filePath(), old, ignored, replaced);
        else if (replaced)
            QFile::remove(file.filePath());
        return false;
    }
    show_change(file.filePath(), old_size, old_time);
    return true;
}

QString save_failed_text(const QSettings &settings, const QString &why)
{
    //: %1 is the settings file's path, %2 the reason
    return QCoreApplication::translate("SettingsFile", "Ошибка записи настроек\n%1: %2")
        .arg(QDir::toNativeSeparators(settings.fileName()), why);
}
