// The pills a box has left and when they run out, on a fixed clock in
// zones with and without daylight saving.

#include "pill_stock.h"

#include <QTest>

// Checks how many pills remain and when the last whole dose falls, using fixed moments in place of
// the system clock. A data table gives wall-clock strings and expected results for each zone; Qt
// Test fills it first, then runs the checking slot once per row. Two helpers turn those strings
// into zoned moments and call times, which go to pills_left. A last slot works without the table,
// on a long list of calls, and also checks doses_between.
class TestPillStock : public QObject
{
    Q_OBJECT

private slots:
    void counts_down_data();
    void counts_down();
    void counts_a_full_box_of_calls();
};

static QDateTime at(const QString &local, const QTimeZone &zone)
{
    // The parsed value only carries the date and clock reading; the return below puts the same
    // reading in the wanted zone. Converting the moment instead would shift the hour on a machine
    // set to another zone.
    QDateTime t = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd HH:mm"));
    return QDateTime(t.date(), t.time(), zone);
}

static QVector<QTime> times_of(const QString &list)
{
    QVector<QTime> times;
    // Skipping empty parts makes an empty string give no times at all, which the "no call on" row
    // needs; otherwise it would give one invalid time.
    for (const QString &t : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        times << QTime::fromString(t, QStringLiteral("HH:mm"));
    return times;
}

void TestPillStock::counts_down_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("counted");
    // Qt Test wants a row's values to match the column types exactly, hence the qint64(...) around
    // the pill numbers in the rows.
    QTest::addColumn<qint64>("pills");
    QTest::addColumn<int>("dose");
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<QString>("last_dose"); // local, empty for none

    // Plain ints, to fit the int column for the status.
    const int lasting = StockLeft::Lasting, out = StockLeft::RanOut, unused = StockLeft::Unused;
    // Both zones share the same expected wall-clock results, so a clock change must not add or
    // drop a dose.
    for (const char *zone : {"Europe/Moscow", "Europe/Berlin"}) {
        const QString z = QLatin1String(zone);
        const QByteArray n = QByteArray(zone) + ": ";
        // Two calls a day from noon on 1 January: the 1st's evening, then
        // two a day; the tenth pill goes on the 6th at 08:00.
        QTest::newRow(n + "0 days")
            << z << "2027-01-01 12:00" << qint64(10) << 1 << "08:00,20:00"
            << "2027-01-01 12:00" << lasting << qint64(10) << "2027-01-06 08:00";
        QTest::newRow(n + "a call just come")
            << z << "2027-01-01 12:00" << qint64(10) << 1 << "08:00,20:00"
            << "2027-01-01 20:00" << lasting << qint64(9) << "2027-01-06 08:00";
        QTest::newRow(n + "1 day")
            << z << "2027-01-01 12:00" << qint64(10) << 1 << "08:00,20:00"
            << "2027-01-02 12:00" << lasting << qint64(8) << "2027-01-06 08:00";
        QTest::newRow(n + "10 days")
            << z << "2027-01-01 12:00" << qint64(30) << 1 << "08:00,20:00"
            << "2027-01-11 12:00" << lasting << qint64(10) << "2027-01-16 08:00";
        QTest::newRow(n + "dose 2")
            << z << "2027-01-01 12:00" << qint64(10) << 2 << "08:00,20:00"
            << "2027-01-02 12:00" << lasting << qint64(6) << "2027-01-03 20:00";
        // Five pills at two a dose make two doses, on the 1st at 20:00 and the 2nd at 08:00. The
        // fifth pill stays in the box, as the next row shows with 1 left.
        QTest::newRow(n + "an odd pill is no dose")
            << z << "2027-01-01 12:00" << qint64(5) << 2 << "08:00,20:00"
            << "2027-01-01 20:00" << lasting << qint64(3) << "2027-01-02 08:00";
        QTest::newRow(n + "ran out")
            << z << "2027-01-01 12:00" << qint64(5) << 2 << "08:00,20:00"
            << "2027-01-05 12:00" << out << qint64(1) << "2027-01-02 08:00";
        QTest::newRow(n + "ran out long ago, never below 0")
            << z << "2026-12-01 12:00" << qint64(3) << 1 << "09:00"
            << "2027-06-01 12:00" << out << qint64(0) << "2026-12-04 09:00";
        // With nothing to take, the last dose is the moment of counting, 10:00, and not a 09:00
        // call.
        QTest::newRow(n + "counted empty")
            << z << "2026-12-31 10:00" << qint64(0) << 1 << "09:00"
            << "2026-12-31 10:00" << out << qint64(0) << "2026-12-31 10:00";
        QTest::newRow(n + "no call on") << z << "2027-01-01 12:00" << qint64(10) << 1 << ""
                                        << "2027-02-01 12:00" << unused << qint64(10) << "";
        // Europe/Berlin goes from 02:00 to 03:00 on 28 March, Moscow does
        // not: the 08:00 call still rings once a day at 08:00.
        QTest::newRow(n + "across 28 March")
            << z << "2027-03-27 12:00" << qint64(3) << 1 << "08:00"
            << "2027-03-29 09:00" << lasting << qint64(1) << "2027-03-30 08:00";
        QTest::newRow(n + "02:30 on 28 March rings once")
            << z << "2027-03-27 12:00" << qint64(3) << 1 << "02:30"
            << "2027-03-28 12:00" << lasting << qint64(2) << "2027-03-30 02:30";
        // Berlin's clocks go back on 31 October: 02:30 comes twice, one dose.
        QTest::newRow(n + "02:30 on 31 October rings once")
            << z << "2027-10-30 12:00" << qint64(3) << 1 << "02:30" << "2027-11-01 12:00"
            << lasting << qint64(1) << "2027-11-02 02:30";
        // The 365 calls from 2 January 2027 to 1 January 2028 leave 1000 - 365 = 635.
        QTest::newRow(n + "a year on")
            << z << "2027-01-01 12:00" << qint64(1000) << 1 << "08:00"
            << "2028-01-01 12:00" << lasting << qint64(635) << "2029-09-27 08:00";
    }
}

void TestPillStock::counts_down()
{
    QFETCH(QString, zone);
    QFETCH(QString, counted);
    QFETCH(qint64, pills);
    QFETCH(int, dose);
    QFETCH(QString, times);
    QFETCH(QString, now);
    QFETCH(int, status);
    QFETCH(qint64, left);
    QFETCH(QString, last_dose);
    const QTimeZone tz(zone.toLatin1());
    // A zone unknown to the system stops the row here, before it can give misleading times.
    QVERIFY(tz.isValid());
    const StockCount count {pills, at(counted, tz).toSecsSinceEpoch(), dose};
    const StockLeft got = pills_left(count, times_of(times), at(now, tz), tz);
    QCOMPARE(int(got.status), status);
    QCOMPARE(got.pills, left);
    // Back to the row's zone before formatting, since the table holds local readings; an invalid
    // moment becomes the empty string that means none.
    QCOMPARE(got.last_dose.isValid()
                 ? got.last_dose.toTimeZone(tz).toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                 : QString(),
             last_dose);
}

// 254 calls in one box, one a minute from 08:00: a day takes 254 pills.
void TestPillStock::counts_a_full_box_of_calls()
{
    const QTimeZone tz("Europe/Berlin");
    QVector<QTime> times;
    // The last call is 253 minutes after 08:00, at 12:13, so the list stays within one day.
    for (int i = 0; i < 254; ++i)
        times << QTime(8, 0).addSecs(60 * i);
    const StockCount count {100000, at("2027-03-27 00:00", tz).toSecsSinceEpoch(), 1};
    const StockLeft got = pills_left(count, times, at("2027-03-29 00:00", tz), tz);
    QCOMPARE(got.pills, qint64(100000 - 2 * 254));
    // 100000 = 393 days of 254 and 178 more: the 178th call of the 394th day.
    QCOMPARE(got.last_dose, at("2028-04-23 10:57", tz));
    // Both limits are call times, and 08:10 through 08:20 holds eleven calls; ten means that just
    // one of the limits counts.
    QCOMPARE(doses_between(times, at("2027-03-27 08:10", tz), at("2027-03-27 08:20", tz), tz),
             qint64(10));
}

QTEST_GUILESS_MAIN(TestPillStock)
#include "tst_pill_stock.moc"
