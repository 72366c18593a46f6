// A daily dose keeps its local time of day when the window shows it or
// Save all sends it after a daylight-saving change. CTest runs this in
// Europe/Berlin; the dose is set on a past day whose offset differs from
// today's, so the change lies between it and now whatever the date.

#include "alarm_time.h"
#include "fake_hid.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QComboBox>
#include <QTest>
#include <QTimeEdit>

class TestDaylightSaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passed_dose_keeps_its_time_of_day_data();
    void passed_dose_keeps_its_time_of_day();
};

void TestDaylightSaving::initTestCase()
{
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
}

void TestDaylightSaving::passed_dose_keeps_its_time_of_day_data()
{
    QTest::addColumn<bool>("send"); // else the slot is shown
    QTest::newRow("showing the slot") << false;
    QTest::newRow("Save all") << true;
}

void TestDaylightSaving::passed_dose_keeps_its_time_of_day()
{
    QFETCH(bool, send);
    const QDateTime now = QDateTime::currentDateTime();
    // Far from now, so that the clock cannot pass it during the test.
    const QTime dose = QTime(now.time().hour(), 0).addSecs(6 * 3600);
    QDateTime set;
    for (int back = 1; back <= 366 && !set.isValid(); ++back) {
        const QDateTime day(now.date().addDays(-back), dose, Qt::LocalTime);
        if (day.offsetFromUtc() != now.offsetFromUtc())
            set = day;
    }
    QVERIFY2(set.isValid(), "no daylight-saving change in the last year");
    const QDateTime expected = next_occurrence(dose, now);

    write_settings(
        QString("[General]\nNUM_BOX=1\nNUM_BOX_CALL=2\n[times]\ntime2=%1\n[used]\nuse2=1\n")
            .arg(set.toSecsSinceEpoch())
            .toLatin1());
    fake_hid::reset();
    datasize = 0;
    Widget w;
    QCOMPARE(u_time[1], unix_seconds(set));
    if (send) {
        QCOMPARE(connect_fake_device(&w).text, QStringLiteral("Устройство подключено"));
        QCOMPARE(press(&w, "SaveButton").text, QStringLiteral("Данные сохранены"));
        QCOMPARE(fake_hid::reports().at(1).bytes, fake_hid::report_bytes(unix_seconds(expected)));
    } else {
        w.findChild<QComboBox *>("comboBox_2")->setCurrentIndex(1);
        QCOMPARE(w.findChild<QTimeEdit *>("timeEdit1")->dateTime(), expected);
    }
    QCOMPARE(QDateTime::fromSecsSinceEpoch(u_time[1]).time(), dose);
    QCOMPARE(u_time[1], unix_seconds(expected));
}

QTEST_MAIN(TestDaylightSaving)
#include "tst_daylight_saving.moc"
