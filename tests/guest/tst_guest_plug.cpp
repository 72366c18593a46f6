// The window noticing the device by itself on the real kernel: plugged and
// unplugged uhid devices, seen through the program's own monitor. Runs
// inside the test guest; anywhere else it skips.

#include "support.h"
#include "virtual_device.h"
#include "widget.h"
#include "widget_state.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <csignal>
#include <memory>
#include <thread>

class TestGuestPlug : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void each_plug_connects_once_and_each_unplug_disables();
    void a_fast_replug_reconnects();
    void an_unplug_during_save_all_loses_nothing();
    void two_devices_wait_for_the_user();

private:
    bool connected() const
    {
        return DevHandle && child<QAbstractButton>(w.get(), "SaveButton")->isEnabled()
            && child<QAbstractButton>(w.get(), "Btn_ReadAll")->isEnabled();
    }
    bool disconnected() const
    {
        return !DevHandle && !child<QAbstractButton>(w.get(), "SaveButton")->isEnabled()
            && !child<QAbstractButton>(w.get(), "Btn_ReadAll")->isEnabled();
    }
    QString state() const { return child<QLabel>(w.get(), "device_state")->text(); }

    std::unique_ptr<Widget> w;
};

void TestGuestPlug::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("VELLOMIN_UHID_DEVICE"))
        QSKIP("needs the test guest's uhid device");
}

void TestGuestPlug::init()
{
    write_settings("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n");
    datasize = 0;
    w.reset(new Widget);
    QVERIFY(disconnected());
}

void TestGuestPlug::cleanup()
{
    w.reset();
}

// 50 plugs: each opens the device exactly once, without a box, within a
// second; each unplug closes it and disables Read all and Save all within
// a second. The slowest of each is in the log.
void TestGuestPlug::each_plug_connects_once_and_each_unplug_disables()
{
    qint64 slowest_connect = 0, slowest_disconnect = 0;
    BoxAnswerer no_box;
    for (int cycle = 0; cycle < 50; ++cycle) {
        const QString tag = QStringLiteral("plug%1").arg(cycle);
        {
            QElapsedTimer since_plug;
            since_plug.start();
            VirtualDevice device(tag, {});
            QVERIFY(!device.node.isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(connected(), 1000);
            slowest_connect = qMax(slowest_connect, since_plug.elapsed());
            QCOMPARE(state(), QStringLiteral("Подключено · Не записано"));
            // Nothing more opens it while it stays.
            QTest::qWait(20);
            QCOMPARE(device.opens(), 1);
        }
        QElapsedTimer since_unplug;
        since_unplug.start();
        QTRY_VERIFY_WITH_TIMEOUT(disconnected(), 1000);
        slowest_disconnect = qMax(slowest_disconnect, since_unplug.elapsed());
        QVERIFY2(state().startsWith(QStringLiteral("Отключено")), qPrintable(state()));
    }
    QCOMPARE(no_box.boxes.size(), 0);
    qInfo("slowest connect after a plug: %lld ms; slowest disable after an unplug: %lld ms",
          slowest_connect, slowest_disconnect);
}

// Gone and back within a few milliseconds, as a loose plug does: the new
// device is the one connected, and it answers.
void TestGuestPlug::a_fast_replug_reconnects()
{
    auto first = std::make_unique<VirtualDevice>("first", QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(connected(), 1000);
    first.reset();
    VirtualDevice again("again", {"--get-words", "0,0,0,0"});
    QTRY_VERIFY_WITH_TIMEOUT(connected() && again.opens() == 1, 2000);
    QCOMPARE(::press(w.get(), "Btn_ReadAll").text, QStringLiteral("Данные получены"));
}

// The device goes while Save all writes: the box says so, and the
// window's schedule is as it was before the write.
void TestGuestPlug::an_unplug_during_save_all_loses_nothing()
{
    // The second request is never answered: the device is pulled then.
    auto device = std::make_unique<VirtualDevice>("pulled", QStringList {"--fail", "2:noreply"});
    QTRY_VERIFY_WITH_TIMEOUT(connected(), 1000);
    u_time = {4000000000u, 4000000060u, 4000000120u, 4000000180u, u_time[4]};
    is_used = {1, 1, 0, 1, 1};
    time_set = {1, 1, 1, 1};
    const QVector<unsigned int> times = u_time.mid(0, 4);
    const QVector<unsigned char> flags = is_used;
    const qint64 pid = device->process.processId();
    const QString log = device->log;
    // Save all holds the event loop while it writes: a thread pulls the
    // device once the first word is in.
    std::thread puller([pid, log] {
        for (int i = 0; i < 500; ++i) {
            QFile f(log);
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains("SET "))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_t(pid), SIGKILL);
    });
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok")).then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(child(w.get(), "SaveButton"), Qt::LeftButton);
    puller.join();
    QVERIFY(!answerer.boxes.isEmpty());
    QVERIFY2(answerer.boxes[0].text.startsWith(
                 QStringLiteral("Ошибка передачи данных\nУстройство отключено во время передачи")),
             qPrintable(answerer.boxes[0].text));
    QCOMPARE(u_time.mid(0, 4), times);
    QCOMPARE(is_used, flags);
    QTRY_VERIFY_WITH_TIMEOUT(disconnected(), 1000);
    device.reset();
}

// Two reminders there at the start: neither is opened behind the user's
// back. (One plugged while another is connected leaves that one.)
void TestGuestPlug::two_devices_wait_for_the_user()
{
    w.reset();
    VirtualDevice one("one", {});
    VirtualDevice two("two", {});
    QVERIFY(!one.node.isEmpty() && !two.node.isEmpty());
    w.reset(new Widget);
    QTest::qWait(500);
    QVERIFY(disconnected());
    QVERIFY2(state().startsWith(QStringLiteral("Несколько устройств")), qPrintable(state()));
}

QTEST_MAIN(TestGuestPlug)
#include "tst_guest_plug.moc"
