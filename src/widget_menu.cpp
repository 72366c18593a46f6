#include "widget_menu.h"

#include "language.h"
#include "message_box.h"
#include "print_dialog.h"
#include "schedule_window.h"
#include "settings_file.h"
#include "widget.h"
#include "widget_state.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>
#include <QShortcut>
#include <QTime>
#include <QToolTip>

#include <functional>

QString saved_text()
{
    //: %1 is the time of the save.
    return QCoreApplication::translate("WidgetMenu", "Сохранено в settings.cfg, %1")
        .arg(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

// A paragraph of the help, translated, as the help's rich text shows it.
static QString help_text(const char *text)
{
    return QCoreApplication::translate("WidgetMenu", text).toHtmlEscaped();
}

// On a low screen (1366x768 at 125 %) the help goes into two columns,
// the legend and the order of work beside the rest, and needs no scrolling.
void show_help()
{
    // What the buttons of the main window do, beside their icons.
    static const char *const icons[][2] = {
        {"connect_established", QT_TRANSLATE_NOOP("WidgetMenu", "Подключить устройство.")},
        {"go_down_blue", QT_TRANSLATE_NOOP("WidgetMenu", "Прочитать все сигналы из устройства.")},
        {"check", QT_TRANSLATE_NOOP("WidgetMenu", "Сохранить все: в устройство и в settings.cfg.")},
        {"edit_2delete", QT_TRANSLATE_NOOP("WidgetMenu", "Очистить название лекарства.")},
    };
    QString legend = QStringLiteral("<table cellpadding=2>");
    for (const auto &icon : icons)
        legend += QStringLiteral("<tr><td><img src=\":/images/images/%1.png\" width=24 height=24>"
                                 "</td><td>%2</td></tr>")
                      .arg(QLatin1String(icon[0]), help_text(icon[1]));
    //: Beside a ticked box, as the main window's checkbox left of the time.
    const QString ticked
        = help_text(QT_TRANSLATE_NOOP("WidgetMenu", "Флажок слева: сигнал включён."));
    legend += QStringLiteral("<tr><td align=center>☑</td><td>%1</td></tr></table>").arg(ticked);
    static const char *const paragraphs[] = {
        QT_TRANSLATE_NOOP("WidgetMenu",
                          "Порядок: подключите устройство → задайте время, включите сигналы, "
                          "введите названия → сохраните всё. Прочитать и сохранить можно только "
                          "после подключения."),
        //: «Да» is the button of the box that asks before the window closes.
        QT_TRANSLATE_NOOP("WidgetMenu",
                          "Закрытие окна: после «Да» всё уходит в устройство и в settings.cfg."),
        QT_TRANSLATE_NOOP("WidgetMenu", "Сигналы повторяются каждый день."),
        QT_TRANSLATE_NOOP("WidgetMenu",
                          "F1 — справка, F2 — расписание, Ctrl+S — сохранить в settings.cfg без "
                          "устройства, Ctrl+Z и Ctrl+Y — отменить и повторить. Правая кнопка "
                          "мыши на окне — меню."),
        QT_TRANSLATE_NOOP("WidgetMenu",
                          "В расписании наберите время (8, 14, 930, 9:30) или название прямо в "
                          "ячейке или после двойного щелчка. Tab, Shift+Tab — дальше, назад; "
                          "пробел — вкл./выкл.; Delete — выкл.; Enter — к сигналу; Esc — закрыть; "
                          "Ctrl+N — N раз в день; Ctrl+Shift+C — время во все ячейки."),
    };
    QStringList p;
    for (const char *paragraph : paragraphs)
        p << QStringLiteral("<p style=\"margin-top:8px; margin-bottom:0\">%1</p>")
                 .arg(help_text(paragraph));
    // The columns about as tall as each other.
    const QString left = legend + p[0] + p[2];
    const QString right = p[1] + p[3] + p[4];
    long_result_box(
        QMessageBox::Information, legend + p.join(QString()),
        QStringLiteral("<table width=\"100%\" cellspacing=0><tr>"
                       "<td width=\"50%\" valign=top style=\"padding-right:16px\">%1</td>"
                       "<td width=\"50%\" valign=top>%2</td></tr></table>")
            .arg(left, right));
}

// On the window itself, so that F1 and F2 work whatever has the focus.
// Returns the check of the device, which waits for Connect.
static QAction *add_window_actions(QWidget *main_window)
{
    const struct
    {
        const char *text, *name;
        QKeySequence keys;
        std::function<void()> run;
    } commands[] = {
        {QT_TRANSLATE_NOOP("WidgetMenu", "Расписание…"), "overview_action", Qt::Key_F2,
         [main_window] { show_schedule_window(main_window); }},
        {QT_TRANSLATE_NOOP("WidgetMenu", "Печать расписания…"),
         "print_action",
         {},
         [main_window] { print_schedule_dialog(main_window); }},
        {QT_TRANSLATE_NOOP("WidgetMenu", "Проверить устройство…"),
         "verify_action",
         {},
         &verify_device},
        {QT_TRANSLATE_NOOP("WidgetMenu", "Справка"), "help_action", Qt::Key_F1, &show_help},
    };
    for (const auto &command : commands) {
        auto *action
            = new QAction(QCoreApplication::translate("WidgetMenu", command.text), main_window);
        action->setObjectName(QLatin1String(command.name));
        action->setShortcut(command.keys);
        QObject::connect(action, &QAction::triggered, main_window, command.run);
        main_window->addAction(action);
    }
    return main_window->findChild<QAction *>(QStringLiteral("verify_action"));
}

// Ctrl+S saves the file without the device; with the schedule window
// closed, a tip over the buttons says so and goes by itself. The menu's
// entry only shows the keys: the schedule window takes the window's
// actions, and a second Ctrl+S there would make both keys do nothing.
static void add_save_shortcut(QWidget *main_window)
{
    const QKeySequence keys(Qt::CTRL | Qt::Key_S);
    auto *save = new QShortcut(keys, main_window);
    save->setObjectName(QStringLiteral("save_shortcut"));
    const auto run = [main_window] {
        auto *window = main_window->findChild<ScheduleWindow *>();
        if (window && window->isVisible())
            window->save_file();
        else if (static_cast<Widget *>(main_window)->save_file())
            QToolTip::showText(main_window->mapToGlobal(QPoint(8, main_window->height() - 8)),
                               saved_text(), main_window, QRect(), 5000);
    };
    QObject::connect(save, &QShortcut::activated, main_window, run);
    auto *action = new QAction(QCoreApplication::translate("WidgetMenu", "Сохранить в файл")
                                   + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText),
                               main_window);
    action->setObjectName(QStringLiteral("save_action"));
    QObject::connect(action, &QAction::triggered, main_window, run);
    // Next to the schedule, whose file it saves.
    const QList<QAction *> actions = main_window->actions();
    const int schedule = actions.indexOf(
        main_window->findChild<QAction *>(QStringLiteral("overview_action")));
    main_window->insertAction(actions.value(schedule + 1), action);
}

static void check_language(QActionGroup *group, const QString &language)
{
    for (QAction *action : group->actions())
        action->setChecked(action->data().toString() == language);
}

// Saved at once and taken at the next start, as the box says in the
// language chosen. A failed save leaves the file as it was, and with it
// the check in the menu.
static void choose_language(QSettings &settings, const QString &language)
{
    if (language == next_language(settings))
        return;
    QString why;
    if (!save_language(settings, language, why))
        result_box(QMessageBox::Warning, save_failed_text(settings, why));
    else if (language != running_language())
        result_box(QMessageBox::Information, restart_text(language));
}

// Each language named in itself, so that a user who reads only one of them
// finds it.
static QMenu *add_language_menu(QWidget *main_window, QSettings &settings)
{
    auto *menu = new QMenu(QCoreApplication::translate("Language", "Язык: русский / English"),
                           main_window);
    menu->setObjectName(QStringLiteral("language_menu"));
    auto *group = new QActionGroup(menu);
    static const char *const languages[][2] = {{"ru", "русский"}, {"en", "English"}};
    for (const auto &language : languages) {
        QAction *action = menu->addAction(QString::fromUtf8(language[1]));
        action->setObjectName(QStringLiteral("language_") + QLatin1String(language[0]));
        action->setData(QLatin1String(language[0]));
        action->setCheckable(true);
        group->addAction(action);
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, group, &settings] {
        menu->setFont(msg_fnt);
        check_language(group, next_language(settings));
    });
    QObject::connect(group, &QActionGroup::triggered, main_window, [&settings](QAction *action) {
        choose_language(settings, action->data().toString());
    });
    return menu;
}

void add_schedule_commands(QWidget *main_window, QSettings &settings)
{
    QAction *verify = add_window_actions(main_window);
    add_save_shortcut(main_window);
    QMenu *language = add_language_menu(main_window, settings);
    main_window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(main_window, &QWidget::customContextMenuRequested, main_window,
                     [main_window, verify, language](const QPoint &pos) {
                         verify->setEnabled(DevHandle != nullptr);
                         QMenu menu;
                         menu.setObjectName(QStringLiteral("schedule_menu"));
                         menu.setFont(msg_fnt);
                         // Undo and redo first, as in an edit menu.
                         for (QAction *action : main_window->actions()) {
                             menu.addAction(action);
                             if (action->objectName() == QLatin1String("redo_action"))
                                 menu.addSeparator();
                         }
                         menu.addSeparator();
                         menu.addMenu(language);
                         menu.exec(main_window->mapToGlobal(pos));
                     });
}
