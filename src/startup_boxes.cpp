#include "startup_boxes.h"

#include "counts_dialog.h"
#include "device_words.h"
#include "file_errors.h"
#include "message_box.h"
#include "settings_file.h"
#include "settings_keys.h"
#include "settings_read.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

// A file that was not read as it stands is copied aside before any save
// rewrites it as it was read; the saves of this run leave the copy alone.
static void keep_broken_settings(const ReadFault &fault)
{
    const QString file = QStringLiteral("settings.cfg");
    const QString copy = file + QStringLiteral(".bak");
    QFile::remove(copy);
    const bool kept = QFile::copy(file, copy);
    broken_copy_in_backup = kept;
    result_box(QMessageBox::Warning,
               QStringLiteral("Часть файла settings.cfg не удалось прочитать (%1). ")
                       .arg(fault_text(fault))
                   + (kept ? QStringLiteral("Его копия сохранена как settings.cfg.bak.")
                           : QStringLiteral("Сохранить его копию не удалось.")));
}

// Without the counts the window has no slots, so say where the file was
// looked for: a wrong working folder shows at once.
static void tell_counts_missing(const QSettings &settings)
{
    const QFileInfo file(settings.fileName());
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QLatin1String boxes_key(BOXES_KEY), calls_key(CALLS_KEY);
    const bool boxes = settings.contains(boxes_key);
    const bool calls = settings.contains(calls_key);
    QString what;
    if (!file.exists())
        what = QStringLiteral("Файл settings.cfg не найден в папке\n%1").arg(folder);
    else if (!boxes && !calls)
        what = QStringLiteral("В файле settings.cfg в папке\n%1\nнет ни %2, ни %3.")
                   .arg(folder, boxes_key, calls_key);
    else
        what = QStringLiteral("В файле settings.cfg в папке\n%1\nнет %2.")
                   .arg(folder, boxes ? calls_key : boxes_key);
    result_box(QMessageBox::Warning,
               what
                   + QStringLiteral("\nВ файле нужны %1 (число ячеек) и %2 "
                                    "(число сигналов ячейки); без них сигналов не будет.")
                         .arg(boxes_key, calls_key));
}

static void tell_unreadable(const QFileInfo &file)
{
    result_box(QMessageBox::Warning,
               unreadable_text(QStringLiteral("settings.cfg"), file.absolutePath(),
                               file.isReadable() ? QStringLiteral("ошибка чтения")
                                                 : QStringLiteral("нет прав доступа")));
}

// Asks for both counts and saves them at once, until the save goes well
// or the user gives up; a failed save keeps what was typed for the next try.
static bool ask_counts(QSettings &settings)
{
    const bool existed = QFileInfo::exists(settings.fileName());
    CountsDialog dialog;
    while (dialog.exec() == QDialog::Accepted) {
        const SettingsValues counts = {{QLatin1String(BOXES_KEY), dialog.boxes()},
                                       {QLatin1String(CALLS_KEY), dialog.calls()}};
        QString why;
        if (save_settings(settings, counts, existed, why)) {
            settings.sync(); // the window reads the counts just saved
            return true;
        }
        result_box(QMessageBox::Warning, save_failed_text(settings, why));
    }
    return false;
}

bool settings_usable(QSettings &settings)
{
    // Only the settings object that read the file first sees its faults.
    const QSettings::Status status = settings_status(settings);
    if (status == QSettings::FormatError)
        keep_broken_settings(settings_fault(settings));
    else if (status == QSettings::AccessError)
        tell_unreadable(QFileInfo(settings.fileName()));

    int boxes, calls;
    const Counts counts = read_counts(settings, boxes, calls);
    // A file that cannot be read is not replaced by one with only the counts.
    const bool neither = !settings.contains(QLatin1String(BOXES_KEY))
        && !settings.contains(QLatin1String(CALLS_KEY));
    if (counts == Counts::Missing && neither && status != QSettings::AccessError
        && ask_counts(settings))
        return true;
    if (counts == Counts::Missing)
        tell_counts_missing(settings);
    if (counts != Counts::Refused)
        return true;
    result_box(
        QMessageBox::Warning,
        QStringLiteral("Неверные значения %1 и %2 в файле settings.cfg: "
                       "это должны быть целые числа от 0 до %3, "
                       "и их произведение (число сигналов) тоже не может быть больше %3.")
            .arg(QLatin1String(BOXES_KEY), QLatin1String(CALLS_KEY), QString::number(MAX_SLOTS)));
    return false;
}
