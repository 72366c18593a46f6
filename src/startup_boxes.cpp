#include "startup_boxes.h"

#include "message_box.h"
#include "settings_counts.h"
#include "settings_file.h"
#include "widget_state.h"

#include <QFile>
#include <QSettings>

// A file that could not be read whole is copied aside before any save
// rewrites it without the lines that were lost.
static void keep_broken_settings()
{
    const QString file = QStringLiteral("settings.cfg");
    const QString copy = file + QStringLiteral(".bak");
    QFile::remove(copy);
    const bool kept = QFile::copy(file, copy);
    broken_copy_in_backup = kept;
    result_box(QMessageBox::Warning,
               QStringLiteral("Часть файла settings.cfg не удалось прочитать. ")
                   + (kept ? QStringLiteral("Его копия сохранена как settings.cfg.bak.")
                           : QStringLiteral("Сохранить его копию не удалось.")));
}

bool settings_usable(QSettings &settings)
{
    // Only the settings object that read the file first sees its faults.
    const QSettings::Status status = settings.status();
    if (status == QSettings::FormatError)
        keep_broken_settings();
    else if (status == QSettings::AccessError)
        result_box(QMessageBox::Warning, QStringLiteral("Файл settings.cfg не удаётся прочитать."));

    int boxes, calls;
    read_counts(settings, boxes, calls);
    if (counts_fit(boxes, calls))
        return true;
    result_box(QMessageBox::Warning,
               QStringLiteral("Неверные значения NUM_BOX и NUM_BOX_CALL в файле settings.cfg: "
                              "они не могут быть отрицательными, а их произведение "
                              "(число сигналов) не может быть больше %1.")
                   .arg(MAX_SLOTS));
    return false;
}
