// Browsing and editing slots with the selectors, the time editor, the
// checkbox and the name field, as a user does it.

#include "alarm_time.h"
#include "fake_hid.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

// Drives a live Widget through its selectors, tick box, time editor and name field, then compares
// what the fields show with the state shared with it: idx, u_time, is_used and drug_name. With two
// boxes of two calls, the slot number is box index times 2 plus call index, so box 2, call 2 is
// slot 3. init() builds a new widget from a fresh settings file before a test runs and cleanup()
// destroys it afterwards. Tests that plant a value in the shared state do so before the selection
// or edit that makes the widget use it. Times are mostly given relative to the present, so the
// comparisons hold at whatever hour the tests run.
class TestEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selection_shows_the_slot_data();
    void selection_shows_the_slot();
    void selection_never_writes_flags_or_names();
    void checkbox_writes_the_flag();
    void time_edit_stores_the_next_dose_data();
    void time_edit_stores_the_next_dose();
    void names_belong_to_the_box_selected_when_editing_ends();
    void alarms_are_whole_minutes_data();
    void alarms_are_whole_minutes();
    void wheel_turns_only_the_focused_field_data();
    void wheel_turns_only_the_focused_field();
    void time_field_starts_at_the_hours_data();
    void time_field_starts_at_the_hours();

private:
    // The leading :: is needed: the member's own name hides the free function, and this overload
    // takes one argument only. The default type lets calls such as child("Btn_CLR") do without a
    // template argument.
    template<class T = QWidget> T *child(const char *name) { return ::child<T>(w.data(), name); }
    QScopedPointer<Widget> w;
};

void TestEditor::init()
{
    // The file has to exist before the widget is made, as the constructor reads it. There is no
    // [times] section, so the slots start without a stored time.
    write_settings("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n");
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
}

void TestEditor::cleanup()
{
    w.reset();
}

void TestEditor::selection_shows_the_slot_data()
{
    QTest::addColumn<qint64>("stored"); // from now; a huge value is absolute
    QTest::addColumn<qint64>("shown"); // from now, 0 = the current time
    QTest::newRow("ahead: itself") << qint64(3600) << qint64(3600);
    QTest::newRow("equal to now: tomorrow") << qint64(0) << qint64(86400);
    // One hour ago comes round again in 86400 - 3600 = 82800 seconds. The next row shows that
    // whole days missed do not add up: five days and a minute ago gives 86340 seconds, still
    // within one day.
    QTest::newRow("passed today: its next occurrence") << qint64(-3600) << qint64(86400 - 3600);
    QTest::newRow("days ago: its next occurrence") << qint64(-5 * 86400 - 60) << qint64(86400 - 60);
}

// Box 2, call 2 (slot 3) reached with the keyboard.
void TestEditor::selection_shows_the_slot()
{
    QFETCH(qint64, stored);
    QFETCH(qint64, shown);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Slot 3 is filled while slot 0 is selected, so the key presses below are what bring the value
    // on screen.
    u_time[3] = quint32(now + stored);
    QTest::keyClick(child<QComboBox>("comboBox"), Qt::Key_Down);
    QTest::keyClick(child<QComboBox>("comboBox_2"), Qt::Key_Down);
    QCOMPARE(idx, 3);
    // The clock may tick once between setting and looking.
    const qint64 on_screen = child<QTimeEdit>("timeEdit1")->dateTime().toSecsSinceEpoch();
    QVERIFY2(on_screen == now + shown || (stored == 0 && on_screen == now + 1 + 86400),
             qPrintable(QString::number(on_screen - now)));
    // Showing a slot also stores the time shown, so a time that has passed is moved forward in
    // u_time too and not just in the editor.
    QCOMPARE(qint64(u_time[3]), on_screen);
}

void TestEditor::selection_never_writes_flags_or_names()
{
    auto *box = child<QComboBox>("comboBox");
    auto *call = child<QComboBox>("comboBox_2");
    auto *check = child<QCheckBox>("checkBox1");
    auto *name = child<QLineEdit>("lineEdit1");
    // The selections below visit slots 1, 3, 2 and 0, and the tick has to change at each step. A
    // handler that wrote the old tick into the newly selected slot would spoil this pattern.
    is_used = {1, 0, 0, 1, 1};
    drug_name = {"A", "B"};
    u_time[0] = 0; // never set: shows the current time, and keeps its flag

    call->setCurrentIndex(1);
    QVERIFY(!check->isChecked());
    // drug_name was set behind the widget's back, so the field is still empty. Had the call
    // selector refreshed it, it would read "A".
    QCOMPARE(name->text(), QString()); // the call selector leaves the name alone
    box->setCurrentIndex(1);
    QVERIFY(check->isChecked());
    QCOMPARE(name->text(), QStringLiteral("B"));
    call->setCurrentIndex(0);
    QVERIFY(!check->isChecked());
    box->setCurrentIndex(0);
    QCOMPARE(name->text(), QStringLiteral("A"));
    QVERIFY(check->isChecked());
    // Integer division drops the seconds. The slot was filled a moment earlier, perhaps just
    // before the minute turned, so the minute before is accepted as well.
    const qint64 minute = QDateTime::currentSecsSinceEpoch() / 60 * 60;
    QVERIFY(u_time[0] == minute || u_time[0] == minute - 60); // the current minute

    QCOMPARE(is_used, QVector<unsigned char>({1, 0, 0, 1, 1}));
    QCOMPARE(drug_name, QVector<QString>({"A", "B"}));

    // Top bit set is a time after 2038, shown as itself.
    u_time[3] = 4000000000u;
    // 4000000000 is above 2147483647, the largest signed 32-bit value; read as signed it would be
    // negative and count as long past. Slot 3 was left earlier, so these two steps load it afresh.
    box->setCurrentIndex(1);
    call->setCurrentIndex(1);
    QCOMPARE(child<QTimeEdit>("timeEdit1")->dateTime().toSecsSinceEpoch(), qint64(4000000000));
    QCOMPARE(u_time[3], 4000000000u);
}

void TestEditor::checkbox_writes_the_flag()
{
    auto *check = child<QCheckBox>("checkBox1");
    child<QComboBox>("comboBox_2")->setCurrentIndex(1);
    click_checkbox(check);
    QCOMPARE(int(is_used[1]), 1);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(int(is_used[1]), 0);
    QTest::keyClick(check, Qt::Key_Space);
    // The whole vector is compared, so a toggle that reached an entry other than slot 1 would
    // show.
    QCOMPARE(is_used, QVector<unsigned char>({0, 1, 0, 0, 1}));
}

void TestEditor::time_edit_stores_the_next_dose_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("set"); // time of day of now + this
    QTest::addColumn<qint64>("expected");
    QTest::newRow("later today") << qint64(60) << qint64(3600) << qint64(3600);
    QTest::newRow("earlier in the day: tomorrow")
        << qint64(60) << qint64(-3600) << qint64(86400 - 3600);
    // The editor's date is tomorrow; tonight's dose must not be skipped.
    QTest::newRow("editor on tomorrow, later today")
        << qint64(86400 - 7200) << qint64(3600) << qint64(3600);
}

void TestEditor::time_edit_stores_the_next_dose()
{
    QFETCH(qint64, stored);
    QFETCH(qint64, set);
    QFETCH(qint64, expected);
    const QDateTime now = QDateTime::currentDateTime();
    // Say it is 15:00. In the last row the slot holds 13:00 tomorrow, and setting 16:00 must give
    // 16:00 today. In the row before, setting 14:00 must give 14:00 tomorrow, 23 hours ahead.
    u_time[1] = quint32(now.toSecsSinceEpoch() + stored);
    child<QComboBox>("comboBox_2")->setCurrentIndex(1);
    auto *edit = child<QTimeEdit>("timeEdit1");
    edit->setTime(now.addSecs(set).time());
    // The time passed to the editor carries the present seconds, but the slot keeps whole minutes,
    // so the expected value is cut the same way.
    QCOMPARE(u_time[1], unix_seconds(whole_minute(now.addSecs(expected))));
    QCOMPARE(u_time[0], u_time[2]); // no other slot touched
}

void TestEditor::names_belong_to_the_box_selected_when_editing_ends()
{
    auto *name = child<QLineEdit>("lineEdit1");
    auto *box = child<QComboBox>("comboBox");
    name->setFocus();
    // keyClicks() passes characters on as Latin-1, which has no Cyrillic, hence the separate
    // helper here and plain keyClicks() for "Ibuprofen" below.
    type_text(name, QString::fromUtf8("Аспирин"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(drug_name[0], QString::fromUtf8("Аспирин"));

    // Clearing empties the field only; the name goes when editing ends.
    QTest::mouseClick(child("Btn_CLR"), Qt::LeftButton);
    QVERIFY(name->text().isEmpty());
    QVERIFY(name->hasFocus());
    QCOMPARE(drug_name[0], QString::fromUtf8("Аспирин"));
    box->setFocus(); // the user moves on to the box selector
    QVERIFY(box->hasFocus());
    QCOMPARE(drug_name[0], QString());
    // The empty name was stored for box 1 when the focus left the field, before this key changes
    // the box. Stored any later, it would land in box 2.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(drug_name, QVector<QString>({"", ""}));

    // Moving to the call selector stores for the same box, text unchanged.
    name->setFocus();
    QTest::keyClicks(name, "Ibuprofen");
    child<QComboBox>("comboBox_2")->setFocus();
    QCOMPARE(drug_name, QVector<QString>({"", "Ibuprofen"}));
    QCOMPARE(name->text(), QStringLiteral("Ibuprofen"));
}

// Passed through the data table as int, which QFETCH can read without registering the enum as a
// metatype.
enum TimeSource { Typed, NeverSet, StartUp, Device, File };

void TestEditor::alarms_are_whole_minutes_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<quint32>("seconds");
    QTest::newRow("typed into the editor") << int(Typed) << 0u;
    QTest::newRow("a slot never set, as shown") << int(NeverSet) << 0u;
    QTest::newRow("a slot not in the file, at start-up") << int(StartUp) << 0u;
    QTest::newRow("read from the device: as it is") << int(Device) << 17u;
    QTest::newRow("from the file: as it is") << int(File) << 17u;
}

// Slot 1 (box 1, call 2) each time.
void TestEditor::alarms_are_whole_minutes()
{
    QFETCH(int, source);
    QFETCH(quint32, seconds);
    // The start of the current minute plus two hours and 17 seconds, so the remainder by 60 is 17.
    // Two hours leave the time in the future even after the editor takes one hour off.
    const quint32 ahead = quint32(QDateTime::currentSecsSinceEpoch() / 60 * 60 + 7200 + 17);
    auto *call = child<QComboBox>("comboBox_2");
    switch (source) {
    case Typed: {
        u_time[1] = ahead; // shown with its seconds, as a device may give it
        call->setCurrentIndex(1);
        auto *edit = child<QTimeEdit>("timeEdit1");
        edit->setFocus();
        // The hour one up, or one down where up would stop at 23.
        const bool up = QDateTime::fromSecsSinceEpoch(ahead).time().hour() < 23;
        QTest::keyClick(edit, up ? Qt::Key_Up : Qt::Key_Down);
        const QTime shown = QDateTime::fromSecsSinceEpoch(ahead + (up ? 3600 : -3600)).time();
        // Only the time of day is compared. With 12:05:17 in the slot, Up must store 13:05:00: the
        // edit drops the seconds that the slot had.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(u_time[1]).time(),
                 QTime(shown.hour(), shown.minute()));
        break;
    }
    case NeverSet:
        u_time[1] = 0;
        call->setCurrentIndex(1);
        break;
    // Slot 1 has not been selected here, so the check below sees the value that start-up left.
    case StartUp:
        break;
    case Device: {
        connect_fake_device(w.get());
        // The words are in slot order, so the second one goes to slot 1.
        fake_hid::script().words = {0, ahead, 0, 0};
        QCOMPARE(press(w.get(), "Btn_ReadAll").text, QStringLiteral("Данные получены"));
        QCOMPARE(u_time[1], ahead);
        break;
    }
    case File:
        // The old widget goes before the file is replaced, and its child pointers go with it,
        // which is why call is looked up again. Keys count from 1: time2 is slot 1.
        w.reset();
        write_settings(QString("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n[times]\ntime2=%1\n")
                           .arg(ahead)
                           .toLatin1());
        w.reset(new Widget);
        call = child<QComboBox>("comboBox_2");
        call->setCurrentIndex(1);
        QCOMPARE(u_time[1], ahead);
        break;
    }
    QCOMPARE(u_time[1] % 60, seconds);
}

void TestEditor::wheel_turns_only_the_focused_field_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("after"); // what the field shows then
    QTest::addColumn<int>("slot"); // idx then
    // Three notches are more than a two-item selector needs, so it stops at "2"; the hours go from
    // 07 to 10. Moving the box gives idx 2, moving the call gives idx 1.
    for (const bool focused : {false, true}) {
        const char *how = focused ? "focused" : "unfocused";
        // Towards the user is the next item, away from the user a later time.
        QTest::addRow("box, %s", how)
            << "comboBox" << focused << -3 << (focused ? "2" : "1") << (focused ? 2 : 0);
        QTest::addRow("call, %s", how)
            << "comboBox_2" << focused << -3 << (focused ? "2" : "1") << (focused ? 1 : 0);
        QTest::addRow("time, %s", how)
            << "timeEdit1" << focused << 3 << (focused ? "10:15" : "07:15") << 0;
    }
}

// The name field has the focus and the pointer crosses the other fields.
void TestEditor::wheel_turns_only_the_focused_field()
{
    QFETCH(QString, field);
    QFETCH(bool, focused);
    QFETCH(int, notches);
    QFETCH(QString, after);
    QFETCH(int, slot);
    auto *edit = child<QTimeEdit>("timeEdit1");
    edit->setTime(QTime(7, 15));
    auto *name = child<QLineEdit>("lineEdit1");
    name->setFocus();
    QVERIFY(name->hasFocus());
    QWidget *target = child(qPrintable(field));
    // As Tab leaves it: the time at its hours.
    if (focused)
        target->setFocus(Qt::TabFocusReason);
    // Taken after setTime(), which itself writes slot 0; an earlier copy would differ without any
    // wheel turn.
    const QVector<unsigned int> times = u_time;

    turn_wheel(w.get(), target->geometry().center(), notches);
    QCOMPARE(target->property(field == "timeEdit1" ? "text" : "currentText").toString(), after);
    QCOMPARE(idx, slot);
    // Combo boxes and time editors accept focus from the wheel by default, so a turn over an
    // unfocused one could otherwise take the focus from the name field.
    QCOMPARE(QApplication::focusWidget(), focused ? target : name);
    if (!focused) {
        QCOMPARE(u_time, times);
    } else if (field == "timeEdit1") {
        QCOMPARE(QDateTime::fromSecsSinceEpoch(u_time[0]).time(), QTime(10, 15));
    }
}

enum FocusBy { Tab, ShiftTab, ClickHours, ClickMinutes };

void TestEditor::time_field_starts_at_the_hours_data()
{
    QTest::addColumn<int>("by");
    QTest::addColumn<int>("section");
    QTest::newRow("Tab from Connect") << int(Tab) << int(QDateTimeEdit::HourSection);
    QTest::newRow("Shift+Tab from the checkbox")
        << int(ShiftTab) << int(QDateTimeEdit::HourSection);
    QTest::newRow("a click into the hours") << int(ClickHours) << int(QDateTimeEdit::HourSection);
    QTest::newRow("a click into the minutes")
        << int(ClickMinutes) << int(QDateTimeEdit::MinuteSection);
}

// The x in the time field's text where a click puts the cursor at `cursor`.
static int x_for_cursor(QLineEdit *text, int cursor)
{
    for (int x = 0; x < text->width(); ++x)
        if (text->cursorPositionAt(QPoint(x, text->height() / 2)) == cursor)
            return x;
    qFatal("no x for cursor position %d", cursor);
}

void TestEditor::time_field_starts_at_the_hours()
{
    QFETCH(int, by);
    QFETCH(int, section);
    auto *edit = child<QTimeEdit>("timeEdit1");
    edit->setTime(QTime(7, 15));
    // Left at the minutes the last time, then the focus went on.
    edit->setFocus();
    // Without this the hours could be current simply because they are the default section, and the
    // Tab rows would prove nothing.
    edit->setCurrentSection(QDateTimeEdit::MinuteSection);
    child("lineEdit1")->setFocus();
    auto *text = edit->findChild<QLineEdit *>();
    QVERIFY(text);

    switch (by) {
    case Tab:
        child("ConnectButton")->setFocus();
        QTest::keyClick(child("ConnectButton"), Qt::Key_Tab);
        break;
    case ShiftTab:
        child("checkBox1")->setFocus();
        QTest::keyClick(child("checkBox1"), Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case ClickHours:
    case ClickMinutes: {
        // In "07:15" cursor position 1 lies between the hour digits and 4 between the minute
        // digits, so neither click falls on the edge of a section.
        const int x = x_for_cursor(text, by == ClickHours ? 1 : 4);
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
        break;
    }
    }
    QVERIFY(edit->hasFocus());
    QCOMPARE(int(edit->currentSection()), section);
    if (section != QDateTimeEdit::HourSection)
        return;
    QCOMPARE(text->selectedText(), QStringLiteral("07"));
    // With "07" selected, "08" replaces the hours and the editor moves on to the minutes by
    // itself, where "00" goes.
    QTest::keyClicks(edit, "0800");
    QCOMPARE(edit->text(), QStringLiteral("08:00"));
    QCOMPARE(QDateTime::fromSecsSinceEpoch(u_time[0]).time(), QTime(8, 0));
}

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
