// The day arithmetic behind alarms that recur every day.

#include "alarm_time.h"

#include <QTest>
#include <QTimeZone>

class TestAlarmTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void moves_by_whole_days_data();
    void moves_by_whole_days();
    void next_occurrence_data();
    void next_occurrence();
};

// Without the zone's data the C library falls back to UTC without a word,
// and a run meant for another zone would check nothing new.
void TestAlarmTime::initTestCase()
{
    const QByteArray zone = qgetenv("TZ");
    if (!zone.isEmpty())
        QVERIFY2(QTimeZone(zone).isValid(), zone.constData());
}

void TestAlarmTime::moves_by_whole_days_data()
{
    QTest::addColumn<quint32>("t");
    QTest::addColumn<quint32>("now");
    QTest::addColumn<quint32>("not_before");
    QTest::addColumn<quint32>("later_than");
    const quint32 now = 1767139200; // 2026-12-31 00:00 UTC
    QTest::newRow("never set") << 0u << now << 0u << 0u;
    QTest::newRow("ahead") << now + 5 << now << now + 5 << now + 5;
    QTest::newRow("equal") << now << now << now << now + 86400;
    QTest::newRow("30 s ago") << now - 30 << now << now - 30 + 86400 << now - 30 + 86400;
    QTest::newRow("exactly a day ago") << now - 86400 << now << now << now + 86400;
    QTest::newRow("days ago") << now - 3 * 86400 - 10 << now << now + 86400 - 10
                              << now + 86400 - 10;
    QTest::newRow("1970") << 1u << now << 1 + 20453u * 86400 << 1 + 20453u * 86400;
    QTest::newRow("top bit set is ahead") << 4000000000u << now << 4000000000u << 4000000000u;
    QTest::newRow("end of 32-bit time") << 100u << 4294967290u << 4294967295u << 4294967295u;
}

void TestAlarmTime::moves_by_whole_days()
{
    QFETCH(quint32, t);
    QFETCH(quint32, now);
    QFETCH(quint32, not_before);
    QFETCH(quint32, later_than);
    QCOMPARE(::first_at_or_after(t, now), not_before);
    QCOMPARE(::first_after(t, now), later_than);
}

void TestAlarmTime::next_occurrence_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("next");
    const QDate today(2026, 12, 31);
    const QDateTime ten(today, QTime(10, 0), Qt::LocalTime);
    QTest::newRow("later today") << QTime(21, 0) << ten
                                 << QDateTime(today, QTime(21, 0), Qt::LocalTime);
    QTest::newRow("earlier today: tomorrow")
        << QTime(8, 30) << ten << QDateTime(today.addDays(1), QTime(8, 30), Qt::LocalTime);
    QTest::newRow("now itself: tomorrow")
        << QTime(10, 0) << ten << QDateTime(today.addDays(1), QTime(10, 0), Qt::LocalTime);
    QTest::newRow("one second ahead")
        << QTime(10, 0, 1) << ten << QDateTime(today, QTime(10, 0, 1), Qt::LocalTime);
}

void TestAlarmTime::next_occurrence()
{
    QFETCH(QTime, time);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, next);
    QCOMPARE(::next_occurrence(time, now), next);
}

QTEST_APPLESS_MAIN(TestAlarmTime)
#include "tst_alarm_time.moc"
