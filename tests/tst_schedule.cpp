// The schedule as one value: how a slot reads, the warnings, the CSV rows
// and the differences from the device's words. Runs in a zone other than
// UTC (see CMakeLists), so that times must come out in local time.

#include "alarm_time.h"
#include "clock.h"
#include "language.h"
#include "schedule.h"
#include "support.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

// Builds small Schedule values in memory, changes single slots, and compares what the schedule
// functions return with the whole expected text or list. Most tests come as a pair: the _data
// function fills a table of rows, and its partner runs once per row and fetches the columns by
// name, for which Schedule has to be known to QVariant here. Slots lie box after box, so slot =
// box * calls + call, counted from 0. The stock tests work from noon on 1 January 2027, passed in
// as the time or set as the clock, so that their dates stay the same on any day.
Q_DECLARE_METATYPE(Schedule)

// Every slot set and on at 08:00 + slot index hours, every box named.
static Schedule make(int boxes, int calls)
{
    // The hour grows with the slot index, so a time tells its slot: in make(2, 3) slot 3 is box 2,
    // call 1 at 11:00. The largest schedules made here have six slots, which ends at 13:00.
    return every_slot_on(boxes, calls, [](int i) { return at(8 + i, 0); });
}

// Qt Test finds the tests through the meta-object and matches a data function to its test by the
// _data suffix, so the two names must change together.
class TestSchedule : public QObject
{
    Q_OBJECT

private slots:
    void slot_text_data();
    void slot_text();
    void warnings_data();
    void warnings();
    void day_in_time_order_data();
    void day_in_time_order();
    void csv_quotes_names_and_leaves_unset_times_empty();
    void stock_in_csv_and_printout();
    void stock_warnings_ahead_data();
    void stock_warnings_ahead();
    void differences_data();
    void differences();
};

// The stored number, the set flag and the on switch vary one against another, since the text for
// the time depends on the first two and the text for the switch on the third.
void TestSchedule::slot_text_data()
{
    QTest::addColumn<quint32>("time");
    QTest::addColumn<bool>("set");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("shown");
    QTest::newRow("set and on") << at(8, 30) << true << true << "08:30, вкл.";
    QTest::newRow("set and off") << at(8, 30) << true << false << "08:30, выкл.";
    QTest::newRow("never set, off") << at(8, 30) << false << false << "не задано, выкл.";
    QTest::newRow("never set, on") << at(8, 30) << false << true << "не задано, вкл.";
    // The set flag is true here, yet a time of 0 still reads as not set. The flag alone does not
    // decide it.
    QTest::newRow("a stored 0 is no time") << 0u << true << true << "не задано, вкл.";
    // 2026-01-01 06:30 UTC as the zone the test runs in (TZ) tells it.
    const QDateTime there = QDateTime::fromSecsSinceEpoch(1767249000, QTimeZone(qgetenv("TZ")));
    // The expected hour goes through QTimeZone and not through local time, so it does not lean on
    // the conversion being tested. In a zone one hour ahead of UTC the row expects 07:30.
    QTest::newRow("in the machine's zone")
        << 1767249000u << true << true << there.toString("HH:mm") + ", вкл.";
    QTest::newRow("just before midnight") << at(23, 59) << true << true << "23:59, вкл.";
}

void TestSchedule::slot_text()
{
    QFETCH(quint32, time);
    QFETCH(bool, set);
    QFETCH(bool, on);
    QFETCH(QString, shown);
    Schedule s = make(1, 1);
    s.times = {time};
    s.set = {set};
    s.on = {on};
    // Two functions give the two halves. Joining them lets one column hold what a row expects of
    // both.
    QCOMPARE(slot_time_text(s, 0) + ", " + slot_switch_text(s, 0), shown);
}

// One schedule is changed step by step and a row keeps a copy of it as it stands, so a row can
// depend on the changes made for the rows before it. A new make() starts afresh.
void TestSchedule::warnings_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all well: no warning") << make(2, 3) << QStringList();

    Schedule s = make(2, 2);
    s.set[3] = false;
    QTest::newRow("enabled but never set")
        << s << QStringList("Ячейка 2, сигнал 2: сигнал включён, но время не задано.");
    // Slot 3 is still without a time from the row above; switching it off is what silences the
    // warning.
    s.on[3] = false;
    QTest::newRow("never set but off: fine") << s << QStringList();

    s = make(2, 3);
    // Slots 3 to 5 are box 2. Call 3 moves from 13:00 to call 1's 11:00, while call 2 stays at
    // 12:00, so the warning names 1 and 3.
    s.times[5] = s.times[3];
    QTest::newRow("two calls of a box at one time")
        << s << QStringList("Ячейка 2, сигналы 1 и 3: включены на одно и то же время 11:00.");
    s.times[4] = s.times[3];
    QTest::newRow("three at one time, listed together")
        << s << QStringList("Ячейка 2, сигналы 1, 2 и 3: включены на одно и то же время 11:00.");
    // Call 1 is now the one call of the three still on, and a single call clashes with nothing.
    s.on[4] = s.on[5] = false;
    QTest::newRow("same time but off: fine") << s << QStringList();

    s = make(2, 2);
    s.times[2] = s.times[0];
    QTest::newRow("same time in other boxes: fine") << s << QStringList();
    // The two stored numbers differ by a whole day, but the alarm time is the same 08:00, so they
    // are compared by time of day.
    s.times[1] = s.times[0] + SECONDS_PER_DAY;
    QTest::newRow("same time of day on another date")
        << s << QStringList("Ячейка 1, сигналы 1 и 2: включены на одно и то же время 08:00.");

    s = make(2, 2);
    // A name of blanks alone counts as no name. Call 2 goes off so that one call is left, which
    // takes the singular wording; the next row takes the plural.
    s.names[0] = QStringLiteral("  ");
    s.on[1] = false;
    QTest::newRow("enabled, no name")
        << s << QStringList("Ячейка 1: включён сигнал 1, но название лекарства не указано.");
    s.on[1] = true;
    QTest::newRow("enabled calls, no name")
        << s << QStringList("Ячейка 1: включены сигналы 1 и 2, но название лекарства не указано.");

    s = make(2, 2);
    s.on[2] = s.on[3] = false;
    QTest::newRow("a name, nothing enabled")
        << s << QStringList("Ячейка 2 («Лекарство 2»): ни один сигнал не включён.");
    s.names[1].clear();
    QTest::newRow("neither name nor call: an empty box") << s << QStringList();

    s = make(1, 2);
    s.names[0].clear();
    s.set[0] = false;
    // Both calls hold 08:00, but call 1 has no time set, so no warning about equal times is
    // expected. The missing time comes first, then the missing name.
    s.times[1] = s.times[0];
    QTest::newRow("one box, several faults, in order")
        << s
        << QStringList({"Ячейка 1, сигнал 1: сигнал включён, но время не задано.",
                        "Ячейка 1: включены сигналы 1 и 2, но название лекарства не указано."});
}

void TestSchedule::warnings()
{
    QFETCH(Schedule, schedule);
    QFETCH(QStringList, expected);
    // Comparing the whole lists also catches a warning too many and a changed order.
    QCOMPARE(schedule_warnings(schedule), expected);
}

// Each row: "HH:mm" then the boxes due, as the printout lists them.
using Day = QVector<QStringList>;
Q_DECLARE_METATYPE(Day)

static Day as_lists(const QVector<DoseTime> &day)
{
    // The time goes in front of the boxes, so a row of the printout becomes one plain list that
    // QCOMPARE can compare and a test row can spell out.
    Day out;
    for (const DoseTime &dose : day)
        out << (QStringList(dose.time) + dose.boxes);
    return out;
}

void TestSchedule::day_in_time_order_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<Day>("expected");

    QTest::newRow("a row per slot, by time") << make(2, 2)
                                             << Day {{"08:00", "ячейка 1: Лекарство 1"},
                                                     {"09:00", "ячейка 1: Лекарство 1"},
                                                     {"10:00", "ячейка 2: Лекарство 2"},
                                                     {"11:00", "ячейка 2: Лекарство 2"}};
    // Later boxes earlier in the day; one time shared by three boxes.
    Schedule s = make(3, 2);
    // By box: 20:00 and 08:00, then 08:00 and 14:00, then 07:55 and 08:00 a day later. The last
    // one joins the 08:00 group, because the date plays no part, and boxes within a group stand in
    // box order.
    s.times = {at(20, 0), at(8, 0), at(8, 0), at(14, 0), at(7, 55), at(8, 0) + SECONDS_PER_DAY};
    QTest::newRow("grouped by time of day, earliest first")
        << s
        << Day {
               {"07:55", "ячейка 3: Лекарство 3"},
               {"08:00", "ячейка 1: Лекарство 1", "ячейка 2: Лекарство 2", "ячейка 3: Лекарство 3"},
               {"14:00", "ячейка 2: Лекарство 2"},
               {"20:00", "ячейка 1: Лекарство 1"}};
    s = make(2, 3);
    // All three calls of box 1 now fall on 08:00, and the box is still listed once under that
    // time.
    s.times[1] = s.times[0];
    s.times[2] = s.times[0];
    QTest::newRow("a box's calls at one time: the box once")
        << s
        << Day {{"08:00", "ячейка 1: Лекарство 1"},
                {"11:00", "ячейка 2: Лекарство 2"},
                {"12:00", "ячейка 2: Лекарство 2"},
                {"13:00", "ячейка 2: Лекарство 2"}};
    s = make(2, 2);
    // Slots 0 and 3 are off and slot 2 has no time, which leaves slot 1 at 09:00.
    s.on[0] = s.on[3] = false;
    s.set[2] = false;
    QTest::newRow("off calls and calls without a time left out")
        << s << Day {{"09:00", "ячейка 1: Лекарство 1"}};
    s = make(2, 1);
    // The second name holds characters that mean something in HTML. They must come out unchanged
    // here, so any escaping belongs to whoever puts the list into a page.
    s.names = {QStringLiteral(" "), QStringLiteral("Vitamin D <1000 IU> & more")};
    QTest::newRow("names as typed; a box without one by its number")
        << s << Day {{"08:00", "ячейка 1"}, {"09:00", "ячейка 2: Vitamin D <1000 IU> & more"}};
    s = make(2, 2);
    s.on.fill(false);
    QTest::newRow("nothing on") << s << Day();
}

void TestSchedule::day_in_time_order()
{
    QFETCH(Schedule, schedule);
    QFETCH(Day, expected);
    QCOMPARE(as_lists(schedule_day(schedule)), expected);
}

void TestSchedule::csv_quotes_names_and_leaves_unset_times_empty()
{
    Schedule s = make(4, 1);
    // Four reasons to quote a field: a comma, a quote (doubled inside), a leading space and a line
    // break.
    s.names = {"Аспирин, 100 мг", "Витамин \"D\"", " с пробелом", "две\nстроки"};
    s.set[1] = false;
    s.on[2] = false;
    // The three bytes in front are the UTF-8 byte order mark. Rows end in CR LF, while the break
    // inside the last name stays a bare LF within its quotes. Box 2 has no time, so that field is
    // empty though its state still reads as on.
    QCOMPARE(schedule_csv(s),
             QByteArray("\xEF\xBB\xBF"
                        "Ячейка,Название лекарства,Сигнал,Время,Состояние,Осталось,Хватит до\r\n"
                        "1,\"Аспирин, 100 мг\",1,08:00,вкл.,,\r\n"
                        "2,\"Витамин \"\"D\"\"\",1,,вкл.,,\r\n"
                        "3,\" с пробелом\",1,10:00,выкл.,,\r\n"
                        "4,\"две\nстроки\",1,11:00,вкл.,,\r\n"));
}

void TestSchedule::differences_data()
{
    QTest::addColumn<quint32>("time"); // the window's slot 3 (box 2, call 2)
    QTest::addColumn<bool>("on");
    QTest::addColumn<quint32>("word"); // the device's
    QTest::addColumn<QStringList>("expected");
    const quint32 day = SECONDS_PER_DAY;
    const QString slot = QStringLiteral("Ячейка 2, сигнал 2: ");
    QTest::newRow("the same alarm") << at(13, 0) << true << at(13, 0) << QStringList();
    QTest::newRow("off in both") << at(13, 0) << false << 0u << QStringList();
    // Now is 07:00, so 06:00 today has passed and would next ring tomorrow at 06:00, which is the
    // word the device holds.
    QTest::newRow("the window would move a passed time on")
        << at(6, 0) << true << at(6, 0) + day << QStringList();
    QTest::newRow("a passed time in the device rings tomorrow all the same")
        << at(6, 0) + day << true << at(6, 0) << QStringList();
    QTest::newRow("off in the device")
        << at(13, 0) << true << 0u << QStringList(slot + "в окне 13:00, в устройстве выкл.");
    QTest::newRow("off in the window") << at(13, 0) << false << at(13, 0)
                                       << QStringList(slot + "в окне выкл., в устройстве 13:00");
    QTest::newRow("another time") << at(13, 0) << true << at(13, 5)
                                  << QStringList(slot + "в окне 13:00, в устройстве 13:05");
    // Both times are still ahead, so the day between them is a real difference. The clock times
    // alone would look equal, so the dates are added.
    QTest::newRow("same time, a day later: dates tell")
        << at(13, 0) << true << at(13, 0) + day
        << QStringList(slot + "в окне 15.01 13:00, в устройстве 16.01 13:00");
}

void TestSchedule::differences()
{
    QFETCH(quint32, time);
    QFETCH(bool, on);
    QFETCH(quint32, word);
    QFETCH(QStringList, expected);
    Schedule s = make(2, 2);
    s.times[3] = time;
    s.on[3] = on;
    // The other slots, 08:00 to 10:00, are still ahead at 07:00.
    QVector<quint32> words = s.times;
    words[3] = word;
    // All words but the one for slot 3 are copies of the window's times, so a difference found
    // elsewhere would show as an extra line.
    QCOMPARE(schedule_differences(s, words, at(7, 0)), expected);
}

// Noon on 1 January 2027 in the zone the suite runs in.
static QDateTime new_year_noon()
{
    return QDateTime(QDate(2027, 1, 1), QTime(12, 0), Qt::LocalTime);
}

static BoxStock counted(qint64 pills, int dose, const QDateTime &when)
{
    BoxStock stock;
    stock.kept = true;
    // The order is the number of pills, the second they were counted at, and the pills taken per
    // call.
    stock.count = {pills, when.toSecsSinceEpoch(), dose};
    return stock;
}

// Box 1 at 08:00 counted now, box 2 at 09:00 ran out yesterday, box 3 kept
// no count: the CSV's rows end in what is left and until when, the
// printout lists the boxes that keep a count.
void TestSchedule::stock_in_csv_and_printout()
{
    // schedule_csv() is given no time, so the clock has to be fixed for it. stock_lines() below
    // gets the same moment as an argument.
    set_clock([t = new_year_noon()] { return t; });
    Schedule s = make(3, 1);
    s.names = {"Аспирин", "Метформин", "Йод"};
    // Box 1 takes one pill a day from 2 January, so the tenth goes on 11 January. Box 2 had 3
    // pills at noon on 30 December and took 2 on the 31st; the 1 left is less than a dose, so it
    // ran out that day.
    s.stock
        = {counted(10, 1, new_year_noon()), counted(3, 2, new_year_noon().addDays(-2)), BoxStock()};
    for (int b = 0; b < 3; ++b)
        s.stock_calls << calls_on(s.calls, s.times, s.on, s.set, b);
    // The date with a time holds a comma and is quoted; the text for a box that ran out holds none
    // and is not.
    QCOMPARE(schedule_csv(s),
             QByteArray("\xEF\xBB\xBF"
                        "Ячейка,Название лекарства,Сигнал,Время,Состояние,Осталось,Хватит до\r\n"
                        "1,Аспирин,1,08:00,вкл.,10,\"11.01.2027, 08:00\"\r\n"
                        "2,Метформин,1,09:00,вкл.,1,закончились 31.12.2026\r\n"
                        "3,Йод,1,10:00,вкл.,,\r\n"));
    QCOMPARE(stock_lines(s, new_year_noon()),
             QStringList({"ячейка 1: Аспирин — осталось 10, хватит до 11.01.2027, 08:00",
                          "ячейка 2: Метформин — осталось 1, закончились 31.12.2026"}));
    set_clock({});
}

// The counts 1, 2, 5 and 21 take the different Russian forms of the word for day. Row 21 warns 30
// days ahead, as 7 would leave it silent.
void TestSchedule::stock_warnings_ahead_data()
{
    QTest::addColumn<qint64>("pills");
    QTest::addColumn<int>("warn_days");
    QTest::addColumn<QString>("warning");
    const QString box = QStringLiteral("Ячейка 1 («Аспирин»): таблеток хватит до ");
    QTest::newRow("7 days") << qint64(7) << 7 << box + "08.01.2027, 08:00 — на 7 дней";
    // Eight pills last until 9 January, one day beyond the limit of 7, so no warning is due. The
    // row with 7 shows that the limit itself still warns.
    QTest::newRow("8 days") << qint64(8) << 7 << QString();
    QTest::newRow("8 days, warned 8 ahead")
        << qint64(8) << 8 << box + "09.01.2027, 08:00 — на 8 дней";
    QTest::newRow("1 day") << qint64(1) << 7 << box + "02.01.2027, 08:00 — на 1 день";
    QTest::newRow("2 days") << qint64(2) << 7 << box + "03.01.2027, 08:00 — на 2 дня";
    QTest::newRow("5 days") << qint64(5) << 7 << box + "06.01.2027, 08:00 — на 5 дней";
    QTest::newRow("21 days") << qint64(21) << 30 << box + "22.01.2027, 08:00 — на 21 день";
    QTest::newRow("ran out") << qint64(
        0) << 7 << QStringLiteral("Ячейка 1 («Аспирин»): таблетки закончились 01.01.2027");
}

// One call a day at 08:00, counted at noon: N pills last N days.
void TestSchedule::stock_warnings_ahead()
{
    QFETCH(qint64, pills);
    QFETCH(int, warn_days);
    QFETCH(QString, warning);
    // The expected texts and their plural forms are Russian, so the language is installed before
    // the warnings are made.
    install_language(QStringLiteral("ru"));
    const Schedule s = make(1, 1);
    const QStringList got = stock_warnings({counted(pills, 1, new_year_noon())},
                                           {calls_on(1, s.times, s.on, s.set, 0)}, {"Аспирин"},
                                           warn_days, new_year_noon());
    // An empty text in the row stands for no warning at all, not for a list holding one empty
    // string.
    QCOMPARE(got, warning.isEmpty() ? QStringList() : QStringList(warning));
}

QTEST_GUILESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
