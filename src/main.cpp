#include "main.h"

#include "command_line.h"
#include "file_errors.h"
#include "focus_ring_style.h"
#include "folder_lock.h"
#include "global_vars.h"
#include "language.h"
#include "message_box.h"
#include "settings_keys.h"
#include "settings_read.h"
#include "startup_boxes.h"
#include "widget.h"
#include "window_position.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QScreen>
#include <QStyle>

// The form is laid out in pixels. At 125 % text the fonts grow and the
// pixels do not, which clips every caption, so the toolkit scales the whole
// window by the display's own factor (Xft.dpi / 96 on X11), unrounded, and
// 125 % looks like 100 %, only larger. The toolkit reads these settings when
// the application object sets up the screens; set any later, they are
// ignored.
static void scale_with_display()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

// The form's fixed geometry was drawn for Windows' narrow interface font;
// Linux's usual DejaVu Sans is wider and clips the captions, so take its
// condensed cut where it is installed. Of all the form's texts only "Время"
// is still too wide for its label, which the form widens for it.
static void use_narrow_font(QApplication &a)
{
#ifdef Q_OS_LINUX
    const QString family = QStringLiteral("DejaVu Sans Condensed");
    if (QFontDatabase().hasFamily(family)) {
        QFont font = a.font();
        font.setFamily(family);
        a.setFont(font);
    }
#else
    Q_UNUSED(a);
#endif
}

// Latin-1, and only up to a zero byte: the sheet is plain ASCII in practice.
// Editors that save UTF-8 may put a byte-order mark first, which would
// break the first rule.
static QString style_sheet_text(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromLatin1(bytes.constData());
}

// A FIFO would block the start, a device never end it: only regular files
// are read, and anything else is told.
static bool files_readable()
{
    for (const QString &name : {QStringLiteral("settings.cfg"), QStringLiteral("style.qss")}) {
        const QString why = why_not_readable(name);
        if (!why.isEmpty()) {
            result_box(QMessageBox::Warning, unreadable_text(name, QDir::currentPath(), why));
            return false;
        }
    }
    return true;
}

static QVector<QRect> screen_areas()
{
    QVector<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

int qMain(int argc, char **argv)
{
    const int status = run_command_line(argc, argv, *conf);
    if (status != START_WINDOW)
        return status;
    scale_with_display();
    QApplication a(argc, argv);
    // Before any text is made, the first box's included.
    install_language(program_language(*conf));
    use_narrow_font(a);
    // Before the style sheet, which draws on top of the style it finds.
    a.setStyle(new FocusRingStyle(a.style()->objectName()));

    set_up_message_font();
    if (!files_readable())
        return 1;
    QFile file(QStringLiteral("style.qss"));
    // Without a sheet the toolkit's own look stays, and no stray debug line.
    const QString sty
        = file.open(QIODevice::ReadOnly) ? style_sheet_text(file.readAll()) : QString();
    a.setStyleSheet(sty);
    file.close();

    a.setOrganizationName(QStringLiteral("Orvanteq"));
    a.setOrganizationDomain(QStringLiteral("orvanteq.example"));
    a.setApplicationName(QStringLiteral("Vellomin"));
    a.setApplicationVersion(QStringLiteral(VELLOMIN_VERSION));

    const int h_offset = stored_offset(*conf, X_OFFSET_KEY);
    const int v_offset = stored_offset(*conf, Y_OFFSET_KEY);

    // Before anything may write the file, a backup of a broken one included.
    const std::unique_ptr<FileLock> lock = lock_working_folder(conf->fileName());
    if (!lock || !settings_usable(*conf))
        return 1;

    Widget w;
    w.move(window_position(QPoint(h_offset, v_offset), w.size(), screen_areas()));
    w.show();
    return a.exec();
}
