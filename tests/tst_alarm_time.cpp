// The day arithmetic behind alarms that recur every day.

#include "alarm_time.h"

#include <QTest>
#include <QTimeZone>

#include <time.h>

// Checks first_at_or_after(), first_after() and next_occurrence() against tables; QtTest runs a
// slot once for each row its _data slot adds. initTestCase() runs first, and its failure stops the
// rest. The first table holds plain second counts, the second ISO texts with a zone named in each
// row, the third dates in the machine's zone.
class TestAlarmTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void moves_by_whole_days_data();
    void moves_by_whole_days();
    void keeps_the_local_time_of_day_data();
    void keeps_the_local_time_of_day();
    void next_occurrence_data();
    void next_occurrence();
};

// Without the zone's data the C library falls back to UTC without a word,
// and a run meant for another zone would check nothing new.
void TestAlarmTime::initTestCase()
{
    // TZ unset or empty means no particular zone was asked for, so there is nothing to check.
    const QByteArray zone = qgetenv("TZ");
    if (!zone.isEmpty())
        QVERIFY2(QTimeZone(zone).isValid(), zone.constData());
}

void TestAlarmTime::moves_by_whole_days_data()
{
    QTest::addColumn<quint32>("t");
    QTest::addColumn<quint32>("now");
    QTest::addColumn<quint32>("at_or_after"); // first_at_or_after(t, now)
    QTest::addColumn<quint32>("after"); // first_after(t, now)
    // This is 20453 whole days of 86400 s, so in the 1970 row 1 + 20453 * 86400 is now + 1, the
    // first step not behind now.
    const quint32 now = 1767139200; // 2026-12-31 00:00 UTC
    // Zero stands for no time at all and stays zero instead of being rolled forward.
    QTest::newRow("never set") << 0u << now << 0u << 0u;
    QTest::newRow("ahead") << now + 5 << now << now + 5 << now + 5;
    // The two functions part here: a time equal to now satisfies the first, while the second needs
    // a day more.
    QTest::newRow("equal") << now << now << now << now + 86400;
    QTest::newRow("30 s ago") << now - 30 << now << now - 30 + 86400 << now - 30 + 86400;
    QTest::newRow("exactly a day ago") << now - 86400 << now << now << now + 86400;
    // Three days on gives now - 10, still behind, so a fourth is needed.
    QTest::newRow("days ago") << now - 3 * 86400 - 10 << now << now + 86400 - 10
                              << now + 86400 - 10;
    QTest::newRow("1970") << 1u << now << 1 + 20453u * 86400 << 1 + 20453u * 86400;
    // 4000000000 is above 2147483647, so a signed 32-bit comparison would take it for the past.
    QTest::newRow("top bit set is ahead") << 4000000000u << now << 4000000000u << 4000000000u;
    // The first step not behind now, 100 + 49711 * 86400 = 4295030500, does not fit in 32 bits, so
    // the result stops at the largest value.
    QTest::newRow("end of 32-bit time") << 100u << 4294967290u << 4294967295u << 4294967295u;
}

void TestAlarmTime::moves_by_whole_days()
{
    QFETCH(quint32, t);
    QFETCH(quint32, now);
    QFETCH(quint32, at_or_after);
    QFETCH(quint32, after);
    QCOMPARE(first_at_or_after(t, now), at_or_after);
    QCOMPARE(first_after(t, now), after);
}

// The local time zone for the scope of one case.
class LocalZone
{
public:
    // Keeps whether TZ was set as well as its value, as unset and empty are different states to
    // restore. The variable belongs to the whole process, so scopes must nest.
    explicit LocalZone(const QByteArray &zone)
        : had(qEnvironmentVariableIsSet("TZ"))
        , old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library may go on using the zone it read earlier until tzset() reads TZ again.
        tzset();
    }
    ~LocalZone()
    {
        if (had)
            qputenv("TZ", old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool had;
    QByteArray old;
};

// Times as ISO 8601 with their offset, so that a time of day that comes
// twice is still one instant; an answer without an offset may be either.
void TestAlarmTime::keeps_the_local_time_of_day_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("t");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("not_before");
    QTest::addColumn<QString>("later_than");
    const QByteArray berlin = "Europe/Berlin";
    // 86400-second days made this 09:30.
    QTest::newRow("Berlin: January dose in April") << berlin << "2027-01-10T08:30:00+01:00"
                                                   << "2027-04-10T12:00:00+02:00"
                                                   << "2027-04-11T08:30:00+02:00"
                                                   << "2027-04-11T08:30:00+02:00";
    // Steps of 86400 s would give 07:30 winter time on the same day, also after now, so only the
    // time of day shows the difference.
    QTest::newRow("Berlin: July dose in December") << berlin << "2027-07-01T08:30:00+02:00"
                                                   << "2027-12-01T07:00:00+01:00"
                                                   << "2027-12-01T08:30:00+01:00"
                                                   << "2027-12-01T08:30:00+01:00";
    // Only 23 hours lie between the two doses: 07:30 UTC, then 06:30 UTC.
    QTest::newRow("Berlin: the morning after clocks go forward")
        << berlin << "2027-03-27T08:30:00+01:00"
        << "2027-03-28T07:00:00+02:00"
        << "2027-03-28T08:30:00+02:00"
        << "2027-03-28T08:30:00+02:00";
    // Here it is 25 hours: 06:30 UTC, then 07:30 UTC the next day.
    QTest::newRow("Berlin: the morning after clocks go back")
        << berlin << "2027-10-30T08:30:00+02:00"
        << "2027-10-31T07:00:00+01:00"
        << "2027-10-31T08:30:00+01:00"
        << "2027-10-31T08:30:00+01:00";
    // The only row of this table whose two answers differ, as now is already a valid answer for
    // the first function.
    QTest::newRow("Berlin: now is the rolled time itself") << berlin << "2027-01-10T08:30:00+01:00"
                                                           << "2027-04-11T08:30:00+02:00"
                                                           << "2027-04-11T08:30:00+02:00"
                                                           << "2027-04-12T08:30:00+02:00";
    QTest::newRow("Berlin: no change in between") << berlin << "2027-01-10T08:30:00+01:00"
                                                  << "2027-01-20T09:00:00+01:00"
                                                  << "2027-01-21T08:30:00+01:00"
                                                  << "2027-01-21T08:30:00+01:00";
    // The toolkit's resolution: a time that does not exist moves on by the
    // hour skipped; one that comes twice is either of the two.
    QTest::newRow("Berlin: 02:30 on the day it does not exist")
        << berlin << "2027-03-27T02:30:00+01:00"
        << "2027-03-28T00:00:00+01:00"
        << "2027-03-28T03:30:00+02:00"
        << "2027-03-28T03:30:00+02:00";
    // Expected without an offset: 02:30 is 00:30 UTC in summer time and 01:30 UTC in winter time,
    // and both pass.
    QTest::newRow("Berlin: 02:30 twice, a summer dose") << berlin << "2027-10-30T02:30:00+02:00"
                                                        << "2027-10-31T00:00:00+02:00"
                                                        << "2027-10-31T02:30:00"
                                                        << "2027-10-31T02:30:00";
    QTest::newRow("Berlin: 02:30 twice, a winter dose") << berlin << "2027-01-05T02:30:00+01:00"
                                                        << "2027-10-31T00:00:00+02:00"
                                                        << "2027-10-31T02:30:00"
                                                        << "2027-10-31T02:30:00";
    QTest::newRow("UTC: whole days as ever") << QByteArray("UTC") << "2027-01-10T08:30:00Z"
                                             << "2027-04-10T12:00:00Z"
                                             << "2027-04-11T08:30:00Z"
                                             << "2027-04-11T08:30:00Z";
    // The offset is +09:00 all year, so calendar days and steps of 86400 s agree.
    QTest::newRow("Tokyo, no daylight saving: whole days")
        << QByteArray("Asia/Tokyo") << "2027-01-10T08:30:00+09:00"
        << "2027-07-10T12:00:00+09:00"
        << "2027-07-11T08:30:00+09:00"
        << "2027-07-11T08:30:00+09:00";
}

void TestAlarmTime::keeps_the_local_time_of_day()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, t);
    QFETCH(QString, now);
    QFETCH(QString, not_before);
    QFETCH(QString, later_than);
    // Set before any conversion to local time, and named so that it lives to the end of the
    // function. A failing QCOMPARE returns, so the destructor still restores TZ.
    const LocalZone local(zone);
    auto seconds
        = [](const QString &iso) { return unix_seconds(QDateTime::fromString(iso, Qt::ISODate)); };
    auto local_text = [](quint32 s, const QString &like) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(s, Qt::LocalTime);
        // 2027-10-31T02:30:00 has 19 characters; an offset or a Z makes the text longer.
        if (like.size() == 19) // no offset
            return at.toString(Qt::ISODate);
        // Qt leaves the offset out of the text of a local time, hence the conversion. An offset of
        // 0 makes it UTC, printed with the Z that the UTC row expects.
        return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODate);
    };
    QCOMPARE(local_text(::first_at_or_after(seconds(t), seconds(now)), not_before), not_before);
    QCOMPARE(local_text(::first_after(seconds(t), seconds(now)), later_than), later_than);
}

void TestAlarmTime::next_occurrence_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("next");
    // The last day of the year, so that tomorrow also crosses into 2027.
    const QDate today(2026, 12, 31);
    const QDateTime ten(today, QTime(10, 0), Qt::LocalTime);
    QTest::newRow("later today") << QTime(21, 0) << ten
                                 << QDateTime(today, QTime(21, 0), Qt::LocalTime);
    QTest::newRow("earlier today: tomorrow")
        << QTime(8, 30) << ten << QDateTime(today.addDays(1), QTime(8, 30), Qt::LocalTime);
    // The answer must be later than now, equal is not enough; a time one second on, in the next
    // row, still falls today.
    QTest::newRow("now itself: tomorrow")
        << QTime(10, 0) << ten << QDateTime(today.addDays(1), QTime(10, 0), Qt::LocalTime);
    QTest::newRow("one second ahead")
        << QTime(10, 0, 1) << ten << QDateTime(today, QTime(10, 0, 1), Qt::LocalTime);
    // The next calendar day, not 86400 s on: Berlin's clocks change in the
    // nights after these days.
    for (const QDate day : {QDate(2027, 3, 27), QDate(2027, 10, 30)})
        QTest::addRow("earlier today, the day before %s", qPrintable(day.toString(Qt::ISODate)))
            << QTime(8, 30) << QDateTime(day, QTime(10, 0), Qt::LocalTime)
            << QDateTime(day.addDays(1), QTime(8, 30), Qt::LocalTime);
}

void TestAlarmTime::next_occurrence()
{
    QFETCH(QTime, time);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, next);
    // Without the :: the name would mean this slot, which takes no arguments.
    QCOMPARE(::next_occurrence(time, now), next);
}

// Runs the cases without an application object. The .moc include supplies the meta-object code
// that Q_OBJECT needs for a class defined in a .cpp.
QTEST_APPLESS_MAIN(TestAlarmTime)
#include "tst_alarm_time.moc"
