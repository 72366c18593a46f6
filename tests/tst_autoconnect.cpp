// The device noticed by itself: connected at start and on plug, closed on
// unplug, never chosen silently among several, and what the window knows
// the device holds, across the changes of the clock.

#include "clock.h"
#include "fake_hid.h"
#include "schedule_window.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTimer>

using fake_hid::Interface;

static const std::string SECOND = "/dev/hidraw4#vid_16c0&pid_05df";

class TestAutoconnect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void at_start_data();
    void at_start();
    void plug_and_unplug_data();
    void plug_and_unplug();
    void fast_replug_reconnects();
    void node_opens_late();
    void unplug_during_a_transfer_data();
    void unplug_during_a_transfer();
    void flood_of_events_is_one_look();
    void failed_monitor_leaves_connect();
    void what_the_device_holds();
    void clock_changes_data();
    void clock_changes();
    void pills_running_out_are_told_at_start_data();
    void pills_running_out_are_told_at_start();

private:
    void start(bool monitor = true, bool descriptor = false);
    QString line() const { return child<QLabel>(w.data(), "device_state")->text(); }
    QString full() const { return child<QLabel>(w.data(), "device_state")->toolTip(); }
    bool buttons_enabled() const
    {
        return child(w.data(), "Btn_ReadAll")->isEnabled()
            && child(w.data(), "SaveButton")->isEnabled();
    }
    int opens() const;

    QScopedPointer<Widget> w;
};

void TestAutoconnect::init()
{
    write_settings("[General]\nNUM_BOX=1\nNUM_BOX_CALL=2\n");
    fake_hid::reset();
    DevHandle = nullptr;
    datasize = 0;
}

void TestAutoconnect::cleanup()
{
    w.reset();
    set_clock({});
}

void TestAutoconnect::start(bool monitor, bool descriptor)
{
    fake_hid::script().monitor = monitor;
    fake_hid::script().monitor_descriptor = descriptor;
    w.reset(new Widget);
}

int TestAutoconnect::opens() const
{
    int n = 0;
    for (const std::string &call : fake_hid::calls())
        n += call.rfind("open", 0) == 0 ? 1 : 0;
    return n;
}

Q_DECLARE_METATYPE(std::vector<Interface>)

void TestAutoconnect::at_start_data()
{
    QTest::addColumn<bool>("monitor");
    QTest::addColumn<std::vector<Interface>>("interfaces");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("line");

    const std::vector<Interface> one {{DEVICE_PATH}};
    QTest::newRow("one device") << true << one << true << "Подключено · Не записано";
    QTest::newRow("none") << true << std::vector<Interface> {} << false
                          << "Не подключено · Не записано";
    QTest::newRow("two: none is taken") << true << std::vector<Interface> {{DEVICE_PATH}, {SECOND}}
                                        << false << "Несколько устройств: нажмите «Подключить»";
    Interface gone {DEVICE_PATH};
    gone.opens = false;
    QTest::newRow("two, one of which does not open")
        << true << std::vector<Interface> {gone, {SECOND}} << true << "Подключено · Не записано";
    // Without a monitor nothing would notice the device going: Connect it is.
    QTest::newRow("no monitor") << false << one << false << "Не подключено · Не записано";
}

void TestAutoconnect::at_start()
{
    QFETCH(bool, monitor);
    QFETCH(std::vector<Interface>, interfaces);
    QFETCH(bool, connected);
    QFETCH(QString, line);

    fake_hid::script().interfaces = interfaces;
    BoxAnswerer answerer;
    start(monitor);
    QCoreApplication::processEvents();
    QCOMPARE(answerer.boxes.size(), 0); // no box of Connect's
    QCOMPARE(DevHandle != nullptr, connected);
    QCOMPARE(fake_hid::open_handles(), connected ? 1 : 0);
    QCOMPARE(datasize, connected ? 4 : 0);
    QCOMPARE(buttons_enabled(), connected);
    QCOMPARE(this->line(), line);
}

void TestAutoconnect::plug_and_unplug_data()
{
    QTest::addColumn<bool>("descriptor");
    QTest::newRow("woken") << false;
    QTest::newRow("descriptor") << true;
}

void TestAutoconnect::plug_and_unplug()
{
    QFETCH(bool, descriptor);
    start(true, descriptor);
    QCOMPARE(line(), QStringLiteral("Не подключено · Не записано"));

    for (int round = 0; round < 3; ++round) {
        fake_hid::plug({DEVICE_PATH});
        if (!descriptor) {
            // Answered within the event loop's next turn.
            QCoreApplication::processEvents();
            QVERIFY(DevHandle);
        }
        QTRY_VERIFY(DevHandle);
        QCOMPARE(opens(), round + 1); // one connection per plug
        QVERIFY(buttons_enabled());
        QCOMPARE(line(), QStringLiteral("Подключено · Не записано"));

        DebugLines debug;
        fake_hid::unplug(DEVICE_PATH);
        QTRY_VERIFY(!DevHandle);
        QCOMPARE(debug.lines.count("Device closed"), 1);
        QCOMPARE(fake_hid::open_handles(), 0);
        QVERIFY(!child(w.data(), "Btn_ReadAll")->isEnabled());
        QVERIFY(!child(w.data(), "SaveButton")->isEnabled());
        QCOMPARE(line(), QStringLiteral("Отключено · Не записано"));
    }
    // A second device while one is open changes nothing.
    fake_hid::plug({DEVICE_PATH});
    QTRY_VERIFY(DevHandle);
    hid::Device *open = DevHandle;
    fake_hid::plug({SECOND});
    QCoreApplication::processEvents();
    QTRY_COMPARE(fake_hid::listings(), 1 + 3 * 2 + 2); // start, 3 rounds, 2 plugs
    QCOMPARE(DevHandle, open);
    QCOMPARE(line(), QStringLiteral("Подключено · Не записано"));
}

// Out and in again before the window looked: the old handle is dead even
// though the path is back.
void TestAutoconnect::fast_replug_reconnects()
{
    fake_hid::script().interfaces = {{DEVICE_PATH}};
    start();
    QVERIFY(DevHandle);
    DebugLines debug;
    fake_hid::unplug(DEVICE_PATH);
    fake_hid::plug({DEVICE_PATH});
    QCoreApplication::processEvents();
    QCOMPARE(debug.lines.count("Device closed"), 1);
    QVERIFY(DevHandle);
    QCOMPARE(opens(), 2);
    QCOMPARE(fake_hid::open_handles(), 1);
    QVERIFY(buttons_enabled());
    // The new handle works.
    QCOMPARE(press(w.data(), "Btn_ReadAll").text, QStringLiteral("Данные получены"));
}

// Until the system's rules have run the node is not the user's.
void TestAutoconnect::node_opens_late()
{
    start();
    Interface late {DEVICE_PATH};
    late.opens = false;
    fake_hid::plug(late);
    QCoreApplication::processEvents();
    QVERIFY(!DevHandle);
    QCOMPARE(line(), QStringLiteral("Нет доступа к устройству"));
    QVERIFY2(full().contains("Permission denied"), qPrintable(full()));
    QTimer::singleShot(500, [] { fake_hid::script().interfaces[0].opens = true; });
    QTRY_VERIFY(DevHandle);
    QVERIFY(opens() > 1);
    QVERIFY(buttons_enabled());
    QCOMPARE(line(), QStringLiteral("Подключено · Не записано"));
}

void TestAutoconnect::unplug_during_a_transfer_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("at_request");
    QTest::addColumn<QString>("held"); // what the line says the device holds after
    // Part of a write may have arrived: the device's words are not known.
    QTest::newRow("Save all, after the first word")
        << QByteArray("SaveButton") << 1 << "Не записано";
    QTest::newRow("Save all, at the clock word") << QByteArray("SaveButton") << 2 << "Не записано";
    QTest::newRow("Read all") << QByteArray("Btn_ReadAll") << 1 << "Записано 31.12.2026 14:05";
}

void TestAutoconnect::unplug_during_a_transfer()
{
    QFETCH(QByteArray, button);
    QFETCH(int, at_request);
    QFETCH(QString, held);
    // Both calls passed an hour ago today: a write would move them on a day.
    const QDateTime now = QDateTime(QDate(2026, 12, 31), QTime(14, 5));
    set_clock([now] { return now; });
    write_settings("[General]\nNUM_BOX=1\nNUM_BOX_CALL=2\n[times]\ntime1="
                   + QByteArray::number(now.addSecs(-3600).toSecsSinceEpoch())
                   + "\ntime2=" + QByteArray::number(now.addSecs(-7200).toSecsSinceEpoch())
                   + "\n[used]\nuse1=1\nuse2=1\n");
    fake_hid::script().interfaces = {{DEVICE_PATH}};
    fake_hid::script().words = {111, 222};
    start();
    QVERIFY(DevHandle);
    QCOMPARE(press(w.data(), "SaveButton").text, QStringLiteral("Данные сохранены"));
    const QVector<unsigned int> times = u_time.mid(0, NUM_CALLS);
    const QVector<unsigned char> flags = is_used;
    fake_hid::script().unplug_at_request = int(fake_hid::reports().size()) + at_request;
    fake_hid::script().unplug_path = DEVICE_PATH;

    const SeenBox box = press(w.data(), button.constData());
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.startsWith(QStringLiteral("Ошибка передачи данных\nУстройство отключено во "
                                                "время передачи")),
             qPrintable(box.text));
    QCOMPARE(u_time.mid(0, NUM_CALLS), times);
    QCOMPARE(is_used, flags);
    QVERIFY(!DevHandle);
    QVERIFY(!child(w.data(), "SaveButton")->isEnabled());
    QCOMPARE(line(), QStringLiteral("Отключено · %1").arg(held));
    QSettings file("settings.cfg", QSettings::IniFormat);
    if (button == "SaveButton") {
        // The file keeps the window's times, and no record of the write.
        QCOMPARE(file.value("times/time1").toLongLong(), qint64(times[0]));
        QCOMPARE(file.value("device/words").toString(), QString());
        QCOMPARE(file.value("device/written").toInt(), 0);
    }
}

void TestAutoconnect::flood_of_events_is_one_look()
{
    fake_hid::script().interfaces = {{DEVICE_PATH}};
    start();
    const int before = fake_hid::listings();
    for (int i = 0; i < 1000; ++i)
        fake_hid::announce(i % 2 == 0, SECOND);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(fake_hid::listings(), before + 1);
    QVERIFY(DevHandle);
    QCOMPARE(opens(), 1);
}

void TestAutoconnect::failed_monitor_leaves_connect()
{
    start();
    QVERIFY(fake_hid::monitor_open());
    fake_hid::script().monitor_fails = true;
    fake_hid::plug({DEVICE_PATH});
    QCoreApplication::processEvents();
    QVERIFY(!fake_hid::monitor_open());
    // Connect works as ever.
    QCOMPARE(press(w.data(), "ConnectButton").text, QStringLiteral("Устройство подключено"));
    QVERIFY(buttons_enabled());
}

void TestAutoconnect::what_the_device_holds()
{
    // The editor moves a passed time on by the system's clock: the fixed
    // one stays this side of it, and the call is still to come.
    const QDateTime now
        = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() / 60 * 60 - 60);
    set_clock([now] { return now; });
    write_settings("[General]\nNUM_BOX=1\nNUM_BOX_CALL=2\n[times]\ntime1="
                   + QByteArray::number(tomorrow_at(8, 0)) + "\n[used]\nuse1=1\n");
    fake_hid::script().interfaces = {{DEVICE_PATH}};
    start();
    const QString when = now.toString("dd.MM.yyyy HH:mm");
    auto *on = child<QCheckBox>(w.data(), "checkBox1");
    QVERIFY(on->isChecked());
    QCOMPARE(line(), QStringLiteral("Подключено · Не записано"));
    QCOMPARE(press(w.data(), "SaveButton").text, QStringLiteral("Данные сохранены"));
    QCOMPARE(line(), QStringLiteral("Подключено · Записано %1").arg(when));
    QCOMPARE(full(), QStringLiteral("Подключено\nЗаписано в устройство %1").arg(when));

    // Kept in the file, as sent.
    QSettings file("settings.cfg", QSettings::IniFormat);
    QCOMPARE(file.value("device/written").toLongLong(), now.toSecsSinceEpoch());
    QCOMPARE(file.value("device/words").toString(), QStringLiteral("%1 0").arg(tomorrow_at(8, 0)));
    QCOMPARE(file.value("device/offset").toInt(), now.offsetFromUtc());

    click_checkbox(on);
    QCOMPARE(line(), QStringLiteral("Подключено · Изменения не записаны"));
    QCOMPARE(full(),
             QStringLiteral("Подключено\nЗаписано в устройство %1. Изменения не "
                            "записаны в устройство")
                 .arg(when));
    show_schedule_window(w.data());
    auto *window = child<ScheduleWindow>(w.data(), "ScheduleWindow");
    QCOMPARE(child<QLabel>(window, "device_state")->text(), full());
    w->undo();
    QCOMPARE(line(), QStringLiteral("Подключено · Записано %1").arg(when));
    // The schedule window follows.
    QCOMPARE(child<QLabel>(window, "device_state")->text(), full());

    // The next start knows it too; a read that brings other words says so.
    w.reset();
    fake_hid::script().words = {0, 0};
    start();
    QCOMPARE(line(), QStringLiteral("Подключено · Записано %1").arg(when));
    QCOMPARE(press(w.data(), "Btn_ReadAll").text, QStringLiteral("Данные получены"));
    QCOMPARE(device_words, QVector<quint32>({0, 0}));
    QCOMPARE(line(), QStringLiteral("Подключено · Записано %1").arg(when));
    QVERIFY(!child<QCheckBox>(w.data(), "checkBox1")->isChecked()); // the device's schedule
}

void TestAutoconnect::clock_changes_data()
{
    QTest::addColumn<QDateTime>("written");
    QTest::addColumn<QDateTime>("later");
    QTest::addColumn<QString>("direction"); // as the zone has it here
    const QDateTime spring(QDate(2027, 3, 27), QTime(12, 0));
    const QDateTime autumn(QDate(2027, 10, 30), QTime(12, 0));
    QTest::newRow("2027-03-28") << spring << spring.addDays(1) << "летнее";
    QTest::newRow("2027-10-31") << autumn << autumn.addDays(1) << "зимнее";
}

void TestAutoconnect::clock_changes()
{
    QFETCH(QDateTime, written);
    QFETCH(QDateTime, later);
    QFETCH(QString, direction);
    // Berlin changes its clock that night; UTC and Moscow do not.
    const bool changes = written.offsetFromUtc() != later.offsetFromUtc();
    QDateTime now = written;
    set_clock([&now] { return now; });
    fake_hid::script().interfaces = {{DEVICE_PATH}};
    start();
    QCOMPARE(press(w.data(), "SaveButton").text, QStringLiteral("Данные сохранены"));

    const QString warning = QStringLiteral("Время перешло на %1: запишите расписание в "
                                           "устройство, иначе сигналы сдвинутся на час")
                                .arg(direction);
    // While the program runs: its minute's look at the clock says so.
    now = later;
    QMetaObject::invokeMethod(child<QTimer>(w.data(), "device_state_timer"), "timeout");
    QCOMPARE(full().contains(warning), changes);
    QCOMPARE(line().contains("время: запишите снова"), changes);

    // At the next start too, with no box.
    w.reset();
    {
        BoxAnswerer answerer;
        start();
        QCoreApplication::processEvents();
        QCOMPARE(answerer.boxes.size(), 0);
    }
    QCOMPARE(full().contains(warning), changes);

    // One Save all puts it right.
    QCOMPARE(press(w.data(), "SaveButton").text, QStringLiteral("Данные сохранены"));
    QVERIFY2(!full().contains(warning), qPrintable(full()));
    QVERIFY2(full().endsWith(later.toString("dd.MM.yyyy HH:mm")), qPrintable(full()));
}

void TestAutoconnect::pills_running_out_are_told_at_start_data()
{
    QTest::addColumn<int>("pills"); // counted an hour ago, one call a day at 08:00
    QTest::addColumn<bool>("told");
    QTest::newRow("3 days left") << 3 << true;
    QTest::newRow("30 days left") << 30 << false;
}

// A box that runs out within a week is told in the state line and its
// tooltip as the program starts, with no box to dismiss.
void TestAutoconnect::pills_running_out_are_told_at_start()
{
    QFETCH(int, pills);
    QFETCH(bool, told);
    const QDateTime now(QDate(2027, 1, 10), QTime(12, 0));
    set_clock([now] { return now; });
    const QDateTime eight(QDate(2027, 1, 11), QTime(8, 0));
    write_settings("[General]\nNUM_BOX=1\nNUM_BOX_CALL=2\n[names]\nname1=Metformin\n"
                   "[times]\ntime1="
                   + QByteArray::number(eight.toSecsSinceEpoch()) + "\n[used]\nuse1=1\n"
                   + "[stock]\npills1=" + QByteArray::number(pills)
                   + "\ncounted1=" + QByteArray::number(now.addSecs(-3600).toSecsSinceEpoch())
                   + "\ndose1=1\n");
    BoxAnswerer no_box;
    start(false);
    QTest::qWait(50);
    QCOMPARE(no_box.boxes.size(), 0);
    QCOMPARE(line().contains(QStringLiteral("Таблетки заканчиваются")), told);
    QCOMPARE(full().contains(QStringLiteral("Ячейка 1 («Metformin»): таблеток хватит до")), told);
}

QTEST_MAIN(TestAutoconnect)
#include "tst_autoconnect.moc"
