// The program walked in English and then in Russian, as a user meets it:
// the main window and its menus, the help, the schedule window and its
// dialogs, the device's commands, closing, printing without a printer, the
// start-up's dialogs and boxes, and the command line with its exports.
// Every text it shows is in the language of the run: in English no
// Cyrillic letter, in Russian no Latin word but the few below. The user's
// own names and folders are left out before the words are looked at.

#include "counts_dialog.h"
#include "day_dialog.h"
#include "fake_hid.h"
#include "file_lock.h"
#include "language.h"
#include "schedule_model.h"
#include "schedule_window.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimeEdit>
#include <QToolTip>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

// Latin words a Russian text may hold: the names of files, keys and
// options, keyboard keys (and keys pressed together, Ctrl+S), the "N" of
// "N раз в день", the program's name and Qt's (in Qt's own line of
// --help), "English" in the language menu, and the boxes' "Ok", which
// stays as it is.
static const QStringList LATIN_WORDS
    = QStringLiteral("settings.cfg settings.cfg.bak settings.cfg.lock .pdf NUM_BOX NUM_BOX_CALL "
                     "PDF CSV UTF-8 -h --help --help-all -v --version --schedule-pdf "
                     "--schedule-csv Ctrl Shift Tab Esc Delete Enter F1 F2 N Vellomin vellomin "
                     "Qt English Ok")
          .split(' ');
// The Cyrillic word an English text may hold: the language menu names
// Russian in Russian.
static const QStringList CYRILLIC_WORDS = {"русский"};

// The user's own names, in the settings of the walk.
static const QStringList NAMES = {"Aspirin", "Vitamin D"};

// The words of `texts` foreign to `language`, each with its text; `own`,
// the user's names and folders, taken out first.
static QString foreign_words(const QString &language, const QStringList &texts,
                             QStringList own = {})
{
    static const QRegularExpression cyrillic("\\p{Cyrillic}+");
    static const QRegularExpression latin(
        "(?:--?|\\.)?[\\p{Latin}\\d_]*\\p{Latin}[\\p{Latin}\\d_]*(?:[.+-][\\p{Latin}\\d_]+)*");
    static const QRegularExpression keys("^(?:(?:Ctrl|Shift)\\+)+\\w+$");
    own << QDir::currentPath() << NAMES;
    std::sort(own.begin(), own.end(), [](const QString &a, const QString &b) {
        return a.size() > b.size(); // a folder before a name in it
    });
    const bool english = language == QLatin1String("en");
    QStringList found;
    for (QString text : texts) {
        for (const QString &word : own)
            text.remove(word);
        for (auto words = (english ? cyrillic : latin).globalMatch(text); words.hasNext();) {
            const QString word = words.next().captured();
            const bool allowed = english
                ? CYRILLIC_WORDS.contains(word)
                : LATIN_WORDS.contains(word) || keys.match(word).hasMatch();
            if (!allowed)
                found << QStringLiteral("%1 in: %2").arg(word, text);
        }
    }
    found.removeDuplicates();
    return found.join('\n');
}

// A text as the user reads it: rich text as its plain words.
static void add(QStringList &seen, const QString &text)
{
    const QString plain
        = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    if (!plain.trimmed().isEmpty())
        seen << plain;
}

static void add_action(QStringList &seen, QAction *action)
{
    add(seen, action->text());
    add(seen, action->toolTip());
    add(seen, action->statusTip());
    add(seen, action->whatsThis());
    add(seen, action->shortcut().toString(QKeySequence::NativeText));
    if (QMenu *menu = action->menu()) {
        emit menu->aboutToShow(); // as when the pointer opens it
        add(seen, menu->title());
        for (QAction *item : menu->actions())
            add_action(seen, item);
    }
}

static void add_view(QStringList &seen, const QAbstractItemView *view, bool with_items)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    static const int roles[]
        = {Qt::DisplayRole,   Qt::ToolTipRole,        Qt::StatusTipRole,
           Qt::WhatsThisRole, Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole};
    if (auto *header = qobject_cast<const QHeaderView *>(view)) {
        for (int s = 0; s < header->count(); ++s)
            for (int role : roles)
                add(seen, model->headerData(s, header->orientation(), role).toString());
        return;
    }
    for (int r = 0; with_items && r < model->rowCount(view->rootIndex()); ++r)
        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c)
            for (int role : roles)
                add(seen, model->index(r, c, view->rootIndex()).data(role).toString());
}

enum Items { WithItems, WithoutItems };

// What `root` and its children show while it is up: captions, tips, the
// names and descriptions a screen reader reads, the items of lists and
// tables (but for `WithoutItems`, where they are the user's files), table
// headers, and the commands on them with their submenus.
static void add_widget(QStringList &seen, QWidget *root, Items items = WithItems)
{
    static const char *const properties[] = {"windowTitle",
                                             "text",
                                             "toolTip",
                                             "statusTip",
                                             "whatsThis",
                                             "accessibleName",
                                             "accessibleDescription",
                                             "placeholderText",
                                             "specialValueText",
                                             "prefix",
                                             "suffix",
                                             "title",
                                             "informativeText",
                                             "detailedText"};
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        if (widget != root && !widget->isVisibleTo(root))
            continue;
        for (const char *property : properties)
            add(seen, widget->property(property).toString());
        auto *combo = qobject_cast<QComboBox *>(widget);
        for (int i = 0; combo && items == WithItems && i < combo->count(); ++i)
            add(seen, combo->itemText(i));
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            add_view(seen, view, items == WithItems);
        for (QAction *action : widget->actions())
            add_action(seen, action);
    }
    // A dialog without a title of its own bears the program's name.
    if (qobject_cast<QDialog *>(root) && root->windowTitle().isEmpty())
        add(seen, QGuiApplication::applicationDisplayName());
}

// Right-clicks `target` and reads the menu that opens, submenus included.
static QStringList menu_of(QWidget *target)
{
    QStringList seen;
    bool read = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer.stop();
        add_widget(seen, menu);
        menu->close();
        read = true;
    });
    timer.start(5);
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    // Some menus are run by the event, others only shown.
    if (!QTest::qWaitFor([&] { return read; }, 2000))
        qWarning("no menu on %s", qPrintable(target->objectName()));
    return seen;
}

// A key pressed on `target` in `window`, which a box closed before may
// have left inactive.
static void press_key(QWidget *window, QWidget *target, Qt::Key key,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!show_active(window))
        qWarning("%s is not active", qPrintable(window->objectName()));
    QTest::keyClick(target, key, modifiers);
}

// Reads the box, then presses its button of `role`.
static BoxAnswerer::Answer read_and_press(QStringList &seen, QDialogButtonBox::ButtonRole role)
{
    return [&seen, role](QDialog *box) {
        add_widget(seen, box);
        auto *row = box->findChild<QDialogButtonBox *>();
        for (QAbstractButton *button : row->buttons()) {
            if (row->buttonRole(button) == role) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        qWarning("no button of role %d", int(role));
        box->done(0);
    };
}

// `moves` on the next modal dialog of type T, once it is up; the hand goes
// with `owner`.
template<class T> static void on_next_dialog(QObject *owner, std::function<void(T *)> moves)
{
    auto *timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [timer, moves] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->deleteLater();
        timer->stop();
        moves(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start(5);
}

// The text of a PDF, and the title that a viewer shows for it.
static QStringList pdf_texts(const QString &pdf)
{
    QStringList texts;
    for (const char *tool : {"pdftotext", "pdfinfo"}) {
        QProcess p;
        p.start(tool,
                tool == QLatin1String("pdftotext") ? QStringList {pdf, "-"} : QStringList {pdf});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (tool == QLatin1String("pdftotext"))
            texts << out;
        for (const QString &line : out.split('\n'))
            if (line.startsWith("Title:"))
                texts << line.mid(6);
    }
    return texts;
}

// The language a run of the program picks from its environment: the C
// locale speaks Russian, an English system English.
static QStringList environment_of(const QString &language)
{
    if (language == QLatin1String("ru"))
        return {"LC_ALL=C.UTF-8", "LC_MESSAGES=", "LANG=", "LANGUAGE="};
    return {"LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8", "LANGUAGE="};
}

// In a child started by the_start: each dialog of the start is printed,
// then answered. The counts dialog first shows what it says of counts too
// many and of counts that fit, and is saved (given up with WALK_GIVE_UP
// set); a box is answered with its first button. The window that may
// follow ends the run.
static void walk_start_dialog()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog->property("walked").toBool())
        return;
    dialog->setProperty("walked", true);
    QStringList seen;
    add_widget(seen, dialog);
    auto *counts = qobject_cast<CountsDialog *>(dialog);
    if (counts) {
        for (const QPair<int, int> &numbers : {qMakePair(3, 87), qMakePair(4, 3)}) {
            counts->set_counts(numbers.first, numbers.second);
            add_widget(seen, counts);
        }
    }
    printf("dialog=%s\n", dialog->metaObject()->className());
    for (QString text : seen)
        printf("seen=%s\n", text.replace('\n', QLatin1String("\\n")).toUtf8().constData());
    fflush(stdout);
    auto *row = dialog->findChild<QDialogButtonBox *>();
    if (counts && qEnvironmentVariableIsSet("WALK_GIVE_UP"))
        counts->reject();
    else if (counts)
        counts->accept();
    else if (row && !row->buttons().isEmpty())
        row->buttons().first()->click();
    else
        dialog->reject();
}

static void child_hook()
{
    if (!in_child())
        return;
    // Until the start names the program, its boxes bear the name of its
    // file.
    QCoreApplication::setApplicationName(QStringLiteral("vellomin"));
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, &walk_start_dialog);
    timer->start(5);
    when_window_shows([](QWidget *) {
        printf("window=1\n");
        fflush(stdout);
        QCoreApplication::exit(0);
    });
}
Q_COREAPP_STARTUP_FUNCTION(child_hook)

class TestLanguageWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void the_main_window_data();
    void the_main_window();
    void the_schedule_window_data();
    void the_schedule_window();
    void the_device_commands_data();
    void the_device_commands();
    void closing_and_failed_saves_data();
    void closing_and_failed_saves();
    void printing_without_a_printer_data();
    void printing_without_a_printer();
    void the_start_data();
    void the_start();
    void the_command_line_data();
    void the_command_line();

private:
    bool start(const QString &language, const QByteArray &ini);

    QScopedPointer<Widget> w;
};

// Two boxes of two calls, the first named.
static const QByteArray PLAIN = "[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n[names]\nname1=Aspirin\n";

// A schedule with each kind of warning: in box 1 two calls at one time and
// a call on without a time, box 2 a call on without a name, box 3 two,
// box 4 a name with no call on.
static QByteArray every_warning()
{
    QByteArray ini = "[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n"
                     "[names]\nname1=Aspirin\nname4=Vitamin D\n[times]\n";
    const QList<QPair<int, quint32>> times
        = {{1, tomorrow_at(8, 0)},  {2, tomorrow_at(8, 0)},  {3, 0},
           {4, tomorrow_at(9, 0)},  {7, tomorrow_at(10, 0)}, {8, tomorrow_at(11, 0)},
           {10, tomorrow_at(12, 0)}};
    for (const auto &time : times)
        ini += "time" + QByteArray::number(time.first) + "=" + QByteArray::number(time.second)
            + "\n";
    return ini + "[used]\nuse1=1\nuse2=1\nuse3=1\nuse4=1\nuse7=1\nuse8=1\nuse10=0\n";
}

static void in_each_language()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Russian") << "ru";
}

void TestLanguageWalk::initTestCase()
{
    // As the program names itself.
    QCoreApplication::setApplicationName(QStringLiteral("Vellomin"));
}

bool TestLanguageWalk::start(const QString &language, const QByteArray &ini)
{
    install_language(language);
    write_settings(ini);
    QFile::remove("settings.cfg.bak");
    fake_hid::reset();
    datasize = 0;
    w.reset(new Widget);
    return show_active(w.data());
}

void TestLanguageWalk::cleanup()
{
    w.reset();
    QDir("settings.cfg.bak").removeRecursively();
    install_language(QStringLiteral("ru"));
}

void TestLanguageWalk::the_main_window_data()
{
    in_each_language();
}

// The form, its menu with the language's submenu, the menus of its fields,
// the help, and the tip after Ctrl+S.
void TestLanguageWalk::the_main_window()
{
    QFETCH(QString, language);
    QVERIFY(start(language, PLAIN));
    QStringList seen;
    add_widget(seen, w.data());
    for (const char *name : {"label_4", "lineEdit1", "timeEdit1"}) {
        const QStringList menu = menu_of(child(w.data(), name));
        QVERIFY2(!menu.isEmpty(), name);
        seen << menu;
    }
    // After the menus the offscreen platform leaves no window focused, and
    // F1 waits for an active one.
    w->windowHandle()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(w.data()));
    BoxAnswerer answerer;
    answerer.then(read_and_press(seen, QDialogButtonBox::AcceptRole));
    QTest::keyClick(w.data(), Qt::Key_F1);
    QCOMPARE(answerer.boxes.size(), 1);
    press_key(w.data(), w.data(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!QToolTip::text().isEmpty());
    add(seen, QToolTip::text());

    // The other language chosen: told in that language, under the
    // buttons of the running one.
    const QString other = language == "en" ? "ru" : "en";
    answerer.then(read_and_press(seen, QDialogButtonBox::AcceptRole));
    child<QAction>(w.data(), qPrintable("language_" + other))->trigger();
    QCOMPARE(answerer.boxes.size(), 2);
    const QString told = answerer.boxes[1].text;
    seen.removeAll(told);
    const QString foreign = foreign_words(language, seen) + foreign_words(other, {told});
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign));
}

void TestLanguageWalk::the_schedule_window_data()
{
    in_each_language();
}

// F2 with every warning; its table's menu; the status line after a refused
// entry and after a save; the N-a-day dialog, also refusing a day; the
// copy-to-all question and what the status line says after it.
void TestLanguageWalk::the_schedule_window()
{
    QFETCH(QString, language);
    QVERIFY(start(language, every_warning()));
    QTest::keyClick(w.data(), Qt::Key_F2);
    auto *window = w->findChild<ScheduleWindow *>();
    QVERIFY(window && show_active(window));
    auto *table = child<QTableView>(window, "table");
    auto *status = child<QLabel>(window, "status");
    QVERIFY(child<QLabel>(window, "warnings")->isVisibleTo(window));
    QStringList seen;
    add_widget(seen, window);
    seen << menu_of(table->viewport());

    QVERIFY(show_active(window));
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, FIRST_CALL_COLUMN));
    for (const QChar c : QStringLiteral("99:99"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QString refused = status->text();
    QVERIFY(!refused.isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The calls on without a time are asked about first; switched off.
    {
        BoxAnswerer unseen;
        const BoxAnswerer::Answer switch_off = [&seen](QDialog *box) {
            add_widget(seen, box);
            auto *row = box->findChild<QDialogButtonBox *>();
            if (row && row->buttons().size() == 3)
                QTest::mouseClick(row->buttons()[1], Qt::LeftButton);
            else
                box->done(0);
        };
        unseen.then(switch_off);
        press_key(window, table, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(unseen.boxes.size(), 1);
    }
    const QString saved = status->text();
    QVERIFY(saved != refused);
    seen << refused << saved;

    int refusals_seen = 0;
    on_next_dialog<DayDialog>(w.data(), [&](DayDialog *dialog) {
        add_widget(seen, dialog);
        auto fill = [&] {
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->isDefault())
                    button->click();
            refusals_seen += child<QLabel>(dialog, "problem")->isVisibleTo(dialog);
            add_widget(seen, dialog);
        };
        // Each reason the dialog can give: one time twice, too close, past
        // a day.
        child<QTimeEdit>(dialog, "last")->setTime(QTime(8, 0));
        fill();
        child<QTimeEdit>(dialog, "last")->setTime(QTime(8, 5));
        fill();
        child<QRadioButton>(dialog, "every")->setChecked(true);
        child<QSpinBox>(dialog, "hours")->setValue(12);
        fill();
    });
    press_key(window, table, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(refusals_seen, 3);

    BoxAnswerer answerer;
    answerer.then(read_and_press(seen, QDialogButtonBox::YesRole));
    press_key(window, table, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answerer.boxes.size(), 1);
    QVERIFY(status->text() != saved);
    add(seen, status->text());
    const QString foreign = foreign_words(language, seen);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign));
}

void TestLanguageWalk::the_device_commands_data()
{
    in_each_language();
}

// Connect with no device and with one; Save all, Read all and the check of
// the device as they go well, with more differences than the box lists,
// and as they fail.
void TestLanguageWalk::the_device_commands()
{
    QFETCH(QString, language);
    QByteArray ini = "[General]\nNUM_BOX=4\nNUM_BOX_CALL=6\n[names]\nname1=Aspirin\n[times]\n";
    for (int i = 1; i <= 24; ++i)
        ini += "time" + QByteArray::number(i) + "=" + QByteArray::number(tomorrow_at(8, i)) + "\n";
    ini += "[used]\n";
    for (int i = 1; i <= 24; ++i)
        ini += "use" + QByteArray::number(i) + "=1\n";
    QVERIFY(start(language, ini));
    const DebugLines words; // each word read, which is no text of the user's
    QStringList seen;
    BoxAnswerer answerer;
    const auto ok = [&] { answerer.then(read_and_press(seen, QDialogButtonBox::AcceptRole)); };
    const auto click = [&](const char *button) {
        ok();
        QTest::mouseClick(child(w.data(), button), Qt::LeftButton);
    };
    const auto verify = [&] {
        ok();
        child<QAction>(w.data(), "verify_action")->trigger();
    };
    click("ConnectButton"); // no device
    fake_hid::script().interfaces = {fake_hid::Interface {DEVICE_PATH}};
    click("ConnectButton");
    click("SaveButton");
    // The device gives back the words it was sent, then none.
    for (int i = 0; i < 24; ++i) {
        const std::vector<unsigned char> &b = fake_hid::reports()[i].bytes;
        fake_hid::script().words.push_back(b[1] | b[2] << 8 | b[3] << 16 | uint32_t(b[4]) << 24);
    }
    verify();
    fake_hid::script().words.assign(24, 0);
    verify();
    fake_hid::script().words.assign(24, 0);
    click("Btn_ReadAll");
    fake_hid::script().unplugged = true;
    click("Btn_ReadAll");
    click("SaveButton");
    verify();
    QCOMPARE(answerer.boxes.size(), 9);
    QCOMPARE(answerer.unexpected, 0);
    const QString foreign = foreign_words(language, seen);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign));
}

void TestLanguageWalk::closing_and_failed_saves_data()
{
    in_each_language();
}

// The close's question; then saves that fail, since the copy of the old
// file cannot be kept: Ctrl+S in each window, and a confirmed close, which
// asks again before it gives the settings up.
void TestLanguageWalk::closing_and_failed_saves()
{
    QFETCH(QString, language);
    QVERIFY(start(language, PLAIN));
    QStringList seen;
    BoxAnswerer answerer;
    answerer.then(read_and_press(seen, QDialogButtonBox::NoRole));
    QVERIFY(!w->close());

    QVERIFY(QDir().mkpath("settings.cfg.bak/in"));
    answerer.then(read_and_press(seen, QDialogButtonBox::AcceptRole));
    press_key(w.data(), w.data(), Qt::Key_S, Qt::ControlModifier);
    press_key(w.data(), w.data(), Qt::Key_F2);
    auto *window = w->findChild<ScheduleWindow *>();
    QVERIFY(window && show_active(window));
    answerer.then(read_and_press(seen, QDialogButtonBox::AcceptRole));
    press_key(window, child(window, "table"), Qt::Key_S, Qt::ControlModifier);
    add(seen, child<QLabel>(window, "status")->text());
    answerer.then(read_and_press(seen, QDialogButtonBox::YesRole))
        .then(read_and_press(seen, QDialogButtonBox::AcceptRole)) // no device
        .then(read_and_press(seen, QDialogButtonBox::AcceptRole)) // not saved
        .then(read_and_press(seen, QDialogButtonBox::NoRole));
    QVERIFY(!w->close());
    QCOMPARE(answerer.boxes.size(), 7);
    QCOMPARE(answerer.unexpected, 0);
    const QString foreign = foreign_words(language, seen);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign));
}

void TestLanguageWalk::printing_without_a_printer_data()
{
    in_each_language();
}

// With no printer the PDF is offered: the box, the file dialog, the box
// that says where it went, and the printout itself.
void TestLanguageWalk::printing_without_a_printer()
{
    QFETCH(QString, language);
    const QByteArray cups = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", "/nonexistent/vellomin-cups.sock");
    const auto restore = qScopeGuard([cups] { qputenv("CUPS_SERVER", cups); });
    QVERIFY(start(language, every_warning()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("walk.pdf");
    QStringList seen;
    BoxAnswerer answerer;
    answerer.then(read_and_press(seen, QDialogButtonBox::AcceptRole))
        .then(read_and_press(seen, QDialogButtonBox::AcceptRole));
    bool files_seen = false;
    on_next_dialog<QFileDialog>(w.data(), [&](QFileDialog *files) {
        files_seen = true;
        add_widget(seen, files, WithoutItems);
        files->selectFile(pdf);
        auto *row = files->findChild<QDialogButtonBox *>();
        for (QAbstractButton *button : row->buttons())
            if (row->buttonRole(button) == QDialogButtonBox::AcceptRole)
                QTest::mouseClick(button, Qt::LeftButton);
    });
    child<QAction>(w.data(), "print_action")->trigger();
    QVERIFY(files_seen);
    QCOMPARE(answerer.boxes.size(), 2);
    const QStringList printout = pdf_texts(pdf);
    QCOMPARE(printout.size(), 2);
    seen << printout;
    const QString foreign = foreign_words(language, seen, {dir.path(), "walk.pdf"});
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign));
}

void TestLanguageWalk::the_start_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("setup"); // what else the folder holds, or "give up"
    QTest::addColumn<QByteArray>("settings"); // settings.cfg, if not null
    QTest::addColumn<int>("dialogs");
    const QByteArray counts = "[General]\nNUM_BOX=1\nNUM_BOX_CALL=1\n";
    for (const QString language : {"en", "ru"}) {
        const QString in = language == "en" ? "English, " : "Russian, ";
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(in + name)) << language;
        };
        row("a first start") << "" << QByteArray() << 1;
        row("a line without =") << "" << counts + "12345\n" << 1;
        row("a line without =, its copy not kept") << "copy folder" << counts + "12345\n" << 1;
        row("a section left open") << "" << counts + "[1\n" << 1;
        // Valid UTF-8 but for one byte.
        row("a byte that cannot be read")
            << "" << QByteArray(counts + "1=" + QString(10, QChar(0x2014)).toUtf8() + "\xff\n")
            << 1;
        row("a count missing") << "" << QByteArray("[General]\nNUM_BOX=1\n") << 1;
        row("counts too large") << "" << QByteArray("[General]\nNUM_BOX=20\nNUM_BOX_CALL=20\n")
                                << 1;
        row("a first start given up") << "give up" << QByteArray() << 2;
        row("a file without counts, given up")
            << "give up" << QByteArray("[view]\nh_offset=1\n") << 2;
        row("settings.cfg a pipe") << "pipe" << QByteArray() << 1;
        row("settings.cfg a folder") << "folder" << QByteArray() << 1;
        row("a folder in place of the lock") << "lock folder" << counts << 1;
        row("the folder open in another run") << "locked" << counts << 1;
    }
}

// Each in a run of its own, as the program starts.
void TestLanguageWalk::the_start()
{
    QFETCH(QString, language);
    QFETCH(QString, setup);
    QFETCH(QByteArray, settings);
    QFETCH(int, dialogs);
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.cfg");
    if (setup == "pipe")
        QCOMPARE(mkfifo(qPrintable(file), 0600), 0);
    else if (setup == "folder")
        QVERIFY(QDir(dir.path()).mkdir("settings.cfg"));
    else if (setup == "copy folder")
        QVERIFY(QDir(dir.path()).mkpath("settings.cfg.bak/in"));
    else if (setup == "lock folder")
        QVERIFY(QDir(dir.path()).mkdir("settings.cfg.lock"));
    std::unique_ptr<FileLock> lock;
    if (setup == "locked") {
        lock = std::make_unique<FileLock>(dir.filePath("settings.cfg.lock"));
        QCOMPARE(lock->take(), FileLock::Taken);
    }
    if (!settings.isNull()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(settings);
    }
    QStringList env = environment_of(language);
    if (setup == "give up")
        env << "WALK_GIVE_UP=1";
    const ProgramRun run = run_program(dir.path(), env);
    QVERIFY(run.exit_code >= 0);
    QStringList seen;
    int shown = 0;
    for (const auto &line : run.lines) {
        if (line.first == "dialog")
            ++shown;
        else if (line.first == "seen")
            seen << QString(line.second).replace("\\n", "\n");
    }
    QCOMPARE(shown, dialogs);
    const QString foreign = foreign_words(language, seen, {dir.path()});
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign));
}

void TestLanguageWalk::the_command_line_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("settings"); // settings.cfg, if not null
    QTest::addColumn<QStringList>("arguments");
    // "out", "err", "full" (stderr, with stdout on a full disk), or the file
    // written
    QTest::addColumn<QString>("read");
    const QByteArray warnings = every_warning();
    // One box of five calls, none on: a row per call, and an empty day.
    const QByteArray long_table = "[General]\nNUM_BOX=1\nNUM_BOX_CALL=5\n[names]\nname1=Aspirin\n";
    const QStringList csv = {"--schedule-csv", "walk.csv"};
    for (const QString language : {"en", "ru"}) {
        const QString in = language == "en" ? "English, " : "Russian, ";
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(in + name)) << language;
        };
        row("--help") << QByteArray() << QStringList {"--help"} << "out";
        row("--version") << QByteArray() << QStringList {"--version"} << "out";
        row("--help to a full disk") << QByteArray() << QStringList {"--help"} << "full";
        row("the CSV") << warnings << csv << "walk.csv";
        row("the PDF") << warnings << QStringList {"--schedule-pdf", "walk.pdf"} << "walk.pdf";
        row("the PDF of one box of five calls")
            << long_table << QStringList {"--schedule-pdf", "walk.pdf"} << "walk.pdf";
        row("no file after the option") << warnings << QStringList {"--schedule-csv"} << "err";
        row("an unknown option") << warnings << QStringList {"--help", "--walk-colour"} << "err";
        row("a folder that is not there")
            << warnings << QStringList {"--schedule-csv", "walk-missing/walk.csv"} << "err";
        row("no settings.cfg") << QByteArray() << csv << "err";
        row("an export over settings.cfg")
            << warnings << QStringList {"--schedule-pdf", "settings.cfg"} << "err";
        row("both exports into one file")
            << warnings << QStringList {"--schedule-csv", "walk.out", "--schedule-pdf", "walk.out"}
            << "err";
        row("counts too large") << QByteArray("[General]\nNUM_BOX=300\nNUM_BOX_CALL=1\n") << csv
                                << "err";
        row("a file in the path") << warnings
                                  << QStringList {"--schedule-csv", "settings.cfg/walk.csv"}
                                  << "err";
        row("a folder that takes no file")
            << warnings << QStringList {"--schedule-csv", "/sys/walk.csv"} << "err";
        row("an export into a device")
            << warnings << QStringList {"--schedule-csv", "/dev/null"} << "err";
        row("a count missing") << QByteArray("[General]\nNUM_BOX=1\n") << csv << "err";
        row("more calls than the device holds")
            << QByteArray("[General]\nNUM_BOX=20\nNUM_BOX_CALL=20\n") << csv << "err";
        row("a line without =") << QByteArray("[General]\nNUM_BOX=1\nNUM_BOX_CALL=1\n12345\n")
                                << csv << "err";
    }
}

// The program itself, run from a shell with no display.
void TestLanguageWalk::the_command_line()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, read);
    QTemporaryDir dir, runtime;
    if (!settings.isNull()) {
        QFile out(dir.filePath("settings.cfg"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(settings);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    for (const QString &var : environment_of(language))
        env.insert(var.section('=', 0, 0), var.section('=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    if (read == "full")
        p.setStandardOutputFile("/dev/full");
    p.start(VELLOMIN_BIN, arguments);
    QVERIFY(p.waitForFinished(60000));
    QStringList seen;
    if (read == "out" || read == "err" || read == "full")
        seen << QString::fromUtf8(read == "out" ? p.readAllStandardOutput()
                                                : p.readAllStandardError());
    else if (read.endsWith(".pdf"))
        seen << pdf_texts(dir.filePath(read));
    else {
        QFile file(dir.filePath(read));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(p.readAllStandardError()));
        seen << QString::fromUtf8(file.readAll());
    }
    QVERIFY2(!seen.join(QString()).trimmed().isEmpty(), qPrintable(p.readAllStandardError()));
    // The files and folders named, and the option the user made up.
    QStringList own = {VELLOMIN_BIN, dir.path()};
    for (const QString &argument : arguments)
        if (!LATIN_WORDS.contains(argument))
            own << argument << argument.split('/', Qt::SkipEmptyParts);
    const QString foreign = foreign_words(language, seen, own);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign));
}

VELLOMIN_TEST_MAIN_WITH_CHILD(TestLanguageWalk)

#include "tst_language_walk.moc"
