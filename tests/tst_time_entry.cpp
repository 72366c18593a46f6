// Typed times of day and the evenly spread day, as the schedule takes them.

#include "time_entry.h"

#include <QTest>

// QTest keeps each cell of a data table in a QVariant, so the enum has to be a known metatype
// before addColumn<DayRefusal> and QFETCH can carry it.
Q_DECLARE_METATYPE(DayRefusal)

class TestTimeEntry : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs a slot with the _data slot of the same name and runs it once per row; rename
    // both together, or QFETCH finds no columns.
    void reads_typed_times_data();
    void reads_typed_times();
    void spreads_a_day_data();
    void spreads_a_day();
    void spreads_past_midnight_or_says_why_data();
    void spreads_past_midnight_or_says_why();
    void every_n_hours_data();
    void every_n_hours();
};

void TestTimeEntry::reads_typed_times_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("minutes"); // -1: refused
    QTest::newRow("H") << "8" << 8 * 60;
    QTest::newRow("H zero") << "0" << 0;
    QTest::newRow("HH") << "14" << 14 * 60;
    QTest::newRow("HH last hour") << "23" << 23 * 60;
    // With three or four digits and no separator, the last two are the minutes: "930" splits into
    // 9 and 30, giving 9 * 60 + 30 = 570.
    QTest::newRow("HMM") << "930" << 9 * 60 + 30;
    QTest::newRow("HHMM") << "0800" << 8 * 60;
    QTest::newRow("HHMM last minute") << "2359" << 23 * 60 + 59;
    QTest::newRow("H:MM") << "9:30" << 9 * 60 + 30;
    QTest::newRow("HH:MM") << "09:30" << 9 * 60 + 30;
    QTest::newRow("H.MM") << "9.05" << 9 * 60 + 5;
    QTest::newRow("HH.MM") << "20.00" << 20 * 60;
    QTest::newRow("spaces around") << "  7:15 " << 7 * 60 + 15;
    // Hours run from 0 to 23 and minutes from 0 to 59; 24 is refused, not read as midnight.
    QTest::newRow("hour 24") << "24" << -1;
    QTest::newRow("25:99") << "25:99" << -1;
    QTest::newRow("2460") << "2460" << -1;
    QTest::newRow("minutes 60") << "9:60" << -1;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("Cyrillic") << "восемь" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("only spaces") << "   " << -1;
    // The number of digits counts as well as the value: "08000" and "009:30" are refused, and so
    // is "9:3", which could mean 9:03 or 9:30.
    QTest::newRow("five digits") << "08000" << -1;
    QTest::newRow("one minute digit") << "9:3" << -1;
    QTest::newRow("three minute digits") << "9:300" << -1;
    QTest::newRow("three hour digits") << "009:30" << -1;
    QTest::newRow("no hours") << ":30" << -1;
    QTest::newRow("two separators") << "9:30:00" << -1;
    QTest::newRow("mixed separators") << "9:3.0" << -1;
    // A general number parser such as std::stoi would take "-8", "+8" and "8h"; the time parser
    // has to refuse all three.
    QTest::newRow("sign") << "-8" << -1;
    QTest::newRow("plus") << "+8" << -1;
    QTest::newRow("space inside") << "9 30" << -1;
    QTest::newRow("trailing letter") << "8h" << -1;
}

void TestTimeEntry::reads_typed_times()
{
    QFETCH(QString, typed);
    QFETCH(int, minutes);
    QCOMPARE(time_entry_minutes(typed.toStdString()), minutes);
}

// The calls sit at first + k * (last - first) / (count - 1), both ends included, and each is
// rounded to 5 minutes from its exact place. Rounding the step instead would let the error add up:
// 480 to 540 in eight is 8 4/7 apart, and a step of 10 would end at 550.
void TestTimeEntry::spreads_a_day_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("times"); // empty: refused
    QTest::newRow("three a day") << 8 * 60 << 20 * 60 << 3 << QList<int> {480, 840, 1200};
    QTest::newRow("four a day") << 8 * 60 << 20 * 60 << 4 << QList<int> {480, 720, 960, 1200};
    // 08:00 to 21:00 in four: 08:00, 12:20, 16:40, 21:00.
    QTest::newRow("thirds of hours") << 480 << 1260 << 4 << QList<int> {480, 740, 1000, 1260};
    // 08:00 to 20:00 in five: every 3 h; in seven: every 2 h.
    QTest::newRow("seven") << 480 << 1200 << 7 << QList<int> {480, 600, 720, 840, 960, 1080, 1200};
    // 08:00 to 09:00 in eight: 8 4/7 minutes apart, rounded each.
    QTest::newRow("rounded to 5") << 480 << 540 << 8
                                  << QList<int> {480, 490, 495, 505, 515, 525, 530, 540};
    QTest::newRow("odd ends rounded") << 482 << 1198 << 2 << QList<int> {480, 1200};
    // One call has no gap to divide, so last plays no part; 482 still rounds to 480.
    QTest::newRow("one: the first time") << 8 * 60 + 2 << 20 * 60 << 1 << QList<int> {480};
    QTest::newRow("one, last ignored") << 600 << 300 << 1 << QList<int> {600};
    // 1439 is nearest to 1440, which is already the next day, so it is held at 1435.
    QTest::newRow("end of day stays in it") << 1430 << 1439 << 2 << QList<int> {1430, 1435};
    QTest::newRow("5 minutes apart") << 480 << 490 << 3 << QList<int> {480, 485, 490};
    // The exact gap decides, not the rounded times: 9 / 2 = 4.5 minutes is under 5, though 480,
    // 484.5 and 489 would round to three different times.
    QTest::newRow("too close") << 480 << 489 << 3 << QList<int>();
    QTest::newRow("same time") << 480 << 480 << 2 << QList<int>();
    QTest::newRow("last before first: past midnight")
        << 1200 << 480 << 3 << QList<int> {1200, 120, 480};
    QTest::newRow("no calls") << 480 << 1200 << 0 << QList<int>();
    QTest::newRow("not a time") << 480 << 1440 << 2 << QList<int>();
    QTest::newRow("negative") << -5 << 1200 << 2 << QList<int>();
}

void TestTimeEntry::spreads_a_day()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, count);
    QFETCH(QList<int>, times);
    const std::vector<int> got = spread_minutes(first, last, count);
    QCOMPARE(QList<int>(got.begin(), got.end()), times);
}

// A last before first belongs to the next day: the span is last - first + 1440, and results have
// 1440 taken off once they reach it. 1200 to 480 is 720 minutes, so three calls are 360 apart:
// 1200, 1560 as 120, and 1920 as 480.
void TestTimeEntry::spreads_past_midnight_or_says_why_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("calls"); // of the box
    QTest::addColumn<QList<int>>("times"); // in call order
    QTest::addColumn<DayRefusal>("refusal");
    const auto none = DayRefusal::none;
    QTest::newRow("20:00 to 08:00 in three")
        << 1200 << 480 << 3 << 3 << QList<int> {1200, 120, 480} << none;
    QTest::newRow("22:00 to 06:00 in two")
        << 1320 << 360 << 2 << 4 << QList<int> {1320, 360} << none;
    QTest::newRow("23:55 to 00:05 in two") << 1435 << 5 << 2 << 2 << QList<int> {1435, 5} << none;
    QTest::newRow("23:55 to 00:05 in three")
        << 1435 << 5 << 3 << 3 << QList<int> {1435, 0, 5} << none;
    QTest::newRow("23:55 to 00:05 in four: too close")
        << 1435 << 5 << 4 << 4 << QList<int>() << DayRefusal::too_close;
    // 08:00 to 07:00 in two, 23 hours apart, and in twelve, about two.
    QTest::newRow("all but an hour") << 480 << 420 << 2 << 2 << QList<int> {480, 420} << none;
    // 23 hours in 11 gaps is 1380 / 11 = 125.45 minutes. The ninth call falls at 480 + 8 * 125.45
    // = 1483.6, rounds to 1485 and becomes 45.
    QTest::newRow("all but an hour in twelve")
        << 480 << 420 << 12 << 12
        << QList<int> {480, 605, 730, 855, 980, 1105, 1235, 1360, 45, 170, 295, 420} << none;
    // Rounded to 5 minutes, 00:01 to 00:00 would come round to the first.
    QTest::newRow("never 24 hours round") << 1 << 0 << 2 << 2 << QList<int> {0, 1435} << none;
    // 23:59 stays in its day, so 23:58 the next day is rounded back from it.
    QTest::newRow("never 24 hours round, first held back")
        << 1439 << 1438 << 2 << 2 << QList<int> {1435, 1430} << none;
    QTest::newRow("one: the first time, rounded")
        << 1438 << 5 << 1 << 3 << QList<int> {1435} << none;
    // Equal ends are not read as 24 hours apart; with a single call they are accepted, as the next
    // row shows.
    QTest::newRow("first is last") << 480 << 480 << 2 << 3 << QList<int>() << DayRefusal::same_time;
    QTest::newRow("first is last, one call") << 480 << 480 << 1 << 3 << QList<int> {480} << none;
    QTest::newRow("more than the box's calls")
        << 480 << 1200 << 4 << 3 << QList<int>() << DayRefusal::too_many;
    QTest::newRow("same day, too close")
        << 480 << 489 << 3 << 3 << QList<int>() << DayRefusal::too_close;
    QTest::newRow("not a time") << 480 << 1440 << 2 << 2 << QList<int>() << DayRefusal::bad_value;
    QTest::newRow("no calls") << 480 << 1200 << 0 << 3 << QList<int>() << DayRefusal::bad_value;
}

void TestTimeEntry::spreads_past_midnight_or_says_why()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, count);
    QFETCH(int, calls);
    QFETCH(QList<int>, times);
    QFETCH(DayRefusal, refusal);
    const DayTimes got = spread_day(first, last, count, calls);
    QCOMPARE(QList<int>(got.minutes.begin(), got.minutes.end()), times);
    QCOMPARE(int(got.refusal), int(refusal));
}

// Here the gap is given, not the last time: call k is first + k * hours * 60, less 1440 past
// midnight. The whole run, (count - 1) * hours, has to stay under 24 hours, or a call would come
// round to the first again.
void TestTimeEntry::every_n_hours_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<DayRefusal>("refusal");
    const auto none = DayRefusal::none;
    QTest::newRow("every 4 h from 08:00")
        << 480 << 4 << 4 << 4 << QList<int> {480, 720, 960, 1200} << none;
    QTest::newRow("every 8 h, to midnight")
        << 480 << 8 << 3 << 3 << QList<int> {480, 960, 0} << none;
    QTest::newRow("every 6 h from 20:30, past midnight")
        << 1230 << 6 << 3 << 5 << QList<int> {1230, 150, 510} << none;
    // No rounding to 5 minutes here, unlike spread_day(): 483 + 720 = 1203.
    QTest::newRow("minutes kept as chosen")
        << 483 << 12 << 2 << 2 << QList<int> {483, 1203} << none;
    QList<int> hourly;
    for (int h = 0; h < 24; ++h)
        hourly << 30 + 60 * h;
    QTest::newRow("every hour, 24 times") << 30 << 1 << 24 << 24 << hourly << none;
    // The box allows 25 calls too, so the refusal can come from the 24 hours alone.
    QTest::newRow("every hour, 25 times")
        << 30 << 1 << 25 << 25 << QList<int>() << DayRefusal::past_a_day;
    QTest::newRow("every 8 h, four: 24 h")
        << 480 << 8 << 4 << 4 << QList<int>() << DayRefusal::past_a_day;
    QTest::newRow("every 23 h, two") << 480 << 23 << 2 << 2 << QList<int> {480, 420} << none;
    QTest::newRow("every 12 h, three")
        << 480 << 12 << 3 << 3 << QList<int>() << DayRefusal::past_a_day;
    QTest::newRow("one, any hours") << 1439 << 23 << 1 << 1 << QList<int> {1439} << none;
    QTest::newRow("more than the box's calls")
        << 480 << 4 << 3 << 2 << QList<int>() << DayRefusal::too_many;
    QTest::newRow("0 hours") << 480 << 0 << 2 << 2 << QList<int>() << DayRefusal::bad_value;
    // Hours run from 1 to 23. Two calls 24 hours apart would also be past_a_day, so the check of
    // the values has to come first.
    QTest::newRow("24 hours") << 480 << 24 << 2 << 2 << QList<int>() << DayRefusal::bad_value;
    QTest::newRow("not a time") << 1440 << 4 << 2 << 2 << QList<int>() << DayRefusal::bad_value;
}

void TestTimeEntry::every_n_hours()
{
    QFETCH(int, first);
    QFETCH(int, hours);
    QFETCH(int, count);
    QFETCH(int, calls);
    QFETCH(QList<int>, times);
    QFETCH(DayRefusal, refusal);
    const DayTimes got = every_hours(first, hours, count, calls);
    QCOMPARE(QList<int>(got.minutes.begin(), got.minutes.end()), times);
    QCOMPARE(int(got.refusal), int(refusal));
}

// Runs without an application object, which is enough for functions on plain values; a test that
// needs an event loop needs another macro.
QTEST_APPLESS_MAIN(TestTimeEntry)
#include "tst_time_entry.moc"
