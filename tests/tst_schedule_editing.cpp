// Setting the day in the schedule window by keys, as a user would: typed
// times and names, Tab, Space and Delete, filling and copying a day, saving
// without the device; and what the table tells the eye and a screen reader.

#include "clock.h"
#include "day_dialog.h"
#include "fake_hid.h"
#include "schedule_model.h"
#include "schedule_window.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolTip>

// Drives the real main window and its schedule window with key and mouse events, then compares the
// shared schedule state, the table's cells and settings.cfg with what the entries should have
// left. init() calls start(), which writes a settings file and builds a new Widget; a test that
// needs another layout calls start() again. open() presses F2 and stores the window in overview,
// which table(), cell() and status() use, so it has to come before them. key() and type() send to
// whatever has the focus, so the right window must be active first. The device is a fake, and the
// tests share one settings.cfg in the working directory.
static QTime time_of(quint32 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime).time();
}

// Boxes of `calls` calls, box 1 named Aspirin with call 1 on at 08:30 and
// call 2 off at 20:00.
static QByteArray settings(int boxes, int calls)
{
    // Keys count from 1 and slots from 0, so time2 is slot 1. Boxes after the first get neither
    // names nor times. The text ends inside [used] with a line break, which lets a test append a
    // [stock] section, and the section lines are where fill_a_day() inserts its keys.
    return "[General]\nNUM_BOX=" + QByteArray::number(boxes)
        + "\nNUM_BOX_CALL=" + QByteArray::number(calls)
        + "\n[names]\nname1=Aspirin\n[times]\ntime1=" + QByteArray::number(tomorrow_at(8, 30))
        + "\ntime2=" + QByteArray::number(tomorrow_at(20, 0)) + "\n[used]\nuse1=1\nuse2=0\n";
}

// A copy of the schedule state, taken before an action to show afterwards that nothing moved. The
// pill counts in box_stock are not part of it, so the tests on stock compare those themselves.
struct State
{
    // now() fills the members by position, so their order here must match its list. flags and set
    // have the same type, and swapping them would compile without a word.
    QVector<unsigned int> times;
    QVector<unsigned char> flags, set;
    QVector<QString> names;
    static State now() { return {u_time, is_used, time_set, drug_name}; }
    bool operator==(const State &o) const
    {
        return times == o.times && flags == o.flags && set == o.set && names == o.names;
    }
};

// init() and cleanup() run around every data row, not just once per test function, so a row never
// sees what another row typed or saved.
class TestScheduleEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void whole_day_by_keys();
    void an_ordinary_day_in_ten_keys();
    void typed_time_switches_the_call_on();
    void warnings_that_appear_hide_no_row();
    void refused_entries_change_nothing_data();
    void refused_entries_change_nothing();
    void refused_entry_left_by_a_click_is_dropped();
    void refusal_goes_with_the_entry_data();
    void refusal_goes_with_the_entry();
    void save_with_a_refused_entry_says_why_data();
    void save_with_a_refused_entry_says_why();
    void tab_moves_through_the_editable_cells_data();
    void tab_moves_through_the_editable_cells();
    void space_and_delete_switch_and_keep_the_time();
    void edits_show_in_the_main_window_at_once();
    void enter_picks_the_slot_data();
    void enter_picks_the_slot();
    void cells_read_alike_to_eye_and_screen_reader_data();
    void cells_read_alike_to_eye_and_screen_reader();
    void fill_a_day_data();
    void fill_a_day();
    void fill_a_day_by_keys_data();
    void fill_a_day_by_keys();
    void fill_a_day_refuses_a_day_that_does_not_fit_data();
    void fill_a_day_refuses_a_day_that_does_not_fit();
    void copy_a_box_to_all_data();
    void copy_a_box_to_all();
    void ctrl_s_saves_without_the_device_data();
    void ctrl_s_saves_without_the_device();
    void failed_save_says_so_and_keeps_everything();
    void verify_waits_for_connect();
    void differences_list_at_most_20_data();
    void differences_list_at_most_20();
    void boxes_without_calls_take_names_only();
    void entry_open_when_the_program_ends_data();
    void entry_open_when_the_program_ends();
    void a_change_redraws_its_cells_once_data();
    void a_change_redraws_its_cells_once();
    void stock_entries_refused_with_a_reason_data();
    void stock_entries_refused_with_a_reason();
    void stock_by_keys_counts_down_refills_and_undoes();
    void a_changed_call_counts_from_the_save_on_data();
    void a_changed_call_counts_from_the_save_on();
    void unreadable_stock_in_the_file_is_kept();

private:
    void start(const QByteArray &ini);
    ScheduleWindow *open();
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void fill_a_day_by(std::function<void(DayDialog *)> moves);
    void type(const QString &text);
    // The widgets are looked up by object name on every call, so no pointer is kept that a new
    // window could leave behind.
    QTableView *table() const { return overview->findChild<QTableView *>("table"); }
    QModelIndex at(int row, int column) const { return table()->model()->index(row, column); }
    QString status() const { return overview->findChild<QLabel *>("status")->text(); }
    QString cell(int row, int column) const { return at(row, column).data().toString(); }
    // The editor of the cell being edited, if any has the focus.
    QLineEdit *cell_editor() const
    {
        // The main window has line edits too, so having the focus is not enough: the editor must
        // also lie inside the table. A null result means that no cell is being edited, and tests
        // use it as that check.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor && table()->isAncestorOf(editor) ? editor : nullptr;
    }
    void connect_device();

    // Owns the main window. The schedule window is found among its children and goes with it, so
    // overview must be cleared whenever this is reset.
    QScopedPointer<Widget> w;
    ScheduleWindow *overview = nullptr;
    // Counts calls of key() alone. Letters sent by type() and keys pressed straight on a dialog
    // are left out.
    int keys = 0; // pressed since start()
};

void TestScheduleEditing::init()
{
    start(settings(2, 2));
}

void TestScheduleEditing::cleanup()
{
    // Some tests fix the clock. Clearing it here, rather than at their end, also covers a test
    // that a failed check leaves early.
    set_clock({});
    overview = nullptr;
    w.reset();
    // failed_save_says_so_and_keeps_everything() puts a directory in place of the file. remove()
    // deletes a file and rmdir() an empty directory, so one of the two works and the other fails
    // without harm.
    QFile::remove("settings.cfg");
    QDir().rmdir("settings.cfg");
}

void TestScheduleEditing::start(const QByteArray &ini)
{
    overview = nullptr;
    // The old window goes before the file is rewritten, so two main windows do not live side by
    // side over the same shared state.
    w.reset();
    write_settings(ini);
    fake_hid::reset();
    datasize = 0;
    // Built after the settings are written, since the window takes its boxes, calls, names and
    // times from that file.
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
    // Showing the window costs no keys, so a count starts with the first key of the test, F2 in
    // open().
    keys = 0;
}

// Every key goes where the keyboard focus is, as it does for a user.
void TestScheduleEditing::key(int key, Qt::KeyboardModifiers mods)
{
    // Looked up for every key, because the key before may have opened or closed an editor. A
    // failed QVERIFY here leaves this helper but not the test, which runs on and is marked as
    // failed.
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), mods);
    ++keys;
}

// Ctrl+N, then `moves` on the day dialog once it is the active window.
void TestScheduleEditing::fill_a_day_by(std::function<void(DayDialog *)> moves)
{
    // Queued before the key is sent: the dialog runs its own event loop inside key(), which does
    // not return until the dialog closes. The queued call runs in that loop and works the dialog
    // from there.
    QTimer::singleShot(0, [moves] {
        auto *dialog = qobject_cast<DayDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Never left open by a failed check.
        const auto close = qScopeGuard([dialog] {
            // A failed check in moves returns from it with the dialog still open, and key() would
            // then wait for ever. Rejecting it here lets the test go on to report the failure.
            if (dialog->isVisible())
                dialog->reject();
        });
        // Key events go to the focus widget, and that is a field of the dialog once the dialog is
        // active.
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        moves(dialog);
    });
    key(Qt::Key_N, Qt::ControlModifier);
}

// A name's or a time's characters, one key each.
void TestScheduleEditing::type(const QString &text)
{
    // The focus is read again for each character because the first one opens the cell's editor,
    // which then takes the rest.
    for (const QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        // The character travels as the event's text, with no key code, so Cyrillic letters can be
        // typed as well as Latin ones and digits.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

ScheduleWindow *TestScheduleEditing::open()
{
    key(Qt::Key_F2);
    // Stays null when F2 opened nothing, so QVERIFY(open()) ends the test before table() or
    // status() would use it.
    overview = w->findChild<ScheduleWindow *>();
    if (overview)
        show_active(overview);
    return overview;
}

void TestScheduleEditing::connect_device()
{
    QCOMPARE(connect_fake_device(w.data()).text, QStringLiteral("Устройство подключено"));
    // Clears what connecting left in the fake, so a test sees the reports of its own steps. It
    // also means that words for the device must be scripted after this call, not before.
    fake_hid::reset();
    QVERIFY(show_active(w.data()));
}

void TestScheduleEditing::whole_day_by_keys()
{
    start("[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n");
    // Taken before the first entry, so that the saved times and counts can be shown to be later
    // than the start of the test.
    const quint32 before = quint32(QDateTime::currentSecsSinceEpoch());
    const QStringList names = {"Аспирин", "Метформин", "Витамин D", "Омега-3"};
    QVERIFY(open());
    // The table opens on call 1 of box 1, and one step left is its name.
    key(Qt::Key_Left);
    for (const QString &name : names) {
        type(name);
        key(Qt::Key_Tab);
        for (const char *time : {"8", "14", "20"}) {
            // Digits go through key() and not type(), so that they are counted with the other
            // keys.
            for (const char *c = time; *c; ++c)
                key(Qt::Key_0 + (*c - '0'));
            key(Qt::Key_Tab);
        }
        // 60 pills left, 2 a call.
        key(Qt::Key_6);
        key(Qt::Key_0);
        key(Qt::Key_Tab);
        key(Qt::Key_2);
        // From the last editable cell of a row Tab goes to the next box's name, which is where the
        // loop starts again.
        key(Qt::Key_Tab);
    }
    key(Qt::Key_S, Qt::ControlModifier);
    // One box takes 14 keys: 1 after the name, 8 for the three times and 5 for the pills. Four
    // boxes make 56, and F2, Left and Ctrl+S bring it to 59.
    qInfo("keys besides the names' letters: %d, Ctrl+S as one", keys);

    QVERIFY2(status().startsWith(QStringLiteral("Сохранено в settings.cfg, ")),
             qPrintable(status()));
    // Saving writes the file and sends nothing to the device.
    QVERIFY(fake_hid::reports().empty());
    QSettings file("settings.cfg", QSettings::IniFormat);
    for (int b = 0; b < 4; ++b) {
        QCOMPARE(drug_name[b], names[b]);
        QCOMPARE(file.value(QStringLiteral("names/name%1").arg(b + 1)).toString(), names[b]);
        QCOMPARE(file.value(QStringLiteral("stock/pills%1").arg(b + 1)).toString(), "60");
        QCOMPARE(file.value(QStringLiteral("stock/dose%1").arg(b + 1)).toString(), "2");
        const qint64 counted
            = file.value(QStringLiteral("stock/counted%1").arg(b + 1)).toLongLong();
        // The count is stamped with the moment it was made, so it must lie between the start of
        // the test and now.
        QVERIFY(counted >= before && counted <= QDateTime::currentSecsSinceEpoch());
        for (int c = 0; c < 3; ++c) {
            // The slot from box and call; the file's keys are one higher. Box 2, call 3 is slot 5
            // and is stored as time6.
            const int i = b * 3 + c;
            const QTime at(8 + 6 * c, 0);
            QCOMPARE(time_of(u_time[i]), at);
            // The next dose at that time, as the main window takes a typed time.
            QVERIFY(u_time[i] > before && u_time[i] <= before + 86400);
            QCOMPARE(int(is_used[i]), 1);
            QCOMPARE(int(time_set[i]), 1);
            QCOMPARE(file.value(QStringLiteral("times/time%1").arg(i + 1)).toUInt(), u_time[i]);
            QCOMPARE(file.value(QStringLiteral("used/use%1").arg(i + 1)).toInt(), 1);
        }
    }
    // The slot selected in the main window shows it there too.
    QCOMPARE(child<QTimeEdit>(w.data(), "timeEdit1")->time().toString("HH:mm"), QString("08:00"));
    QVERIFY(child<QCheckBox>(w.data(), "checkBox1")->isChecked());
    QCOMPARE(child<QLineEdit>(w.data(), "lineEdit1")->text(), names[0]);
    // All boxes have names, times and calls that are on, so there is nothing to warn of.
    QVERIFY(!overview->findChild<QLabel *>("warnings")->isVisible());
}

// Four names, then one box's day spread and copied to every box, saved.
void TestScheduleEditing::an_ordinary_day_in_ten_keys()
{
    start("[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n");
    const QStringList names = {"Аспирин", "Метформин", "Витамин D", "Омега-3"};
    QVERIFY(open());
    key(Qt::Key_Left);
    for (const QString &name : names) {
        type(name);
        // Down ends the edit and moves to the next name. The last name is left open in its editor,
        // and Ctrl+N has to take it before the dialog comes up; the check on the saved names shows
        // that it did.
        if (name != names.last())
            key(Qt::Key_Down);
    }
    // 08:00 to 20:00, three times, as the dialog starts.
    fill_a_day_by([this](DayDialog *) { key(Qt::Key_Return); });
    // The dialog had the activation, and the next shortcut needs the schedule window to have it
    // back. The current row is box 4, so its day is the one copied.
    QVERIFY(show_active(overview));
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::enter()); // Да
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answerer.boxes.size(), 1);
    QVERIFY(show_active(overview));
    key(Qt::Key_S, Qt::ControlModifier);
    // F2, Left, three times Down, Ctrl+N, Return, Ctrl+Shift+C and Ctrl+S make nine. The tenth
    // went to the question through the answerer, which key() does not count.
    QCOMPARE(keys + 1, 10); // and the Enter that answered the question

    QVERIFY2(status().startsWith(QStringLiteral("Сохранено в settings.cfg, ")),
             qPrintable(status()));
    QSettings file("settings.cfg", QSettings::IniFormat);
    for (int b = 0; b < 4; ++b) {
        QCOMPARE(file.value(QStringLiteral("names/name%1").arg(b + 1)).toString(), names[b]);
        for (int c = 0; c < 3; ++c) {
            const int i = b * 3 + c;
            QCOMPARE(time_of(u_time[i]), QTime(8 + 6 * c, 0));
            QCOMPARE(file.value(QStringLiteral("used/use%1").arg(i + 1)).toInt(), 1);
            QCOMPARE(file.value(QStringLiteral("times/time%1").arg(i + 1)).toUInt(), u_time[i]);
        }
    }
}

void TestScheduleEditing::typed_time_switches_the_call_on()
{
    QVERIFY(open());
    key(Qt::Key_Right); // box 1, call 2: 20:00, off
    type("930");
    QVERIFY(cell_editor());
    key(Qt::Key_Return);
    QVERIFY(!cell_editor());
    // Three digits are read as one for the hour and two for the minutes, so 930 is 09:30.
    QCOMPARE(time_of(u_time[1]), QTime(9, 30));
    QCOMPARE(int(is_used[1]), 1);
    QCOMPARE(cell(0, 3), QStringLiteral("09:30, вкл."));
    QCOMPARE(table()->currentIndex().column(), 3); // Enter stays on the cell
    // Box 2 never had a time: now it has one of its own.
    key(Qt::Key_Down);
    // A dot separates hours and minutes as well as a colon does. This is slot 3, which the
    // settings left without a time, so time_set has to change along with the time.
    type("7.05");
    key(Qt::Key_Return);
    QCOMPARE(int(time_set[3]), 1);
    QCOMPARE(cell(1, 3), QStringLiteral("07:05, вкл."));
}

void TestScheduleEditing::warnings_that_appear_hide_no_row()
{
    // Eight rows need most of the table's height, so a label that appears above it would push the
    // last one out unless the window makes room.
    start("[General]\nNUM_BOX=8\nNUM_BOX_CALL=2\n");
    QVERIFY(open());
    QVERIFY(overview->findChild<QLabel *>("warnings")->isHidden());
    const int rows = table()->model()->rowCount();
    // The row's position is relative to the viewport, so its top plus its height must not pass the
    // viewport's height. Checking the last row covers those above it.
    auto all_rows_show = [&] {
        return table()->rowViewportPosition(rows - 1) + table()->rowHeight(rows - 1)
            <= table()->viewport()->height();
    };
    QVERIFY(all_rows_show());
    // A call on in a box without a name: the window says so above the table.
    type("8");
    key(Qt::Key_Return);
    QVERIFY(!overview->findChild<QLabel *>("warnings")->isHidden());
    // The window makes room through later events, so the check is repeated until it holds or times
    // out.
    QTRY_VERIFY(all_rows_show());
}

void TestScheduleEditing::refused_entries_change_nothing_data()
{
    QTest::addColumn<QString>("typed");
    // Enter and Tab end an edit in different ways, and both have to hold a refused entry back.
    QTest::addColumn<int>("ending"); // the key that tries to end the edit
    QTest::addColumn<QString>("held"); // what the editor took of it
    QTest::newRow("25:99, Enter") << "25:99" << int(Qt::Key_Return) << "25:99";
    QTest::newRow("2460, Tab") << "2460" << int(Qt::Key_Tab) << "2460";
    QTest::newRow("letters, Enter") << "abc" << int(Qt::Key_Return) << "abc";
    QTest::newRow("Cyrillic, Tab") << "восемь" << int(Qt::Key_Tab) << "восемь";
    QTest::newRow("five digits, Enter") << "08000" << int(Qt::Key_Return) << "08000";
    // A time cell takes a time with room around it, not a name's length.
    QTest::newRow("a paragraph, Enter")
        << QString(40, '8') << int(Qt::Key_Return) << QString(16, '8');
}

void TestScheduleEditing::refused_entries_change_nothing()
{
    QFETCH(QString, typed);
    QFETCH(int, ending);
    QFETCH(QString, held);
    QVERIFY(open());
    const State before = State::now();
    const QString shown = cell(0, 2);
    type(typed);
    key(ending);
    // Still in edit, the text selected to be typed over, and the reason shown.
    QLineEdit *editor = cell_editor();
    QVERIFY(editor);
    // The whole text is selected, so the next character typed replaces it and nothing has to be
    // deleted first.
    QCOMPARE(editor->selectedText(), held);
    QVERIFY2(status().contains(QStringLiteral("не время суток")), qPrintable(status()));
    QVERIFY(status().contains(QStringLiteral("930")));
    // Tab would have gone to column 3. A refused entry keeps the current cell where it is.
    QCOMPARE(table()->currentIndex().column(), 2);
    QVERIFY(State::now() == before);
    // Escape gives the edit up, and leaves the window open.
    key(Qt::Key_Escape);
    QVERIFY(!cell_editor());
    QVERIFY(overview->isVisible());
    QVERIFY(State::now() == before);
    QCOMPARE(cell(0, 2), shown);
    QVERIFY(child<QCheckBox>(w.data(), "checkBox1")->isChecked());
    // Nothing is left of the refused entry to hold up a save.
    key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(status().startsWith(QStringLiteral("Сохранено в settings.cfg, ")),
             qPrintable(status()));
}

// A click on another cell ends the edit as Escape does: the refused text
// is dropped, and its reason with it, and the call that was off stays off.
void TestScheduleEditing::refused_entry_left_by_a_click_is_dropped()
{
    QVERIFY(open());
    key(Qt::Key_Right); // box 1, call 2: 20:00, off
    const State before = State::now();
    const QString shown = cell(0, 3);
    type("25:99");
    QVERIFY(cell_editor());
    // visualRect() speaks in coordinates of the viewport, so the click goes to the viewport and
    // not to the table itself.
    const QRect other = table()->visualRect(table()->model()->index(1, 2));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    QVERIFY(!cell_editor());
    QCOMPARE(table()->currentIndex().row(), 1);
    QVERIFY(State::now() == before);
    QCOMPARE(cell(0, 3), shown);
    // No key tried to end the edit, so the text was not refused with a reason on the way out: it
    // was dropped in silence.
    QCOMPARE(status(), QString());
}

void TestScheduleEditing::refusal_goes_with_the_entry_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("a click on another cell") << "click";
    QTest::newRow("mended") << "mended";
}

// The reason stands beside the editor as long as the entry it speaks of.
void TestScheduleEditing::refusal_goes_with_the_entry()
{
    QFETCH(QString, ending);
    QVERIFY(open());
    type("25:99");
    key(Qt::Key_Return);
    QLineEdit *editor = cell_editor();
    QVERIFY(editor);
    QVERIFY2(status().startsWith(QStringLiteral("«25:99» — не время суток.")),
             qPrintable(status()));
    // The same sentence is set as the editor's description, so a screen reader gets the reason
    // together with the field.
    QCOMPARE(editor->accessibleDescription(), status());
    if (ending == "escape") {
        key(Qt::Key_Escape);
    } else if (ending == "click") {
        const QRect other = table()->visualRect(at(1, 2));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    } else {
        // No clearing is needed before this: the refusal left 25:99 selected, and the first digit
        // replaces it.
        type("9:30"); // over the refused text, which stays selected
        key(Qt::Key_Return);
        QCOMPARE(cell(0, 2), QStringLiteral("09:30, вкл."));
    }
    QVERIFY(!cell_editor());
    // All three endings meet here. The status line must be empty again whether the entry was
    // dropped or put right.
    QCOMPARE(status(), QString());
}

void TestScheduleEditing::save_with_a_refused_entry_says_why_data()
{
    QTest::addColumn<bool>("button");
    QTest::newRow("Ctrl+S") << false;
    QTest::newRow("the button") << true;
}

// Nothing is saved while an entry is refused, the entry stays open, and
// the status line says both.
void TestScheduleEditing::save_with_a_refused_entry_says_why()
{
    QFETCH(bool, button);
    QVERIFY(open());
    key(Qt::Key_Left);
    type("Iod");
    key(Qt::Key_Return);
    // The name has been taken and shows in the cell, but it is not in the file yet. It marks below
    // whether anything was written.
    QCOMPARE(cell(0, 1), QStringLiteral("Iod"));
    key(Qt::Key_Right);
    type("25:99");
    if (button)
        QTest::mouseClick(child<QPushButton>(overview, "save"), Qt::LeftButton);
    else
        key(Qt::Key_S, Qt::ControlModifier);
    QLineEdit *editor = cell_editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("25:99"));
    QCOMPARE(status(),
             QStringLiteral("settings.cfg не сохранён: «25:99» — не время суток. Пишите 8, 14, "
                            "930, 0800 или 9:30; Esc — оставить как было."));
    // The refusal stops the save as a whole: the good name is not written while the bad time
    // waits.
    QVERIFY(!read_settings().contains("Iod"));
    // Given up, the entry no longer holds the save back.
    key(Qt::Key_Escape);
    key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(status().startsWith(QStringLiteral("Сохранено в settings.cfg, ")),
             qPrintable(status()));
    QVERIFY(read_settings().contains("Iod"));
}

void TestScheduleEditing::tab_moves_through_the_editable_cells_data()
{
    // From box 1, call 1; "e" before a key types a time first, so that the
    // key ends an edit.
    QTest::addColumn<QStringList>("moves");
    // Box 1 starts in column 2. Column 1 is the name, 2 and 3 are the calls, 4 is the pills left
    // and 5 the pills per call. Column 0 and the date in column 6 take no edits, so Tab steps over
    // them.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("Tab to call 2") << QStringList {"Tab"} << 0 << 3;
    QTest::newRow("Tab past the last call to the pills left")
        << QStringList {"Tab", "Tab"} << 0 << 4;
    QTest::newRow("Tab to the pills per call") << QStringList {"Tab", "Tab", "Tab"} << 0 << 5;
    QTest::newRow("Tab past the pills per call to the next name")
        << QStringList {"Tab", "Tab", "Tab", "Tab"} << 1 << 1;
    QTest::newRow("Tab over the box number")
        << QStringList {"Tab", "Tab", "Tab", "Tab", "Tab"} << 1 << 2;
    QTest::newRow("Shift+Tab to the name") << QStringList {"Backtab"} << 0 << 1;
    QTest::newRow("Shift+Tab from a name to the box before")
        << QStringList {"Tab", "Tab", "Tab", "Tab", "Backtab"} << 0 << 5;
    QTest::newRow("Tab ends an edit and moves")
        << QStringList {"eTab", "eTab", "eTab", "eTab"} << 1 << 1;
    QTest::newRow("Shift+Tab ends an edit and moves") << QStringList {"eBacktab"} << 0 << 1;
    QTest::newRow("stays at the first name") << QStringList {"Backtab", "Backtab"} << 0 << 1;
    QStringList tabs;
    // Eight steps lead from box 1, call 1 to the last editable cell: three in the first row and
    // five in the second. The other four have nowhere to go.
    for (int i = 0; i < 12; ++i)
        tabs << "Tab";
    QTest::newRow("stays at the last pills per call") << tabs << 1 << 5;
}

void TestScheduleEditing::tab_moves_through_the_editable_cells()
{
    QFETCH(QStringList, moves);
    QFETCH(int, row);
    QFETCH(int, column);
    QVERIFY(open());
    for (QString move : moves) {
        if (move.startsWith('e')) {
            // 12 is good in any cell on the way: a name, 12:00, a count of pills and a dose. The
            // dose is accepted because the cell before it has just been given a count.
            type("12");
            QVERIFY(cell_editor());
            move.remove(0, 1);
        }
        if (move == "Tab")
            key(Qt::Key_Tab);
        else
            key(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(!cell_editor());
    }
    QCOMPARE(table()->currentIndex().row(), row);
    QCOMPARE(table()->currentIndex().column(), column);
    // At either end of the table Tab could hand the focus to the next widget, and typing would
    // then miss the cells.
    QCOMPARE(overview->focusWidget(), table()); // the focus stays in the table
}

void TestScheduleEditing::space_and_delete_switch_and_keep_the_time()
{
    QVERIFY(open());
    auto *check = child<QCheckBox>(w.data(), "checkBox1");
    // Kept to show at the end that switching on and off leaves the stored time as it was.
    const quint32 time = u_time[0];
    key(Qt::Key_Space);
    QCOMPARE(int(is_used[0]), 0);
    QVERIFY(!check->isChecked());
    QCOMPARE(cell(0, 2), QStringLiteral("08:30, выкл."));
    key(Qt::Key_Space);
    QCOMPARE(int(is_used[0]), 1);
    QVERIFY(check->isChecked());
    key(Qt::Key_Delete);
    QCOMPARE(int(is_used[0]), 0);
    QVERIFY(!check->isChecked());
    // Space turns the call round, Delete switches it off. A second Delete must therefore not bring
    // it back on.
    key(Qt::Key_Delete); // stays off
    QCOMPARE(int(is_used[0]), 0);
    QCOMPARE(u_time[0], time);
    QVERIFY(!cell_editor());
    // The name's cell takes neither: Space types, Delete does nothing.
    key(Qt::Key_Left);
    key(Qt::Key_Delete);
    QCOMPARE(drug_name[0], QStringLiteral("Aspirin"));
    QVERIFY(!cell_editor());
    // The warnings follow: a named box with no call on.
    QVERIFY(overview->findChild<QLabel *>("warnings")
                ->text()
                .contains(QStringLiteral("Ячейка 1 («Aspirin»): ни один сигнал не включён.")));
}

void TestScheduleEditing::edits_show_in_the_main_window_at_once()
{
    QVERIFY(open());
    auto *name = child<QLineEdit>(w.data(), "lineEdit1");
    type("7:45");
    key(Qt::Key_Return);
    // The main window shows box 1, call 1, so the time entered in the table has to reach its field
    // without the user picking the slot again.
    QCOMPARE(child<QTimeEdit>(w.data(), "timeEdit1")->time().toString("HH:mm"), QString("07:45"));
    QCOMPARE(time_of(u_time[0]), QTime(7, 45));
    key(Qt::Key_Left);
    type("Йод");
    key(Qt::Key_Return);
    QCOMPARE(drug_name[0], QStringLiteral("Йод"));
    QCOMPARE(name->text(), QStringLiteral("Йод"));
    // Another box's name stays out of the field of box 1.
    key(Qt::Key_Down);
    type("Магний");
    // Tab ends the edit and goes on to call 1 of box 2, which is why Up and then Left lead back to
    // box 1's name below.
    key(Qt::Key_Tab);
    QCOMPARE(drug_name[1], QStringLiteral("Магний"));
    QCOMPARE(name->text(), QStringLiteral("Йод"));
    // A name is as long as the name field allows.
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    type(QString(300, 'x'));
    key(Qt::Key_Return);
    // Of 300 characters the first 255 are kept and the rest is dropped, with no refusal.
    QCOMPARE(drug_name[0], QString(255, 'x'));
    // And the other way: the main window's edits show in the table.
    child<QComboBox>(w.data(), "comboBox")->setCurrentIndex(1);
    QCOMPARE(name->text(), QStringLiteral("Магний"));
    // The main window is on box 2, call 1, which had no time of its own. The check looks at the
    // end of the cell's text alone and so does not depend on what stands for the time.
    click_checkbox(child<QCheckBox>(w.data(), "checkBox1"));
    QVERIFY(cell(1, 2).endsWith(QStringLiteral(", вкл.")));
}

void TestScheduleEditing::enter_picks_the_slot_data()
{
    // The main window starts on box 1, call 2; the table opens there.
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("call");
    QTest::newRow("call 1") << QList<int> {Qt::Key_Left} << 0 << 0;
    QTest::newRow("call 1 of box 2") << QList<int> {Qt::Key_Down, Qt::Key_Left} << 1 << 0;
    QTest::newRow("call 2 of box 2") << QList<int> {Qt::Key_Down} << 1 << 1;
    // Two steps left from call 2 end on the name, a cell with no call. Enter takes the box from
    // the row and keeps call 2, as the main window had it.
    QTest::newRow("a name keeps the call")
        << QList<int> {Qt::Key_Down, Qt::Key_Left, Qt::Key_Left} << 1 << 1;
}

void TestScheduleEditing::enter_picks_the_slot()
{
    QFETCH(QList<int>, moves);
    QFETCH(int, box);
    QFETCH(int, call);
    // Set before the table opens, since the table takes its first cell from the slot picked in the
    // main window.
    child<QComboBox>(w.data(), "comboBox_2")->setCurrentIndex(1);
    QVERIFY(open());
    QCOMPARE(table()->currentIndex().column(), 3);
    for (int move : moves)
        key(move);
    // Nothing was typed, so Enter has no edit to finish and picks the slot in the main window
    // instead.
    key(Qt::Key_Return);
    QCOMPARE(child<QComboBox>(w.data(), "comboBox")->currentIndex(), box);
    QCOMPARE(child<QComboBox>(w.data(), "comboBox_2")->currentIndex(), call);
    QVERIFY(!cell_editor());
}

void TestScheduleEditing::cells_read_alike_to_eye_and_screen_reader_data()
{
    // The rows use the slots that settings() fills: slot 0 on, slot 1 off, and slot 3 left without
    // a time.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("on") << 0 << 2 << true << "Ячейка 1, сигнал 1: 08:30, вкл.";
    QTest::newRow("off") << 0 << 3 << false << "Ячейка 1, сигнал 2: 20:00, выкл.";
    QTest::newRow("never set") << 1 << 3 << false << "Ячейка 2, сигнал 2: не задано, выкл.";
}

void TestScheduleEditing::cells_read_alike_to_eye_and_screen_reader()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, on);
    QFETCH(QString, spoken);
    QVERIFY(open());
    const QModelIndex item = at(row, column);
    // The role holds a brush. Reading its colour shows what is really painted, and the font beside
    // it carries the same message for those who cannot tell the colours apart.
    const QColor colour = item.data(Qt::ForegroundRole).value<QBrush>().color();
    // Off is grey and struck through, on is in the text colour.
    QCOMPARE(colour == QColor(Qt::gray), !on);
    QCOMPARE(item.data(Qt::FontRole).value<QFont>().strikeOut(), !on);
    if (on)
        QCOMPARE(colour, overview->palette().text().color());
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(table());
    QVERIFY(view && view->tableInterface());
    // Goes through the table's accessible interface, as a screen reader does. The cell on screen
    // shows just the time and the state, while the spoken name puts the box and the call in front.
    QAccessibleInterface *read = view->tableInterface()->cellAt(row, column);
    QVERIFY(read);
    QCOMPARE(read->text(QAccessible::Name), spoken);
}

void TestScheduleEditing::fill_a_day_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QTime>("first");
    QTest::addColumn<QTime>("last");
    QTest::addColumn<QStringList>("cells"); // box 2's calls after
    QTest::newRow("three a day") << 3 << QTime(8, 0) << QTime(20, 0)
                                 << QStringList {"08:00, вкл.", "14:00, вкл.", "20:00, вкл."};
    // The third call came in on at 07:00. It goes off but keeps that time, so that switching it on
    // again brings 07:00 back.
    QTest::newRow("twice, the third off")
        << 2 << QTime(9, 0) << QTime(21, 0)
        << QStringList {"09:00, вкл.", "21:00, вкл.", "07:00, выкл."};
    // 08:02 becomes 08:00 and 13:03 becomes 13:05. The dose halfway between falls on 10:32:30 and
    // goes up to 10:35.
    QTest::newRow("rounded to 5 minutes")
        << 3 << QTime(8, 2) << QTime(13, 3)
        << QStringList {"08:00, вкл.", "10:35, вкл.", "13:05, вкл."};
    // A last time before the first one would matter for two doses or more. For one dose it is not
    // looked at, and call 2, which had no time, still has none.
    QTest::newRow("once, the last time unused")
        << 1 << QTime(12, 0) << QTime(6, 0)
        << QStringList {"12:00, вкл.", "не задано, выкл.", "07:00, выкл."};
}

void TestScheduleEditing::fill_a_day()
{
    QFETCH(int, count);
    QFETCH(QTime, first);
    QFETCH(QTime, last);
    QFETCH(QStringList, cells);
    QByteArray ini = settings(3, 3);
    // time6 is slot 5: box 2, call 3. The text is put in right after the section line, so the key
    // lands in the section it belongs to.
    ini.replace("[times]\n", "[times]\ntime6=" + QByteArray::number(tomorrow_at(7, 0)) + "\n");
    ini.replace("[used]\n", "[used]\nuse6=1\n");
    start(ini);
    // The dialog fills the box of the table's current row, and the table opens on the box picked
    // here.
    child<QComboBox>(w.data(), "comboBox")->setCurrentIndex(1);
    QVERIFY(open());
    QCOMPARE(table()->currentIndex().row(), 1);
    // Slots 3 to 5 are box 2. All that comes before and after them is kept, to show that the fill
    // stays within its box.
    const QVector<unsigned int> others = u_time.mid(0, 3) + u_time.mid(6);
    QString title;
    // The lambda may use locals by reference because fill_a_day_by() does not return before the
    // dialog has closed.
    fill_a_day_by([&](DayDialog *dialog) {
        title = dialog->windowTitle();
        auto *spin = dialog->findChild<QSpinBox *>("count");
        // A box cannot take more doses than it has calls, which is three here.
        QCOMPARE(spin->maximum(), 3);
        QCOMPARE(dialog->findChild<QTimeEdit *>("first")->time(), QTime(8, 0));
        QCOMPARE(dialog->findChild<QTimeEdit *>("last")->time(), QTime(20, 0));
        QVERIFY(spin->hasFocus());
        // Selects the number already in the field, so that the digit typed next replaces it rather
        // than standing beside it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::number(count));
        dialog->findChild<QTimeEdit *>("first")->setTime(first);
        dialog->findChild<QTimeEdit *>("last")->setTime(last);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(title, QStringLiteral("N раз в день — ячейка 2"));
    QVERIFY(!QApplication::activeModalWidget());
    for (int c = 0; c < 3; ++c)
        QCOMPARE(cell(1, 2 + c), cells[c]);
    QCOMPARE(u_time.mid(0, 3) + u_time.mid(6), others);
    QCOMPARE(drug_name[1], QString());
    // The main window shows box 2's call 1 as it is now.
    QCOMPARE(child<QTimeEdit>(w.data(), "timeEdit1")->time().toString("HH:mm"), cells[0].left(5));
    QVERIFY(child<QCheckBox>(w.data(), "checkBox1")->isChecked());
}

// Keys for the day dialog, one word each: Tab, Down, Up, Return, Ctrl+A, or
// the characters to type.
static void press(const QStringList &keys)
{
    // The focus is read again for each word, since Tab moves it. A word that is not one of the
    // named keys is typed as it stands, which is how the times and numbers get in.
    for (const QString &word : keys) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        if (word == "Tab")
            QTest::keyClick(target, Qt::Key_Tab);
        else if (word == "Down")
            QTest::keyClick(target, Qt::Key_Down);
        else if (word == "Up")
            QTest::keyClick(target, Qt::Key_Up);
        else if (word == "Return")
            QTest::keyClick(target, Qt::Key_Return);
        else if (word == "Ctrl+A")
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClicks(target, word);
    }
}

void TestScheduleEditing::fill_a_day_by_keys_data()
{
    // From the count: Tab to the first time, Tab to the choice of the last
    // time or every so many hours (Down to the hours), Tab to its value.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("cells"); // box 1's four calls after
    // The last time is earlier in the day than the first, so it is taken as the next morning: 12
    // hours in two gaps of 6. The second of the Tabs in a row passes over the choice between a
    // last time and a gap.
    QTest::newRow("20:00 to 08:00, past midnight")
        << QStringList {"Ctrl+A", "3", "Tab", "2000", "Tab", "Tab", "0800", "Return"}
        << QStringList {"20:00, вкл.", "02:00, вкл.", "08:00, вкл.", "не задано, выкл."};
    // Down switches the choice to a gap in hours. 08:00 and twice 8 hours give 16:00 and 24:00,
    // which reads 00:00.
    QTest::newRow("every 8 hours, the last at midnight")
        << QStringList {"Ctrl+A", "3", "Tab", "0800", "Tab", "Down", "Tab", "Ctrl+A", "8", "Return"}
        << QStringList {"08:00, вкл.", "16:00, вкл.", "00:00, вкл.", "не задано, выкл."};
    // No count is typed, so the one the dialog opens with applies: four, as many as the box has
    // calls.
    QTest::newRow("every 5 hours from 21:30, four")
        << QStringList {"Tab", "2130", "Tab", "Down", "Tab", "Ctrl+A", "5", "Return"}
        << QStringList {"21:30, вкл.", "02:30, вкл.", "07:30, вкл.", "12:30, вкл."};
}

// Filled by keys alone, past midnight too: the box's first calls take the
// times in call order and go on; the others go off, keeping their times.
void TestScheduleEditing::fill_a_day_by_keys()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, cells);
    start(settings(2, 4));
    QVERIFY(open());
    QCOMPARE(table()->currentIndex().row(), 0);
    // Box 1 has slots 0 to 3, so all from index 4 on must come out as it went in.
    const QVector<unsigned int> others = u_time.mid(4);
    fill_a_day_by([&](DayDialog *dialog) {
        QVERIFY(dialog->findChild<QSpinBox *>("count")->hasFocus());
        press(keys);
    });
    // A day that was refused would have left the dialog open until the guard closed it; the cells
    // below show that the day was taken.
    QVERIFY(!QApplication::activeModalWidget());
    QStringList got;
    for (int c = 0; c < 4; ++c)
        got << cell(0, 2 + c);
    QCOMPARE(got, cells);
    QCOMPARE(u_time.mid(4), others);
    QCOMPARE(drug_name[0], QStringLiteral("Aspirin"));
}

void TestScheduleEditing::fill_a_day_refuses_a_day_that_does_not_fit_data()
{
    QTest::addColumn<QStringList>("keys"); // end in the field the reason is about
    QTest::addColumn<QString>("why");
    // Two doses at 08:00 would be one alarm, so this gets a reason of its own and not the one
    // about too short a gap.
    QTest::newRow("first is last")
        << QStringList {"Ctrl+A", "2", "Tab", "0800", "Tab", "Tab", "0800", "Return"}
        << "Первый и последний приём в одно время: для 2 раз в день нужно разное время.";
    // 23:58 to 00:01 is 3 minutes across midnight, less than the 5 that one gap needs.
    QTest::newRow("less than 5 minutes a gap")
        << QStringList {"Ctrl+A", "2", "Tab", "2358", "Tab", "Tab", "0001", "Return"}
        << "Последний приём должен быть позже первого, не меньше чем на 5 минут на каждый "
           "промежуток: для 2 раз — на 5 мин.";
    // Three doses 12 hours apart span 24 hours, so the third would ring at the same time of day as
    // the first. The limit is therefore less than 24 hours, which leaves room for two.
    QTest::newRow("every 12 hours, three: past a day")
        << QStringList {"Ctrl+A", "3", "Tab", "Tab", "Tab", "Down", "Tab", "Ctrl+A", "12", "Return"}
        << "С промежутком в 12 ч в сутки помещается не больше 2 раз: последний приём должен "
           "быть меньше чем через 24 ч после первого.";
}

// A refused day keeps the dialog open and says why, whole, to the eye and
// as the field's description to a screen reader; changing that field takes
// the reason away. Nothing is filled, not even in part.
void TestScheduleEditing::fill_a_day_refuses_a_day_that_does_not_fit()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, why);
    start(settings(2, 3));
    QVERIFY(open());
    const State before = State::now();
    const QStringList cells = {cell(0, 2), cell(0, 3), cell(0, 4)};
    // What is seen inside the dialog is stored and checked after it has closed. A failed check
    // within the lambda would leave only the lambda.
    bool stayed = false, shown = false, gone = false;
    QString said, described, after;
    fill_a_day_by([&](DayDialog *dialog) {
        press(keys);
        auto *problem = dialog->findChild<QLabel *>("problem");
        stayed = dialog->isVisible();
        shown = problem->isVisibleTo(dialog);
        said = problem->text();
        QVERIFY(QApplication::focusWidget());
        // The focus is on the field at fault, which is how a screen reader user finds both the
        // reason and the place to change.
        described = QApplication::focusWidget()->accessibleDescription();
        // Steps the value of that field. This is the change that has to clear the label and the
        // description alike.
        press({"Up"});
        gone = problem->isHidden();
        after = QApplication::focusWidget()->accessibleDescription();
        // Closes the dialog without filling anything, so the state compared below must be the one
        // from before it opened.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QVERIFY(stayed);
    QVERIFY(shown);
    QCOMPARE(said, why);
    QCOMPARE(described, why);
    QVERIFY(gone);
    QCOMPARE(after, QString());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(State::now() == before);
    QCOMPARE((QStringList {cell(0, 2), cell(0, 3), cell(0, 4)}), cells);
}

void TestScheduleEditing::copy_a_box_to_all_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("typed"); // into call 1 of box 1, the edit left open
    QTest::newRow("yes") << "Да" << QString();
    QTest::newRow("no") << "Нет" << QString();
    QTest::newRow("an open edit is taken first") << "Да"
                                                 << "930";
    QTest::newRow("a refused edit stops it") << "Да"
                                             << "25:99";
}

void TestScheduleEditing::copy_a_box_to_all()
{
    QFETCH(QString, answer);
    QFETCH(QString, typed);
    start(settings(3, 2));
    QVERIFY(open());
    key(Qt::Key_Down);
    key(Qt::Key_Left);
    // Gives box 2 a name of its own, so that the copy can be shown to leave names alone.
    type("Ромашка");
    key(Qt::Key_Return);
    key(Qt::Key_Up);
    const State before = State::now();
    if (!typed.isEmpty()) {
        key(Qt::Key_Right);
        type(typed);
        // The entry is left open on purpose: the shortcut has to deal with it before it can copy
        // the row.
        QVERIFY(cell_editor());
    }
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click(answer));
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    if (typed == "25:99") {
        // Nothing asked and nothing copied; the edit waits to be put right.
        QVERIFY(answerer.boxes.isEmpty());
        QVERIFY(cell_editor());
        QVERIFY2(status().contains(QStringLiteral("не время суток")), qPrintable(status()));
        QVERIFY(State::now() == before);
        key(Qt::Key_Escape);
        return;
    }
    QCOMPARE(answerer.boxes.size(), 1);
    // The source is box 1, the row the cursor went back to, and the question says so before
    // anything is overwritten.
    QVERIFY(answerer.boxes[0].text.startsWith(QStringLiteral("Время и вкл./выкл. ячейки 1")));
    if (answer == "Нет") {
        QVERIFY(State::now() == before);
        return;
    }
    for (int b = 1; b < 3; ++b) {
        for (int c = 0; c < 2; ++c) {
            // Time, switch and the mark that a time was set go together. Copying the time without
            // the mark would leave the cell reading as not set.
            QCOMPARE(u_time[b * 2 + c], u_time[c]);
            QCOMPARE(is_used[b * 2 + c], is_used[c]);
            QCOMPARE(time_set[b * 2 + c], time_set[c]);
            QCOMPARE(cell(b, 2 + c), cell(0, 2 + c));
        }
    }
    QCOMPARE(drug_name, before.names);
    // Slot 4 is call 1 of box 3. With 930 typed it must hold 09:30, which shows that the open
    // entry was taken before the copy and not after it.
    if (typed.isEmpty())
        QCOMPARE(u_time.mid(0, 2), before.times.mid(0, 2));
    else
        QCOMPARE(time_of(u_time[4]), QTime(9, 30));
}

void TestScheduleEditing::ctrl_s_saves_without_the_device_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("schedule window, Ctrl+S") << "schedule";
    QTest::newRow("schedule window, button") << "button";
    QTest::newRow("schedule window, while typing") << "typing";
    QTest::newRow("main window, schedule open") << "main, open";
    QTest::newRow("main window alone") << "main";
}

void TestScheduleEditing::ctrl_s_saves_without_the_device()
{
    QFETCH(QString, where);
    // A name being typed in the main window goes in as well.
    auto *name = child<QLineEdit>(w.data(), "lineEdit1");
    name->setFocus();
    name->selectAll();
    // Neither Enter nor Tab follows, so the name is still being typed when the window changes or
    // the save comes.
    type("Typed");
    if (where != "main") {
        QVERIFY(open());
        key(Qt::Key_Right);
        type("1815");
        // In this one case the time stays in its editor, and the save has to take it first. The
        // checks on call 2 below are the same for all cases with the table open.
        if (where != "typing")
            key(Qt::Key_Return);
    }
    if (where.startsWith("main"))
        QVERIFY(show_active(w.data()));
    // No answer is given to it: it is there to record a box, should one come up.
    BoxAnswerer answerer;
    if (where == "button")
        QTest::mouseClick(overview->findChild<QPushButton *>("save"), Qt::LeftButton);
    else
        key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answerer.boxes.size(), 0); // no box, no device
    QVERIFY(fake_hid::reports().empty());
    const QByteArray file = read_settings();
    QVERIFY2(file.contains("name1=Typed"), file.constData());
    // The line break at the end makes the match cover the whole number and not just its first
    // digits.
    QVERIFY(file.contains("time1=" + QByteArray::number(u_time[0]) + "\n"));
    QVERIFY(file.contains("use1=1\n"));
    const QString saved = QStringLiteral("Сохранено в settings.cfg, ");
    if (where == "main") {
        // With the schedule window closed there is no status line to write to, so the message
        // comes as a tooltip.
        QVERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().startsWith(saved));
        // Call 2 is edited in the schedule window alone, so the checks that follow do not apply
        // here.
        return;
    }
    QVERIFY2(status().startsWith(saved), qPrintable(status()));
    QCOMPARE(time_of(u_time[1]), QTime(18, 15));
    QVERIFY(file.contains("time2=" + QByteArray::number(u_time[1]) + "\n"));
    QVERIFY(file.contains("use2=1\n"));
}

void TestScheduleEditing::failed_save_says_so_and_keeps_everything()
{
    QVERIFY(open());
    key(Qt::Key_Right);
    type("6");
    key(Qt::Key_Return);
    const State before = State::now();
    QVERIFY(QFile::remove("settings.cfg"));
    QVERIFY(QDir().mkdir("settings.cfg")); // cannot be replaced by a file, even as root
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok"));
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answerer.boxes.size(), 1);
    QVERIFY(answerer.boxes[0].text.startsWith(QStringLiteral("Ошибка записи настроек\n")));
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
    // The earlier status text must not claim a save that did not happen.
    QVERIFY(!status().startsWith(QStringLiteral("Сохранено")));
    // The entry of 06:00 is still in memory and on the table, so the user can mend the cause and
    // save again.
    QVERIFY(State::now() == before);
    QCOMPARE(cell(0, 3), QStringLiteral("06:00, вкл."));
    QVERIFY(QFileInfo("settings.cfg").isDir());
}

void TestScheduleEditing::verify_waits_for_connect()
{
    QVERIFY(open());
    auto *verify = overview->findChild<QPushButton *>("verify");
    QVERIFY(!verify->isEnabled());
    // Connecting while the window is already open has to reach its button; opening the window
    // again is not needed.
    connect_device();
    QVERIFY(verify->isEnabled());
}

void TestScheduleEditing::differences_list_at_most_20_data()
{
    QTest::addColumn<int>("differing");
    QTest::addColumn<QString>("more"); // the last line, when not a slot
    // 20 is the limit, so these rows stand just below, on and just above it. Only the last has
    // anything left over to count.
    QTest::newRow("19") << 19 << QString();
    QTest::newRow("20") << 20 << QString();
    QTest::newRow("21") << 21 << QStringLiteral("…и ещё 1.");
}

void TestScheduleEditing::differences_list_at_most_20()
{
    QFETCH(int, differing);
    QFETCH(QString, more);
    // 7 boxes of 3 calls, all off: every slot the device has on differs.
    start("[General]\nNUM_BOX=7\nNUM_BOX_CALL=3\n");
    // Comes before the words are scripted, because connect_device() resets the fake at its end.
    connect_device();
    // One word per slot. A time means the device would ring, which differs from a window with all
    // calls off; 0 means off and matches. The minute equals the slot index, so a line can be
    // traced to its slot.
    for (int i = 0; i < 21; ++i)
        fake_hid::script().words.push_back(i < differing ? tomorrow_at(6, i) : 0u);
    QVERIFY(open());
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(overview->findChild<QPushButton *>("verify"), Qt::LeftButton);
    QCOMPARE(answerer.boxes.size(), 1);
    QStringList lines = answerer.boxes[0].text.split('\n');
    QCOMPARE(lines.takeFirst(), QStringLiteral("Расписание в устройстве отличается от окна:"));
    // Taken off the end first, so that what is left are the lines about slots and can be counted.
    if (!more.isEmpty())
        QCOMPARE(lines.takeLast(), more);
    QCOMPARE(lines.size(), qMin(differing, 20));
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(QStringLiteral("Ячейка ")), qPrintable(line));
    // The differing slots come first, so the last line shown is slot size - 1. With 20 lines that
    // is slot 19: box 7, call 2, at 06:19.
    QCOMPARE(lines.last(),
             QStringLiteral("Ячейка %1, сигнал %2: в окне выкл., в устройстве 06:%3")
                 .arg((lines.size() - 1) / 3 + 1)
                 .arg((lines.size() - 1) % 3 + 1)
                 .arg(lines.size() - 1, 2, 10, QLatin1Char('0')));
}

void TestScheduleEditing::boxes_without_calls_take_names_only()
{
    // With no calls the pill columns follow straight after the name, so three Tabs lead from one
    // name to the next.
    start("[General]\nNUM_BOX=2\nNUM_BOX_CALL=0\n");
    QVERIFY(open());
    key(Qt::Key_Tab); // no slot selected: to the first name
    QCOMPARE(table()->currentIndex().column(), 1);
    type("Йод");
    key(Qt::Key_Tab); // its pills left
    key(Qt::Key_Tab); // its pills per call
    key(Qt::Key_Tab);
    QCOMPARE(table()->currentIndex().row(), 1); // the next box's name
    key(Qt::Key_Delete);
    // There is no call to fill, so no dialog may come up. One that did would hold the test inside
    // this key press.
    key(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!QApplication::activeModalWidget());
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Да"));
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(drug_name, QVector<QString>({QStringLiteral("Йод"), QString()}));
    // u_time carries one entry more than there are slots, so its size is 1 and not 0 even here.
    // Code that walks the slots must not take the size for their number.
    QCOMPARE(u_time.size(), 1); // the clock entry only
    // Escape has to reach the schedule window, and the question had taken the activation from it.
    QVERIFY(show_active(overview)); // back from the question
    key(Qt::Key_Escape);
    QVERIFY(!overview->isVisible());
}

void TestScheduleEditing::a_change_redraws_its_cells_once_data()
{
    // Where the change is made, and the cells it redraws as
    // "row,column-row,column", one signal each.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("redrawn");
    QTest::newRow("time typed") << "time typed" << QStringList {"0,2-0,2"};
    QTest::newRow("name typed") << "name typed" << QStringList {"1,1-1,1"};
    // This name is shown in the main window's field as well. Setting that field must not come back
    // to the table as a second change.
    QTest::newRow("name typed, box shown in main")
        << "name typed, box shown in main" << QStringList {"0,1-0,1"};
    QTest::newRow("space") << "space" << QStringList {"0,3-0,3"};
    QTest::newRow("filled day") << "filled day" << QStringList {"0,2-0,3"};
    // One rectangle covers all rows, the copied one included, rather than one signal for each box.
    QTest::newRow("copied to all") << "copied to all" << QStringList {"0,2-1,3"};
    QTest::newRow("main: time stepped") << "main: time stepped" << QStringList {"0,2-0,2"};
    QTest::newRow("main: switch clicked") << "main: switch clicked" << QStringList {"0,2-0,2"};
    QTest::newRow("main: name key") << "main: name key" << QStringList {"0,1-0,1"};
    QTest::newRow("main: window hidden") << "main: window hidden" << QStringList {};
}

// The table redraws what a change touched, and only once, wherever it was
// made; a hidden window follows nothing.
void TestScheduleEditing::a_change_redraws_its_cells_once()
{
    QFETCH(QString, change);
    QFETCH(QStringList, redrawn);
    QVERIFY(open());
    // Attached after the window is open, so that the signals of its first filling are not counted.
    QSignalSpy spy(table()->model(), &QAbstractItemModel::dataChanged);
    BoxAnswerer answerer;
    // Kept ready for all cases, though copying to all boxes is the one that asks.
    answerer.then(BoxAnswerer::click("Да"));
    if (change == "time typed") {
        type("930");
        key(Qt::Key_Return);
    } else if (change.startsWith("name typed")) {
        // The main window starts on box 1, so row 0 is the box it shows and row 1 is one it does
        // not.
        table()->setCurrentIndex(at(change.endsWith("main") ? 0 : 1, 1));
        type("Омепразол");
        key(Qt::Key_Return);
    } else if (change == "space") {
        table()->setCurrentIndex(at(0, 3));
        key(Qt::Key_Space);
    } else if (change == "filled day") {
        fill_a_day_by(
            [](DayDialog *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    } else if (change == "copied to all") {
        key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(answerer.boxes.size(), 1);
    } else {
        // Escape hides the schedule window and does not destroy it, so the model and the spy on it
        // stay alive.
        if (change.endsWith("hidden"))
            key(Qt::Key_Escape);
        QVERIFY(show_active(w.data()));
        if (change.contains("time") || change.endsWith("hidden")) {
            auto *time = child<QTimeEdit>(w.data(), "timeEdit1");
            time->setFocus();
            // A section stops at its end rather than go round.
            const QTime shown = time->time();
            key(shown.hour() == 23 || shown.minute() == 59 ? Qt::Key_Down : Qt::Key_Up);
        } else if (change.contains("switch")) {
            click_checkbox(child<QCheckBox>(w.data(), "checkBox1"));
        } else {
            child<QLineEdit>(w.data(), "lineEdit1")->setFocus();
            // One character without Enter: the main window passes a name on with each key, not at
            // the end of the edit.
            type("x");
        }
    }
    QStringList seen;
    for (const QList<QVariant> &signal : spy) {
        // The two arguments are the top left and bottom right cells of the changed range.
        const auto from = signal[0].toModelIndex(), to = signal[1].toModelIndex();
        seen << QStringLiteral("%1,%2-%3,%4")
                    .arg(from.row())
                    .arg(from.column())
                    .arg(to.row())
                    .arg(to.column());
    }
    QCOMPARE(seen, redrawn);
    if (change.endsWith("hidden")) {
        // Shown again, the table reads the state afresh.
        const quint32 stepped = u_time[0];
        QVERIFY(open());
        // The edit made while the window was hidden sent no signal, so opening it again has to
        // bring the new time in.
        QCOMPARE(cell(0, 2), time_of(stepped).toString("HH:mm") + QStringLiteral(", вкл."));
    }
}

// The columns after box 1's two calls.
constexpr int LEFT = 4, DOSE = 5, UNTIL = 6;

// The year is fixed and the time is local, as the tests reason in days and hours of the zone they
// run in.
static QDateTime local(int month, int day, int hh, int mm = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hh, mm), Qt::LocalTime);
}

void TestScheduleEditing::stock_entries_refused_with_a_reason_data()
{
    // Needed for the refused doses: without a count any dose would be refused for that reason
    // first, and the range would not be tested.
    QTest::addColumn<QString>("count"); // typed first, empty for none
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("why");
    const QString pills = QStringLiteral("«%1» — не число таблеток. Введите целое число от 0 до "
                                         "100000 (пусто — не считать); Esc — оставить как было.");
    const QString dose = QStringLiteral("«%1» — не число таблеток на приём. Введите целое число "
                                        "от 1 до 100; Esc — оставить как было.");
    // Below the range, above it, and three that are no plain whole number. 1e3 would be 1000 to a
    // parser of real numbers and must still be refused.
    for (const char *typed : {"abc", "-1", "100001", "2.5", "1e3"})
        QTest::newRow(qPrintable(QStringLiteral("pills %1").arg(typed)))
            << QString() << LEFT << typed << pills.arg(typed);
    for (const char *typed : {"0", "101", "x"})
        QTest::newRow(qPrintable(QStringLiteral("dose %1").arg(typed)))
            << "30" << DOSE << typed << dose.arg(typed);
    // 2 is a good dose in itself. It is refused because box 1 has no count for it to go with.
    QTest::newRow("dose before a count")
        << QString() << DOSE << "2"
        << QStringLiteral("Ячейка 1: сначала введите, сколько таблеток осталось.");
}

// The entry stays open with the reason on the status line; nothing changes.
void TestScheduleEditing::stock_entries_refused_with_a_reason()
{
    QFETCH(QString, count);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, why);
    set_clock([t = local(1, 1, 12)] { return t; });
    QVERIFY(open());
    if (!count.isEmpty()) {
        table()->setCurrentIndex(at(0, LEFT));
        type(count);
        key(Qt::Key_Return);
    }
    // Taken after the count went in, so it is the refused entry alone that must leave the stock as
    // it is.
    const BoxStock before = box_stock[0];
    table()->setCurrentIndex(at(0, column));
    type(typed);
    key(Qt::Key_Return);
    QVERIFY(cell_editor());
    QCOMPARE(status(), why);
    key(Qt::Key_Escape);
    QVERIFY(box_stock[0] == before);
    // The cell shows the count typed first, or stays empty when the row gave none.
    QCOMPARE(cell(0, LEFT), count);
}

// Box 1's call at 08:30 is on: 10 pills, 2 a call, last 5 days.
void TestScheduleEditing::stock_by_keys_counts_down_refills_and_undoes()
{
    set_clock([t = local(3, 27, 12)] { return t; });
    QVERIFY(open());
    table()->setCurrentIndex(at(0, NAME_COLUMN));
    // From the name: call 1, call 2, then the pills left.
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Tab); // past the calls, to the pills left
    QCOMPARE(table()->currentIndex(), at(0, LEFT));
    type("10");
    key(Qt::Key_Tab);
    type("2");
    key(Qt::Key_Return);
    QCOMPARE(cell(0, LEFT), QStringLiteral("10"));
    QCOMPARE(cell(0, DOSE), QStringLiteral("2"));
    // Five doses from 28 March on: 28, 29, 30 and 31 March and 1 April. The call of the 27th had
    // passed when the pills were counted at noon.
    QCOMPARE(cell(0, UNTIL), QStringLiteral("01.04.2027, 08:30"));
    QCOMPARE(cell(1, LEFT), QString()); // box 2 keeps no count
    // Across the change to summer time in Berlin: one dose a day.
    set_clock([t = local(3, 29, 12)] { return t; });
    // Two doses of 2 have gone by, on the 28th and the 29th. No edit was made in between: the cell
    // works out what is left from the count and the clock when it is read.
    QCOMPARE(cell(0, LEFT), QStringLiteral("6"));

    QString asked;
    // Queued before the action is triggered, because the input dialog is modal and trigger() does
    // not return until it closes.
    QTimer::singleShot(0, [&asked] {
        auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(input);
        asked = input->labelText();
        input->setIntValue(5);
        input->accept();
    });
    for (QAction *action : table()->actions())
        if (action->text() == QStringLiteral("Пополнить запас…"))
            action->trigger();
    QCOMPARE(asked, QStringLiteral("Сколько таблеток добавить в ячейку 1? Сейчас в ней 6."));
    QCOMPARE(cell(0, LEFT), QStringLiteral("11"));
    // 11 pills make five doses of 2 from 30 March to 3 April. The odd pill left is no dose and
    // adds no day.
    QCOMPARE(cell(0, UNTIL), QStringLiteral("03.04.2027, 08:30"));
    QCOMPARE(status(), QStringLiteral("В ячейку 1 добавлено таблеток: 5."));

    // The dialog took the activation. Both calls are needed for Ctrl+Z to arrive at the table and
    // not somewhere else.
    QVERIFY(show_active(overview));
    table()->setFocus();
    QAction *undo = w->findChild<QAction *>("undo_action");
    QVERIFY(undo);
    QCOMPARE(undo->text(), QStringLiteral("Отменить «пополнение запаса»"));
    key(Qt::Key_Z, Qt::ControlModifier);
    // The refill alone is undone: back to 6, which is what is left on this day, and not to the 10
    // first typed.
    QCOMPARE(cell(0, LEFT), QStringLiteral("6"));
    QCOMPARE(undo->text(), QStringLiteral("Отменить «ввод таблеток на приём»"));
    key(Qt::Key_Z, Qt::ControlModifier);
    // With its entry undone the dose falls back to 1, which is what a count starts with.
    QCOMPARE(cell(0, DOSE), QStringLiteral("1"));
    QCOMPARE(undo->text(), QStringLiteral("Отменить «ввод запаса»"));
    // Two steps were undone, the dose and the refill, and two redos bring both back in their
    // order.
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cell(0, LEFT), QStringLiteral("11"));

    key(Qt::Key_S, Qt::ControlModifier);
    QSettings file("settings.cfg", QSettings::IniFormat);
    QCOMPARE(file.value("stock/pills1").toString(), QStringLiteral("11"));
    // The refill counted the box afresh, so the stamp is its own moment on 29 March and goes with
    // 11 pills, not with the 10 of two days before.
    QCOMPARE(file.value("stock/counted1").toLongLong(), local(3, 29, 12).toSecsSinceEpoch());
    QCOMPARE(file.value("stock/dose1").toString(), QStringLiteral("2"));
    // A box that keeps no count leaves no keys, not even a dose.
    QVERIFY(!file.contains("stock/pills2"));
    QVERIFY(!file.contains("stock/dose2"));

    // An empty count stops it, and the next save drops its keys.
    table()->setCurrentIndex(at(0, LEFT));
    // Opens the editor with a blank in it, and the Backspace that follows leaves it empty. That
    // gives an empty entry, which is how a count is ended.
    type(" ");
    QVERIFY(cell_editor());
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    QCOMPARE(cell(0, UNTIL), QString());
    key(Qt::Key_S, Qt::ControlModifier);
    // The file was rewritten by the program since it was read here, so the keys have to be loaded
    // again.
    file.sync();
    QVERIFY(!file.contains("stock/pills1"));
    QVERIFY(!file.contains("stock/counted1"));
}

void TestScheduleEditing::a_changed_call_counts_from_the_save_on_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed"); // a time, or "Delete" or "Space"
    QTest::addColumn<QDateTime>("saved");
    QTest::addColumn<QDateTime>("later");
    QTest::addColumn<QString>("left");
    // Counted 10 at noon on 27 March; the 08:30 call took one on the 28th.
    QTest::newRow("switched off") << 2 << "Delete" << local(3, 28, 12) << local(3, 30, 12) << "9";
    // Then 20:00 and 08:30 as well: three in all.
    QTest::newRow("another switched on")
        << 3 << "Space" << local(3, 28, 12) << local(3, 29, 12) << "7";
    // Taken at 08:30, moved to 10:00 and taken again.
    QTest::newRow("moved later") << 2 << "10" << local(3, 28, 9) << local(3, 28, 11) << "8";
}

// Past doses count by the calls they were taken by, those to come by the
// calls saved since.
void TestScheduleEditing::a_changed_call_counts_from_the_save_on()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QDateTime, saved);
    QFETCH(QDateTime, later);
    QFETCH(QString, left);
    // Set before start(), so that the window loads the stock, takes the edit and saves at this one
    // moment.
    set_clock([t = saved] { return t; });
    start(settings(2, 2) + "[stock]\npills1=10\ncounted1="
          + QByteArray::number(local(3, 27, 12).toSecsSinceEpoch()) + "\n");
    QVERIFY(open());
    table()->setCurrentIndex(at(0, column));
    if (typed == "Delete" || typed == "Space") {
        key(typed == "Delete" ? Qt::Key_Delete : Qt::Key_Space);
    } else {
        type(typed);
        key(Qt::Key_Return);
    }
    key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(status().startsWith(QStringLiteral("Сохранено в settings.cfg, ")),
             qPrintable(status()));
    QSettings file("settings.cfg", QSettings::IniFormat);
    // The file had the 27th. Saving a changed call brings the count up to the present, so that
    // older doses are not worked out again with the new calls.
    QCOMPARE(file.value("stock/counted1").toLongLong(), saved.toSecsSinceEpoch());
    // Counting afresh is no step of the user's.
    QAction *undo = w->findChild<QAction *>("undo_action");
    QVERIFY(undo);
    QVERIFY2(!undo->text().contains(QStringLiteral("запас")), qPrintable(undo->text()));
    // Only the clock moves from here on. The difference to the number at the save is what the new
    // calls have taken.
    set_clock([t = later] { return t; });
    QCOMPARE(cell(0, LEFT), left);
}

// A value that cannot be read is told, keeps its text through saves, and
// goes only when the user sets it again.
void TestScheduleEditing::unreadable_stock_in_the_file_is_kept()
{
    set_clock([t = local(1, 1, 12)] { return t; });
    // A day after the fixed clock, so the count of box 2 lies in the future and cannot be counted
    // down from.
    const QByteArray future = QByteArray::number(local(1, 2, 12).toSecsSinceEpoch());
    // Each box has one bad key and one good one. The good one must not be used by itself, and both
    // have to survive a save.
    start(settings(2, 2) + "[stock]\ncounted1=1767000000\npills1=abc\ncounted2=" + future
          + "\npills2=5\nwarn_days=x\n");
    QVERIFY(open());
    const QString warnings = overview->findChild<QLabel *>("warnings")->text();
    for (const QString &part :
         {QStringLiteral("Ячейка 1: в settings.cfg stock/pills1 = «abc» — не целое число от 0 до "
                         "100000. Запас ячейки не считается, а значение в файле остаётся, пока "
                         "вы не введёте его заново."),
          QStringLiteral("Ячейка 2: в settings.cfg stock/counted2 = «%1» — время подсчёта ещё "
                         "не наступило.")
              .arg(QString::fromLatin1(future)),
          QStringLiteral("settings.cfg: stock/warn_days = «x» — не целое число от 0 до 3650; "
                         "предупреждаю за 7 дней.")})
        QVERIFY2(warnings.contains(part), qPrintable(warnings));
    // Box 2 has a readable number of pills, yet its cell is empty too: without a usable time of
    // counting the number says nothing about today.
    QCOMPARE(cell(0, LEFT), QString());
    QCOMPARE(cell(1, LEFT), QString());

    // Another edit saved: the file keeps the three as they were.
    table()->setCurrentIndex(at(1, NAME_COLUMN));
    type("Йод");
    key(Qt::Key_Return);
    key(Qt::Key_S, Qt::ControlModifier);
    QByteArray text = read_settings();
    for (const QByteArray &line :
         {QByteArray("pills1=abc\n"), QByteArray("counted1=1767000000\n"),
          "counted2=" + future + "\n", QByteArray("pills2=5\n"), QByteArray("warn_days=x\n")})
        QVERIFY2(text.contains(line), text.constData());

    // Box 1 set again: both its keys are the user's now.
    table()->setCurrentIndex(at(0, LEFT));
    type("7");
    key(Qt::Key_Return);
    QCOMPARE(cell(0, LEFT), QStringLiteral("7"));
    key(Qt::Key_S, Qt::ControlModifier);
    text = read_settings();
    QVERIFY2(text.contains("pills1=7\n"), text.constData());
    // Typing the pills also replaces the old stamp with the present moment, though that stamp
    // could be read.
    QVERIFY2(text.contains("counted1=" + QByteArray::number(local(1, 1, 12).toSecsSinceEpoch())),
             text.constData());
    // Setting box 1 again frees box 1 alone. The text kept for box 2 stays in the file.
    QVERIFY2(text.contains("counted2=" + future + "\n"), text.constData());
    QVERIFY(!overview->findChild<QLabel *>("warnings")->text().contains("stock/pills1"));
}

// Makes a QApplication, which widgets need. The two functions below it run as well, since the
// tests are found through the class and not by their place in the file.
QTEST_MAIN(TestScheduleEditing)
void TestScheduleEditing::entry_open_when_the_program_ends_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("confirmed"); // closed with Да, or the window just goes
    QTest::newRow("a call, closed with Да") << 2 << true;
    QTest::newRow("a name, closed with Да") << 1 << true;
    QTest::newRow("a call, the window gone") << 2 << false;
    QTest::newRow("a name, the window gone") << 1 << false;
}

// Closing asks first, and the question takes the focus from the entry,
// which is then taken and saved like any other. A window destroyed with
// the entry still open drops it, and touches nothing on its way out.
void TestScheduleEditing::entry_open_when_the_program_ends()
{
    QFETCH(int, column);
    QFETCH(bool, confirmed);
    QVERIFY(open());
    table()->setCurrentIndex(at(1, column));
    const State before = State::now();
    // Column 1 takes a name and column 2 a time, so each gets a text it would accept. A refused
    // one would test something else.
    type(column == 1 ? "Omeprazol" : "1330");
    QVERIFY(cell_editor());
    if (!confirmed) {
        overview = nullptr;
        w.reset();
        // The schedule state lives outside the windows, so it can still be read after they are
        // gone.
        QVERIFY(State::now() == before);
        return;
    }
    BoxAnswerer answerer;
    // The answers are used in order, one for each box that comes up.
    answerer.then(BoxAnswerer::click("Да")).then(BoxAnswerer::click("Ok"));
    QVERIFY(w->close());
    QSettings saved("settings.cfg", QSettings::IniFormat);
    if (column == 1) {
        QCOMPARE(saved.value("names/name2").toString(), QStringLiteral("Omeprazol"));
    } else {
        // Row 1, column 2 is box 2, call 1: slot 2, stored under number 3. Both the switch and the
        // time must be in the file.
        QCOMPARE(saved.value("used/use3").toString(), QStringLiteral("1"));
        QCOMPARE(time_of(saved.value("times/time3").toUInt()), QTime(13, 30));
    }
}

#include "tst_schedule_editing.moc"
