// The schedule as the window builds it at start-up.

#include "alarm_time.h"
#include "message_box.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

class TestConstruction : public QObject
{
    Q_OBJECT

private slots:
    void four_by_three();
    void counts_data();
    void counts();
    void empty_selectors_guard_every_handler_data();
    void empty_selectors_guard_every_handler();
    void stored_schedule_comes_back();
    void boxes_without_calls_keep_their_names();
    void stored_slot_is_read_from_its_text_data();
    void stored_slot_is_read_from_its_text();

private:
    static QStringList items(QComboBox *box);
};

// A slot not yet set starts at the minute of construction, or at the next
// one if the minute turned between reading the clock and the slot's time.
static bool is_start_minute(quint32 t)
{
    const quint32 clock = u_time[NUM_CALLS];
    return t % 60 == 0 && t + 60 > clock && t <= clock + 1;
}

QStringList TestConstruction::items(QComboBox *box)
{
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l << box->itemText(i);
    return l;
}

void TestConstruction::four_by_three()
{
    // Names, times and flags of an earlier run must not matter for a slot
    // never saved: this file has only names.
    write_settings("[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n");
    const quint32 before = unix_seconds(QDateTime::currentDateTime());
    Widget w;
    const quint32 after = unix_seconds(QDateTime::currentDateTime());

    QCOMPARE(NUM_BOX, 4);
    QCOMPARE(NUM_BOX_CALL, 3);
    QCOMPARE(NUM_CALLS, 12);
    QCOMPARE(u_time.size(), 13);
    QCOMPARE(is_used.size(), 13);
    QCOMPARE(drug_name.size(), 4);
    QCOMPARE(int(is_used[12]), 1);
    QVERIFY(u_time[12] >= before && u_time[12] <= after);
    for (int i = 0; i < 12; ++i)
        QVERIFY2(is_start_minute(u_time[i]), qPrintable(QString::number(u_time[i])));
    for (int i = 0; i < 12; ++i)
        QCOMPARE(int(is_used[i]), 0);
    QCOMPARE(idx, 0);
    QCOMPARE(msg_fnt.pointSize(), 18);

    auto *box = child<QComboBox>(&w, "comboBox");
    auto *call = child<QComboBox>(&w, "comboBox_2");
    QCOMPARE(items(box), QStringList({"1", "2", "3", "4"}));
    QCOMPARE(items(call), QStringList({"1", "2", "3"}));
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(call->currentIndex(), 0);
    QVERIFY(!child<QCheckBox>(&w, "checkBox1")->isChecked());
    QVERIFY(child<QLineEdit>(&w, "lineEdit1")->text().isEmpty());
    // The editor shows slot 0's start: the current minute.
    QCOMPARE(unix_seconds(child<QTimeEdit>(&w, "timeEdit1")->dateTime()), u_time[0]);

    // Box 2, call 3 is slot 5.
    box->setCurrentIndex(1);
    call->setCurrentIndex(2);
    QCOMPARE(idx, 5);
}

void TestConstruction::counts_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("calls");
    QTest::newRow("missing") << QByteArray("[view]\nh_offset=5\n") << 0 << 0;
    QTest::newRow("2 x 0") << QByteArray("[General]\nNUM_BOX=2\nNUM_BOX_CALL=0\n") << 2 << 0;
    QTest::newRow("0 x 3") << QByteArray("[General]\nNUM_BOX=0\nNUM_BOX_CALL=3\n") << 0 << 3;
    // Built directly, a window with counts qMain refuses stays empty.
    QTest::newRow("refused") << QByteArray("[General]\nNUM_BOX=-4\nNUM_BOX_CALL=3\n") << 0 << 0;
    QTest::newRow("letters: refused")
        << QByteArray("[General]\nNUM_BOX=four\nNUM_BOX_CALL=3\n") << 0 << 0;
    QTest::newRow("one count missing") << QByteArray("[General]\nNUM_BOX_CALL=3\n") << 0 << 3;
}

void TestConstruction::counts()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, boxes);
    QFETCH(int, calls);
    write_settings(settings);
    idx = 0; // as at process start
    Widget w;
    QCOMPARE(NUM_BOX, boxes);
    QCOMPARE(NUM_BOX_CALL, calls);
    QCOMPARE(NUM_CALLS, 0);
    QCOMPARE(drug_name.size(), boxes);
    QCOMPARE(u_time.size(), 1);
    QCOMPARE(int(is_used[0]), 1);
    QCOMPARE(child<QComboBox>(&w, "comboBox")->count(), boxes);
    QCOMPARE(child<QComboBox>(&w, "comboBox_2")->count(), calls);
    QCOMPARE(child<QComboBox>(&w, "comboBox_2")->currentIndex(), calls ? 0 : -1);
    QCOMPARE(idx, 0);
}

void TestConstruction::empty_selectors_guard_every_handler_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QVector<QString>>("names");
    // Boxes without calls still carry names.
    QTest::newRow("2 boxes, no calls") << QByteArray("[General]\nNUM_BOX=2\nNUM_BOX_CALL=0\n")
                                       << QVector<QString>({"Aspirin", ""});
    QTest::newRow("no boxes, 2 calls")
        << QByteArray("[General]\nNUM_BOX=0\nNUM_BOX_CALL=2\n") << QVector<QString>();
}

// With a count of 0 no slot exists: no handler may touch the table, and the
// name field may not write a name for a box that does not exist.
void TestConstruction::empty_selectors_guard_every_handler()
{
    QFETCH(QByteArray, settings);
    QFETCH(QVector<QString>, names);
    write_settings(settings);
    Widget w;
    QVERIFY(show_active(&w));
    const QVector<unsigned int> times = u_time;
    const QVector<unsigned char> flags = is_used;
    click_checkbox(child<QCheckBox>(&w, "checkBox1"));
    auto *edit = child<QTimeEdit>(&w, "timeEdit1");
    edit->setTime(edit->time().addSecs(3600));
    auto *line = child<QLineEdit>(&w, "lineEdit1");
    line->setFocus();
    QTest::keyClicks(line, "Aspirin");
    QTest::keyClick(line, Qt::Key_Return);
    QTest::mouseClick(child(&w, "Btn_CLR"), Qt::LeftButton);
    // Clearing touches only the field, so it works with no box too.
    QVERIFY(line->text().isEmpty());
    QVERIFY(line->hasFocus());
    QCOMPARE(u_time, times);
    QCOMPARE(is_used, flags);
    QCOMPARE(drug_name, names);
}

void TestConstruction::stored_schedule_comes_back()
{
    const quint32 now = unix_seconds(QDateTime::currentDateTime());
    const quint32 later = now + 3600;
    write_settings(
        QString("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n"
                "[names]\nname1=\\x410\\x441\\x43f\\x438\\x440\\x438\\x43d\nname2=B\nname3=stale\n"
                "[times]\ntime1=%1\ntime2=%2\ntime3=4000000000\ntime9=7\n"
                "[used]\nuse1=1\nuse2=1\nuse3=2\nuse9=1\n")
            .arg(later)
            .arg(now - 600)
            .toLatin1());
    Widget w;
    QCOMPARE(drug_name, QVector<QString>({QString::fromUtf8("Аспирин"), "B"}));
    QCOMPARE(child<QLineEdit>(&w, "lineEdit1")->text(), QString::fromUtf8("Аспирин"));
    QCOMPARE(u_time[0], later);
    QCOMPARE(int(is_used[0]), 1);
    QVERIFY(child<QCheckBox>(&w, "checkBox1")->isChecked());
    QCOMPARE(child<QTimeEdit>(&w, "timeEdit1")->dateTime().toSecsSinceEpoch(), qint64(later));
    QCOMPARE(u_time[1], now - 600); // not shown, so not moved
    QCOMPARE(int(is_used[1]), 1);
    QCOMPARE(u_time[2], 4000000000u); // top bit set: a plain unsigned time
    QCOMPARE(int(is_used[2]), 0); // only 1 enables
    QCOMPARE(int(is_used[3]), 0); // nothing stored: start-up state
    QVERIFY(is_start_minute(u_time[3]));
}

// Without calls the boxes still carry names, and switching boxes must show
// the new box's name, or leaving the field would store the old one over it.
void TestConstruction::boxes_without_calls_keep_their_names()
{
    write_settings("[General]\nNUM_BOX=2\nNUM_BOX_CALL=0\n[names]\nname1=A\nname2=B\n");
    Widget w;
    QVERIFY(show_active(&w));
    auto *line = child<QLineEdit>(&w, "lineEdit1");
    auto *box = child<QComboBox>(&w, "comboBox");
    QCOMPARE(line->text(), QStringLiteral("A"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(line->text(), QStringLiteral("B"));
    line->setFocus();
    box->setFocus();
    QCOMPARE(drug_name, QVector<QString>({"A", "B"}));
}

void TestConstruction::stored_slot_is_read_from_its_text_data()
{
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QByteArray>("use");
    QTest::addColumn<bool>("has_time");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("flag");
    QTest::newRow("plain") << QByteArray("1767139200") << QByteArray("1") << true << 1767139200u
                           << 1;
    // What a save writes for a call never given a time.
    QTest::newRow("0") << QByteArray("0") << QByteArray("0") << false << 0u << 0;
    QTest::newRow("largest") << QByteArray("4294967295") << QByteArray("1") << true << 4294967295u
                             << 1;
    // The toolkit's conversion made this an alarm at 1970-01-01 00:00:01.
    // A switch without a readable time stays on, with no time: the window
    // asks about it before it sends or saves anything.
    QTest::newRow("2^32 + 1, not wrapped round")
        << QByteArray("4294967297") << QByteArray("1") << false << 0u << 1;
    QTest::newRow("2^32") << QByteArray("4294967296") << QByteArray("1") << false << 0u << 1;
    QTest::newRow("negative") << QByteArray("-1") << QByteArray("1") << false << 0u << 1;
    QTest::newRow("beyond 64 bits")
        << QByteArray("18446744073709551617") << QByteArray("1") << false << 0u << 1;
    QTest::newRow("not a number") << QByteArray("soon") << QByteArray("1") << false << 0u << 1;
    QTest::newRow("digits then letters")
        << QByteArray("12ab") << QByteArray("1") << false << 0u << 1;
    QTest::newRow("empty") << QByteArray("") << QByteArray("1") << false << 0u << 1;
    QTest::newRow("a list") << QByteArray("5,6") << QByteArray("1") << false << 0u << 1;
    QTest::newRow("0 and on") << QByteArray("0") << QByteArray("1") << false << 0u << 1;
    QTest::newRow("flag 2 is not on")
        << QByteArray("1000") << QByteArray("2") << true << 1000u << 0;
    // Wrapped round, this flag read as 1.
    QTest::newRow("flag 2^32 + 1 is not on")
        << QByteArray("1000") << QByteArray("4294967297") << true << 1000u << 0;
    QTest::newRow("flag not a number")
        << QByteArray("1000") << QByteArray("on") << true << 1000u << 0;
}

// Slot 2 of box 1: not the one shown at start-up, so its time stays as read.
void TestConstruction::stored_slot_is_read_from_its_text()
{
    QFETCH(QByteArray, time);
    QFETCH(QByteArray, use);
    QFETCH(bool, has_time);
    QFETCH(quint32, value);
    QFETCH(int, flag);
    write_settings("[General]\nNUM_BOX=1\nNUM_BOX_CALL=2\n[times]\ntime2=" + time
                   + "\n[used]\nuse2=" + use + "\n");
    Widget w;
    QCOMPARE(int(time_set[1]), int(has_time));
    if (has_time)
        QCOMPARE(u_time[1], value);
    else
        QVERIFY(is_start_minute(u_time[1]));
    QCOMPARE(int(is_used[1]), flag);
}

QTEST_MAIN(TestConstruction)
#include "tst_construction.moc"
