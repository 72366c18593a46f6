// Typed times of day and the evenly spread day, as the schedule takes them.

#include "time_entry.h"

#include <QTest>

class TestTimeEntry : public QObject
{
    Q_OBJECT

private slots:
    void reads_typed_times_data();
    void reads_typed_times();
    void spreads_a_day_data();
    void spreads_a_day();
};

void TestTimeEntry::reads_typed_times_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("minutes"); // -1: refused
    QTest::newRow("H") << "8" << 8 * 60;
    QTest::newRow("H zero") << "0" << 0;
    QTest::newRow("HH") << "14" << 14 * 60;
    QTest::newRow("HH last hour") << "23" << 23 * 60;
    QTest::newRow("HMM") << "930" << 9 * 60 + 30;
    QTest::newRow("HHMM") << "0800" << 8 * 60;
    QTest::newRow("HHMM last minute") << "2359" << 23 * 60 + 59;
    QTest::newRow("H:MM") << "9:30" << 9 * 60 + 30;
    QTest::newRow("HH:MM") << "09:30" << 9 * 60 + 30;
    QTest::newRow("H.MM") << "9.05" << 9 * 60 + 5;
    QTest::newRow("HH.MM") << "20.00" << 20 * 60;
    QTest::newRow("spaces around") << "  7:15 " << 7 * 60 + 15;
    QTest::newRow("hour 24") << "24" << -1;
    QTest::newRow("25:99") << "25:99" << -1;
    QTest::newRow("2460") << "2460" << -1;
    QTest::newRow("minutes 60") << "9:60" << -1;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("Cyrillic") << "восемь" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("only spaces") << "   " << -1;
    QTest::newRow("five digits") << "08000" << -1;
    QTest::newRow("one minute digit") << "9:3" << -1;
    QTest::newRow("three minute digits") << "9:300" << -1;
    QTest::newRow("three hour digits") << "009:30" << -1;
    QTest::newRow("no hours") << ":30" << -1;
    QTest::newRow("two separators") << "9:30:00" << -1;
    QTest::newRow("mixed separators") << "9:3.0" << -1;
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
    QTest::newRow("one: the first time") << 8 * 60 + 2 << 20 * 60 << 1 << QList<int> {480};
    QTest::newRow("one, last ignored") << 600 << 300 << 1 << QList<int> {600};
    QTest::newRow("end of day stays in it") << 1430 << 1439 << 2 << QList<int> {1430, 1435};
    QTest::newRow("5 minutes apart") << 480 << 490 << 3 << QList<int> {480, 485, 490};
    QTest::newRow("too close") << 480 << 489 << 3 << QList<int>();
    QTest::newRow("same time") << 480 << 480 << 2 << QList<int>();
    QTest::newRow("last before first") << 1200 << 480 << 3 << QList<int>();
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

QTEST_APPLESS_MAIN(TestTimeEntry)
#include "tst_time_entry.moc"
