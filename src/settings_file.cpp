#include "settings_file.h"

#include "whole_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

bool broken_copy_in_backup = false;

// The bytes come from Qt's own INI writer, so keys, value types and the \x
// escapes stay as Qt has always written them. Its write can fail unseen
// (above), so the scratch file is read back, under another name because
// Qt answers from its cache for a file it has just written, and must give
// every key and value again.
static bool render(const QVariantMap &keys, QByteArray &bytes, QString &why)
{
    QTemporaryDir scratch;
    const QString written = scratch.filePath(QStringLiteral("written.cfg"));
    const QString reread = scratch.filePath(QStringLiteral("reread.cfg"));
    if (scratch.isValid()) {
        QSettings out(written, QSettings::IniFormat);
        for (auto k = keys.cbegin(); k != keys.cend(); ++k)
            out.setValue(k.key(), k.value());
        out.sync();
    }
    QFile file(reread);
    if (!QFile::rename(written, reread) || !file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("не удалось записать временный файл в %1")
                  .arg(QDir::toNativeSeparators(QDir::tempPath()));
        return false;
    }
    bytes = file.readAll();
    QSettings back(reread, QSettings::IniFormat);
    bool same = back.status() == QSettings::NoError && back.allKeys() == keys.keys();
    for (auto k = keys.cbegin(); same && k != keys.cend(); ++k)
        same = back.value(k.key()) == k.value();
    if (!same)
        why = QStringLiteral("файл записался не полностью (возможно, на диске нет места)");
    return same;
}

// settings reads the file again only when its size or time stamp differs
// from what it last read; a FAT stick's two-second stamps can hide two
// saves of one size, so the stamp is moved on.
static void reread(QSettings &settings, qint64 old_size, const QDateTime &old_time)
{
    const QFileInfo now(settings.fileName());
    if (now.size() == old_size && now.lastModified() == old_time) {
        QFile file(now.filePath());
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(old_time.addSecs(2), QFileDevice::FileModificationTime);
    }
    settings.sync();
}

bool save_settings(QSettings &settings, const SettingsValues &values, bool must_exist, QString &why)
{
    // Nothing of the program's own to save: the file stays untouched, as
    // it always did (a start without settings.cfg has no boxes).
    if (values.isEmpty())
        return true;
    const QFileInfo file(settings.fileName());
    if (!file.absoluteDir().exists()) {
        why = QStringLiteral("папки %1 больше нет")
                  .arg(QDir::toNativeSeparators(file.absolutePath()));
        return false;
    }
    const bool exists = file.exists();
    if (must_exist && !exists) {
        why = QStringLiteral("файл удалён или перемещён");
        return false;
    }
    const qint64 old_size = file.size();
    const QDateTime old_time = file.lastModified();

    // Keys the program does not write stay as the file has them now.
    settings.sync();
    QVariantMap keys;
    for (const QString &key : settings.allKeys())
        keys.insert(key, settings.value(key));
    for (const auto &value : values)
        keys.insert(value.first, value.second);

    if (exists && !broken_copy_in_backup) {
        QFile current(file.filePath());
        if (!current.open(QIODevice::ReadOnly)) {
            why = current.errorString();
            return false;
        }
        const QByteArray old = current.readAll();
        if (old.size() != current.size()) {
            why = current.errorString();
            return false;
        }
        if (!write_whole_file(file.filePath() + QStringLiteral(".bak"), old, why)) {
            why = QStringLiteral("копию settings.cfg.bak сохранить не удалось: ") + why;
            return false;
        }
    }
    QByteArray bytes;
    if (!render(keys, bytes, why) || !write_whole_file(file.filePath(), bytes, why))
        return false;
    reread(settings, old_size, old_time);
    return true;
}
