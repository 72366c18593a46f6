// Nothing set that nobody chose: a call without a time stays without one,
// through a save, a restart and an export. And every slip taken back: undo
// and redo of each kind of edit, across both windows, by keys and menus.

#include "fake_hid.h"
#include "global_vars.h"
#include "schedule.h"
#include "schedule_window.h"
#include "settings_keys.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QWindow>

// The schedule state, as far as the user can see it.
struct State
{
    QVector<unsigned int> times;
    QVector<unsigned char> flags, set;
    QVector<QString> names;

    static State now()
    {
        return {u_time.mid(0, NUM_CALLS), is_used.mid(0, NUM_CALLS), time_set, drug_name};
    }
    // Times by their time of day: the program moves a passed alarm on by days.
    bool operator==(const State &o) const
    {
        if (flags != o.flags || set != o.set || names != o.names || times.size() != o.times.size())
            return false;
        for (int i = 0; i < times.size(); ++i) {
            if (set[i] && time_text(times[i]) != time_text(o.times[i]))
                return false;
        }
        return true;
    }
};

// 3 boxes of 2 calls: box 1 "Aspirin" on at 08:30 and off at 20:00, box 2
// "Magnesium" on at 13:30, the rest never given a time.
static QByteArray three_boxes()
{
    return "[General]\nNUM_BOX=3\nNUM_BOX_CALL=2\n[names]\nname1=Aspirin\nname2=Magnesium\n"
           "[times]\ntime1="
        + QByteArray::number(tomorrow_at(8, 30))
        + "\ntime2=" + QByteArray::number(tomorrow_at(20, 0)) + "\ntime3="
        + QByteArray::number(tomorrow_at(13, 30)) + "\n[used]\nuse1=1\nuse2=0\nuse3=1\n";
}

class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void a_call_never_given_a_time_keeps_none();
    void the_main_window_switch_takes_the_time_it_shows();
    void on_without_a_time_is_asked_about_data();
    void on_without_a_time_is_asked_about();
    void each_edit_is_one_step_data();
    void each_edit_is_one_step();
    void undo_reaches_across_both_windows();
    void a_field_being_edited_keeps_its_own_undo();
    void undo_after_a_save_changes_only_the_window();
    void keeps_at_least_fifty_steps();
    void random_keys_never_lose_a_state();

private:
    void start(const QByteArray &ini);
    ScheduleWindow *open();
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void type(const QString &text);
    void undo() { key(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { key(Qt::Key_Y, Qt::ControlModifier); }
    QTableView *table() const { return overview->findChild<QTableView *>("table"); }
    QString cell(int row, int column) const
    {
        return table()->model()->index(row, column).data().toString();
    }
    QString action_text(const char *name) const
    {
        return w->findChild<QAction *>(QLatin1String(name))->text();
    }
    QStringList table_menu();
    bool cell_editor_open() const
    {
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor && table()->isAncestorOf(editor);
    }

    QScopedPointer<Widget> w;
    ScheduleWindow *overview = nullptr;
};

void TestUndo::cleanup()
{
    overview = nullptr;
    w.reset();
}

void TestUndo::start(const QByteArray &ini)
{
    overview = nullptr;
    w.reset();
    write_settings(ini);
    fake_hid::reset();
    datasize = 0;
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
}

ScheduleWindow *TestUndo::open()
{
    QTest::keyClick(w.data(), Qt::Key_F2);
    overview = w->findChild<ScheduleWindow *>();
    if (overview)
        show_active(overview);
    return overview;
}

// After a menu or a box the offscreen platform gives the focus back to no
// window, though the toolkit still takes one for active.
static bool activate(QWidget *window)
{
    window->windowHandle()->requestActivate();
    return QTest::qWaitForWindowActive(window);
}

// Every key goes where the keyboard focus is, as it does for a user.
void TestUndo::key(int key, Qt::KeyboardModifiers mods)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), mods);
}

void TestUndo::type(const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// The texts of the table's context menu, as it comes up.
QStringList TestUndo::table_menu()
{
    QStringList texts;
    QTimer::singleShot(10, [&texts] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            texts << a->text();
        menu->close();
    });
    const QPoint at = table()->visualRect(table()->model()->index(0, 2)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, table()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table()->viewport(), &event);
    if (!activate(overview))
        texts << QStringLiteral("(the window did not come back)");
    return texts;
}

// A fresh folder: Space on a call opens it for a time rather than switch
// on the minute of the start; what is saved, read back and exported has
// no time either.
void TestUndo::a_call_never_given_a_time_keeps_none()
{
    start("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n");
    QVERIFY(open());
    QCOMPARE(table()->currentIndex().column(), 2);
    key(Qt::Key_Space);
    QVERIFY(cell_editor_open());
    QCOMPARE(int(is_used[0]), 0);
    key(Qt::Key_Escape);
    QCOMPARE(cell(0, 2), QStringLiteral("не задано, выкл."));
    key(Qt::Key_S, Qt::ControlModifier);
    QSettings saved("settings.cfg", QSettings::IniFormat);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(saved.value(time_key(i)).toString(), QStringLiteral("0"));
        QCOMPARE(saved.value(use_key(i)).toString(), QStringLiteral("0"));
    }

    start(read_settings());
    QVERIFY(open());
    QCOMPARE(cell(0, 2), QStringLiteral("не задано, выкл."));
    QCOMPARE(cell(1, 3), QStringLiteral("не задано, выкл."));
    Schedule from_file;
    QString error;
    QVERIFY(schedule_from_settings(*conf, from_file, error));
    const QByteArray csv = schedule_csv(from_file);
    QVERIFY2(csv.contains("\r\n1,,1,,выкл.,,\r\n"), csv.constData());
    QVERIFY(!csv.contains(":"));
}

// Ticked beside its time, a call has the time the user saw there.
void TestUndo::the_main_window_switch_takes_the_time_it_shows()
{
    start("[General]\nNUM_BOX=1\nNUM_BOX_CALL=2\n");
    click_checkbox(child<QCheckBox>(w.data(), "checkBox1"));
    const QTime shown = child<QTimeEdit>(w.data(), "timeEdit1")->time();
    BoxAnswerer nothing_asked;
    QVERIFY(w->save_file());
    QCOMPARE(nothing_asked.unexpected, 0);
    QSettings saved("settings.cfg", QSettings::IniFormat);
    const quint32 time = saved.value(time_key(0)).toUInt();
    QCOMPARE(QDateTime::fromSecsSinceEpoch(time).time().toString("HH:mm"), shown.toString("HH:mm"));
    QCOMPARE(saved.value(use_key(0)).toString(), QStringLiteral("1"));
    QCOMPARE(saved.value(time_key(1)).toString(), QStringLiteral("0"));
}

void TestUndo::on_without_a_time_is_asked_about_data()
{
    QTest::addColumn<QString>("how"); // Save all, Ctrl+S or the close
    QTest::addColumn<int>("answer"); // the button pressed, 0, 1 or 2
    QTest::addColumn<bool>("saved");
    for (const char *how : {"Save all", "Ctrl+S", "close"}) {
        QTest::addRow("%s, set the time", how) << how << 0 << false;
        QTest::addRow("%s, switch them off", how) << how << 1 << true;
        QTest::addRow("%s, cancel", how) << how << 2 << false;
    }
}

// Box 1's call 2 and box 2's call 1 on with no time, as a hand-edited file
// may have them: nothing goes to the device or the file before the user
// says what they are.
void TestUndo::on_without_a_time_is_asked_about()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    const QByteArray file = "[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n[times]\ntime1="
        + QByteArray::number(tomorrow_at(8, 30)) + "\ntime2=0\n[used]\nuse1=1\nuse2=1\nuse3=1\n";
    start(file);
    QCOMPARE(connect_fake_device(w.data()).text, QStringLiteral("Устройство подключено"));
    fake_hid::reset();
    QVERIFY(show_active(w.data()));

    const BoxAnswerer::Answer choose = [answer](QDialog *box) {
        const QList<QAbstractButton *> buttons = box->findChild<QDialogButtonBox *>()->buttons();
        if (buttons.size() == 3)
            QTest::mouseClick(buttons[answer], Qt::LeftButton);
        else
            box->done(0);
    };
    BoxAnswerer answerer;
    if (how == "close")
        answerer.then(BoxAnswerer::click("Да"));
    answerer.then(choose);
    if (saved && how != "Ctrl+S")
        answerer.then(BoxAnswerer::click("Ok")); // what the device said
    if (how == "Save all")
        QTest::mouseClick(child(w.data(), "SaveButton"), Qt::LeftButton);
    else if (how == "Ctrl+S")
        QTest::keyClick(w.data(), Qt::Key_S, Qt::ControlModifier);
    else
        QCOMPARE(w->close(), saved);
    QCOMPARE(answerer.unexpected, 0);
    const SeenBox question = answerer.boxes.value(how == "close" ? 1 : 0);
    QCOMPARE(question.buttons, QStringList({"Задать время", "Выключить их", "Отмена"}));
    QVERIFY2(question.text.contains(QStringLiteral("ячейка 1, сигнал 2; ячейка 2, сигнал 1")),
             qPrintable(question.text));

    if (!saved) {
        QCOMPARE(read_settings(), file);
        QVERIFY(fake_hid::reports().empty());
        QCOMPARE(int(is_used[1]), 1);
        // Set the time: the first such call is open for it.
        auto *window = w->findChild<ScheduleWindow *>();
        if (answer == 0) {
            QVERIFY(window && window->isVisible());
            overview = window;
            QCOMPARE(table()->currentIndex(), table()->model()->index(0, 3));
            QTRY_VERIFY(cell_editor_open());
        } else {
            QVERIFY(!window || !window->isVisible());
        }
        return;
    }
    QSettings stored("settings.cfg", QSettings::IniFormat);
    QCOMPARE(stored.value(use_key(1)).toString(), QStringLiteral("0"));
    QCOMPARE(stored.value(use_key(2)).toString(), QStringLiteral("0"));
    QCOMPARE(stored.value(time_key(1)).toString(), QStringLiteral("0"));
    QCOMPARE(stored.value(use_key(0)).toString(), QStringLiteral("1"));
    if (how == "Save all") {
        // Call 1 at its time, every other call off, then the clock.
        const auto &reports = fake_hid::reports();
        QCOMPARE(reports.size(), size_t(5));
        QCOMPARE(reports[0].bytes, fake_hid::report_bytes(u_time[0]));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(reports[i].bytes, fake_hid::report_bytes(0));
    }
}

void TestUndo::each_edit_is_one_step_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("step");
    QTest::newRow("a typed cell") << "cell"
                                  << "ввод времени";
    QTest::newRow("a typed name") << "name cell"
                                  << "ввод названия";
    QTest::newRow("Space") << "space"
                           << "вкл./выкл.";
    QTest::newRow("Delete") << "delete"
                            << "вкл./выкл.";
    QTest::newRow("N a day") << "day"
                             << "N раз в день";
    QTest::newRow("copy to all") << "copy"
                                 << "копирование во все ячейки";
    QTest::newRow("the main window's time, 0800") << "main time"
                                                  << "ввод времени";
    QTest::newRow("the main window's switch") << "main switch"
                                              << "вкл./выкл.";
    QTest::newRow("the main window's name") << "main name"
                                            << "ввод названия";
    QTest::newRow("clear name") << "clear"
                                << "очистка названия";
    QTest::newRow("Read all") << "read"
                              << "чтение из устройства";
}

// Each edit is one step, named after it: undo brings back exactly the
// state before it, redo exactly the state after.
void TestUndo::each_edit_is_one_step()
{
    QFETCH(QString, edit);
    QFETCH(QString, step);
    start(three_boxes());
    QVERIFY(open());
    const State before = State::now();
    QCOMPARE(action_text("undo_action"), QStringLiteral("Отменить"));

    if (edit == "cell") {
        type("1015");
        key(Qt::Key_Return);
    } else if (edit == "name cell") {
        key(Qt::Key_Left);
        type("Omeprazole");
        key(Qt::Key_Return);
    } else if (edit == "space" || edit == "delete") {
        key(edit == "space" ? Qt::Key_Space : Qt::Key_Delete);
    } else if (edit == "day") {
        QTimer::singleShot(0, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                QTest::keyClick(dialog, Qt::Key_Return);
        });
        key(Qt::Key_N, Qt::ControlModifier);
    } else if (edit == "copy") {
        BoxAnswerer answerer;
        answerer.then(BoxAnswerer::click("Да"));
        key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(answerer.boxes.size(), 1);
    } else {
        QVERIFY(show_active(w.data()));
        if (edit == "main time") {
            auto *time = child<QTimeEdit>(w.data(), "timeEdit1");
            time->setFocus(Qt::TabFocusReason);
            type("0800");
            QCOMPARE(action_text("undo_action"), QStringLiteral("Отменить")); // still typing
            key(Qt::Key_Return);
        } else if (edit == "main switch") {
            click_checkbox(child<QCheckBox>(w.data(), "checkBox1"));
        } else if (edit == "main name") {
            auto *name = child<QLineEdit>(w.data(), "lineEdit1");
            name->setFocus();
            name->selectAll();
            type("Omeprazole");
            key(Qt::Key_Return);
        } else if (edit == "clear") {
            QTest::mouseClick(child(w.data(), "Btn_CLR"), Qt::LeftButton);
            key(Qt::Key_Return);
        } else if (edit == "read") {
            QCOMPARE(connect_fake_device(w.data()).text, QStringLiteral("Устройство подключено"));
            fake_hid::script().words = {tomorrow_at(7, 0), 0, 0, tomorrow_at(21, 0), 0, 0};
            QVERIFY(show_active(w.data()));
            QCOMPARE(press(w.data(), "Btn_ReadAll").text, QStringLiteral("Данные получены"));
        }
        QVERIFY(show_active(overview));
    }
    const State after = State::now();
    QVERIFY(!(after == before));
    QCOMPARE(action_text("undo_action"), QStringLiteral("Отменить «%1»").arg(step));
    QVERIFY(table_menu().contains(QStringLiteral("Отменить «%1»").arg(step)));

    // From the schedule window; and again from the main window.
    for (QWidget *window : {static_cast<QWidget *>(overview), static_cast<QWidget *>(w.data())}) {
        QVERIFY(show_active(window));
        undo();
        QVERIFY(State::now() == before);
        QCOMPARE(action_text("redo_action"), QStringLiteral("Повторить «%1»").arg(step));
        redo();
        QVERIFY(State::now() == after);
    }
    // The table shows what the state holds.
    undo();
    QCOMPARE(cell(0, 2), QStringLiteral("08:30, вкл."));
    QCOMPARE(cell(0, 1), QStringLiteral("Aspirin"));
    QCOMPARE(cell(1, 2), QStringLiteral("13:30, вкл."));
    QCOMPARE(child<QLineEdit>(w.data(), "lineEdit1")->text(), QStringLiteral("Aspirin"));
    QVERIFY(child<QCheckBox>(w.data(), "checkBox1")->isChecked());
    QCOMPARE(action_text("undo_action"), QStringLiteral("Отменить"));
}

// The slip that started it all: copy to all wipes box 2's 13:30; N a day
// in the schedule window; both undone from the main window, in order.
void TestUndo::undo_reaches_across_both_windows()
{
    start(three_boxes());
    QVERIFY(open());
    const State start_state = State::now();
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Да"));
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(cell(1, 2), QStringLiteral("08:30, вкл."));
    const State copied = State::now();
    QVERIFY(activate(overview));
    key(Qt::Key_Down);
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Return);
    });
    key(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!(State::now() == copied));

    QVERIFY(show_active(w.data()));
    undo();
    QVERIFY(State::now() == copied);
    undo();
    QVERIFY(State::now() == start_state);
    QCOMPARE(cell(1, 2), QStringLiteral("13:30, вкл."));
    QVERIFY(!w->findChild<QAction *>("undo_action")->isEnabled());
    // Ctrl+Shift+Z redoes as Ctrl+Y does.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(State::now() == copied);
}

// Ctrl+Z while a name is being typed is the field's own; once its editing
// is over, the same keys undo the schedule's steps.
void TestUndo::a_field_being_edited_keeps_its_own_undo()
{
    start(three_boxes());
    auto *name = child<QLineEdit>(w.data(), "lineEdit1");
    name->setFocus();
    name->end(false);
    type(" Forte");
    undo();
    QCOMPARE(name->text(), QStringLiteral("Aspirin"));
    QCOMPARE(drug_name[0], QStringLiteral("Aspirin"));
    type(" Cardio");
    key(Qt::Key_Return);
    QCOMPARE(drug_name[0], QStringLiteral("Aspirin Cardio"));
    undo();
    QCOMPARE(drug_name[0], QStringLiteral("Aspirin"));
    QCOMPARE(name->text(), QStringLiteral("Aspirin"));
    redo();
    QCOMPARE(drug_name[0], QStringLiteral("Aspirin Cardio"));
    QCOMPARE(name->text(), QStringLiteral("Aspirin Cardio"));

    // The cell's editor in the schedule window likewise.
    QVERIFY(open());
    type("17");
    undo();
    QVERIFY(cell_editor_open());
    key(Qt::Key_Escape);
    QCOMPARE(cell(0, 2), QStringLiteral("08:30, вкл."));
}

// Undo after a save changes the window, neither the file nor the device,
// and the schedule window says that the changes are not saved.
void TestUndo::undo_after_a_save_changes_only_the_window()
{
    start(three_boxes());
    QVERIFY(open());
    key(Qt::Key_Space);
    key(Qt::Key_S, Qt::ControlModifier);
    const QByteArray file = read_settings();
    QVERIFY(file.contains("use1=0"));
    auto *status = overview->findChild<QLabel *>("status");
    QVERIFY(status->text().startsWith(QStringLiteral("Сохранено")));
    undo();
    QCOMPARE(int(is_used[0]), 1);
    QCOMPARE(read_settings(), file);
    QVERIFY(fake_hid::reports().empty());
    QCOMPARE(status->text(), QStringLiteral("Изменения не сохранены в settings.cfg."));
    // Back at the saved state, nothing is claimed.
    redo();
    QCOMPARE(status->text(), QString());
}

void TestUndo::keeps_at_least_fifty_steps()
{
    start(three_boxes());
    QVERIFY(open());
    const State first = State::now();
    for (int i = 0; i < 60; ++i)
        key(Qt::Key_Space);
    QCOMPARE(int(is_used[0]), 1);
    for (int i = 0; i < 50; ++i)
        undo();
    QCOMPARE(int(is_used[0]), 1);
    for (int i = 0; i < 10; ++i)
        undo();
    QVERIFY(State::now() == first);
    for (int i = 0; i < 60; ++i)
        redo();
    QCOMPARE(int(is_used[0]), 1);
    QVERIFY(!w->findChild<QAction *>("redo_action")->isEnabled());
}

// Random keys in the schedule window, undo and redo among them: every undo
// followed by a redo gives back the state it left, and nothing crashes.
void TestUndo::random_keys_never_lose_a_state()
{
    start(three_boxes());
    QVERIFY(open());
    QRandomGenerator random(20261231);
    const struct
    {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
    } keys[] = {
        {Qt::Key_Space, {}, {}},
        {Qt::Key_Delete, {}, {}},
        {Qt::Key_Tab, {}, {}},
        {Qt::Key_Backtab, {}, {}},
        {Qt::Key_Down, {}, {}},
        {Qt::Key_Up, {}, {}},
        {Qt::Key_Return, {}, {}},
        {Qt::Key_Escape, {}, {}},
        {Qt::Key_unknown, {}, "9"},
        {Qt::Key_unknown, {}, "3"},
        {Qt::Key_unknown, {}, "0"},
        {Qt::Key_unknown, {}, "x"},
        {Qt::Key_Z, Qt::ControlModifier, {}},
        {Qt::Key_Y, Qt::ControlModifier, {}},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {}},
    };
    for (int i = 0; i < 1500; ++i) {
        if (!overview->isVisible() || QApplication::activeWindow() != overview)
            QVERIFY(open());
        const auto &k = keys[random.bounded(int(std::size(keys)))];
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        if (k.text.isEmpty())
            QTest::keyClick(target, Qt::Key(k.key), k.mods);
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, k.text, Qt::NoModifier);
        if (cell_editor_open())
            continue;
        // Undo and then redo is where a step could be lost.
        const State now = State::now();
        auto *undo_action = w->findChild<QAction *>("undo_action");
        if (random.bounded(8) == 0 && undo_action->isEnabled()) {
            undo_action->trigger();
            w->findChild<QAction *>("redo_action")->trigger();
            QVERIFY2(State::now() == now, qPrintable(QString("after key %1").arg(i)));
        }
    }
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
