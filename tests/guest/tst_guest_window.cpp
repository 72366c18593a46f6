// The window's Connect, Save all and Read all over the real hidraw backend
// and the kernel's HID stack, against virtual devices made through uhid.
// Runs inside the test guest; anywhere else it skips.

#include "schedule_window.h"
#include "support.h"
#include "virtual_device.h"
#include "widget.h"
#include "widget_state.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

// Presses the window's buttons against virtual devices and compares three things: the message box,
// the global schedule state (u_time, is_used, time_set, datasize) and the words the device logged.
// Each slot gets a new window from init, makes its devices, connects, and only then sets the
// schedule globals and saves, reads or verifies. With two boxes of two calls, a save sends five
// words, four slots and then the clock, while a read asks for four. The failure rules count these
// requests from 1, so they depend on that order.
class TestGuestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void connect_finds_the_device_among_others();
    void save_all_delivers_the_schedule();
    void read_all_brings_the_words_back();
    void a_blank_device_keeps_the_times();
    void a_failing_request_fails_the_command_data();
    void a_failing_request_fails_the_command();
    void a_match_that_cannot_open_is_skipped();
    void another_feature_length_is_refused();
    void verify_reads_back_and_sends_nothing();

private:
    // The leading :: reaches the global helper; without it the name would find this one-argument
    // member and not compile.
    SeenBox press(const char *button) { return ::press(w.get(), button); }
    std::unique_ptr<Widget> w;
};

void TestGuestWindow::initTestCase()
{
    // Skipping in initTestCase skips all the test slots, so a machine without the device reports a
    // skip and not failures.
    if (qEnvironmentVariableIsEmpty("VELLOMIN_UHID_DEVICE"))
        QSKIP("needs the test guest's uhid device");
}

void TestGuestWindow::init()
{
    write_settings("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n");
    // This global outlives the window, so a length learnt from the previous slot's device, such as
    // 8, would otherwise carry over.
    datasize = 0;
    w.reset(new Widget);
}

void TestGuestWindow::cleanup()
{
    w.reset(); // closes the device before the next one is made
}

void TestGuestWindow::connect_finds_the_device_among_others()
{
    // One decoy differs in its ids and report length, the other only in its bus, so a lookup that
    // ignores the bus would not get past this test.
    VirtualDevice other("other", {"--vendor", "1234", "--product", "5678", "--feature-len", "8"});
    VirtualDevice bluetooth("bluetooth", {"--bus", "bluetooth"});
    VirtualDevice device("device", {});
    QVERIFY(!other.node.isEmpty() && !bluetooth.node.isEmpty() && !device.node.isEmpty());

    const SeenBox box = press("ConnectButton");
    QCOMPARE(box.text, QStringLiteral("Устройство подключено"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(datasize, 4); // a 5-byte feature report, learnt from the descriptor
    QVERIFY(child(w.get(), "Btn_ReadAll")->isEnabled());
    QVERIFY(child(w.get(), "SaveButton")->isEnabled());

    // What Save all sends reaches the matching device, and only that one.
    QCOMPARE(press("SaveButton").text, QStringLiteral("Данные сохранены"));
    // Four slots and the clock.
    QCOMPARE(device.set_words().size(), 5);
    QVERIFY(other.set_words().isEmpty());
    QVERIFY(bluetooth.set_words().isEmpty());
}

void TestGuestWindow::save_all_delivers_the_schedule()
{
    VirtualDevice device("device", {});
    QCOMPARE(press("ConnectButton").text, QStringLiteral("Устройство подключено"));
    // Values above 0x7fffffff would expose a signed conversion on the way. The last entry is the
    // clock; its 0 must be replaced by the current time during the save.
    u_time = {4000000000u, 4000000001u, 0xfedcba98u, 4000000003u, 0};
    is_used = {1, 0, 1, 1, 1};
    time_set = {1, 1, 1, 1};
    const quint32 before = quint32(QDateTime::currentSecsSinceEpoch());
    QCOMPARE(press("SaveButton").text, QStringLiteral("Данные сохранены"));
    const QList<quint32> words = device.set_words();
    QCOMPARE(words.size(), 5);
    // Slot 1 is switched off in is_used, so it goes out as 0 although its time is 4000000001.
    QCOMPARE(words.mid(0, 4), QList<quint32>({4000000000u, 0u, 0xfedcba98u, 4000000003u}));
    QCOMPARE(words[4], u_time[4]);
    // The clock word must be taken during the save; the 2 seconds allow for a slow run.
    QVERIFY(words[4] >= before && words[4] <= before + 2);

    // Little-endian on the wire, after report ID 0.
    QFile f(device.log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY2(f.readAll().contains("SET 00 98 ba dc fe"), qPrintable(device.log));
}

void TestGuestWindow::read_all_brings_the_words_back()
{
    VirtualDevice device("device", {"--get-words", "4000000000,0,0xffffffff,123"});
    QCOMPARE(press("ConnectButton").text, QStringLiteral("Устройство подключено"));
    // Entries that the read must leave alone: the clock, which is not among the four words read,
    // and slot 1, for which the device answers 0.
    const quint32 clock = u_time[4];
    const quint32 kept = u_time[1];
    QCOMPARE(press("Btn_ReadAll").text, QStringLiteral("Данные получены"));
    // A 0 switches slot 1 off but keeps its time, while 0xffffffff is taken as an ordinary time.
    // The clock's own flag, the fifth, stays 1.
    QCOMPARE(u_time, QVector<unsigned int>({4000000000u, kept, 0xffffffffu, 123u, clock}));
    QCOMPARE(is_used, QVector<unsigned char>({1, 0, 1, 1, 1}));
}

// A new or reset device answers 0 for every slot: each is switched off
// and keeps the time it had.
void TestGuestWindow::a_blank_device_keeps_the_times()
{
    VirtualDevice device("device", {"--get-words", "0,0,0,0"});
    QCOMPARE(press("ConnectButton").text, QStringLiteral("Устройство подключено"));
    const quint32 clock = u_time[4];
    // All four times are nonzero and one slot is already off, so a read that stored the zeros or
    // skipped a flag would show.
    u_time = {4000000000u, 4000000060u, 4000000120u, 4000000180u, clock};
    is_used = {1, 1, 0, 1, 1};
    QCOMPARE(press("Btn_ReadAll").text, QStringLiteral("Данные получены"));
    QCOMPARE(u_time,
             QVector<unsigned int>({4000000000u, 4000000060u, 4000000120u, 4000000180u, clock}));
    QCOMPARE(is_used, QVector<unsigned char>({0, 0, 0, 0, 1}));
}

void TestGuestWindow::a_failing_request_fails_the_command_data()
{
    // The number in fail is the request that goes wrong. Connecting uses none up, so 2 is the
    // second slot and 5 the clock of a save, and 3 is the third slot of a read.
    QTest::addColumn<QString>("fail");
    QTest::addColumn<bool>("write");
    QTest::newRow("slot write refused") << "2:error" << true;
    QTest::newRow("clock write refused") << "5:error" << true;
    QTest::newRow("read refused") << "3:error" << false;
    QTest::newRow("short read") << "2:short" << false;
}

void TestGuestWindow::a_failing_request_fails_the_command()
{
    QFETCH(QString, fail);
    QFETCH(bool, write);
    VirtualDevice device("device", {"--get-words", "11,22,33,44", "--fail", fail});
    QCOMPARE(press("ConnectButton").text, QStringLiteral("Устройство подключено"));
    // Copied after connecting, so the comparison below covers the read alone.
    const QVector<unsigned int> times = u_time;
    const SeenBox box = press(write ? "SaveButton" : "Btn_ReadAll");
    QCOMPARE(box.text, QStringLiteral("Ошибка передачи данных"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    if (write) {
        QCOMPARE(device.set_words().size(), 5); // every word still sent, in step
    } else {
        QCOMPARE(u_time, times); // a failed read changes nothing
    }
}

void TestGuestWindow::a_match_that_cannot_open_is_skipped()
{
    VirtualDevice gone("gone", {});
    VirtualDevice device("device", {});
    QVERIFY(QFile::remove(gone.node)); // listed in sysfs, but no node to open
    // Has to exist before the press, since the message it looks for comes while connecting.
    DebugLines debug;
    QCOMPARE(press("ConnectButton").text, QStringLiteral("Устройство подключено"));
    // value(0) gives an empty string when no line matches, so a missing message fails the check
    // instead of indexing an empty list.
    QVERIFY2(debug.lines.filter("Cannot open").value(0).contains(gone.node),
             qPrintable(debug.lines.join('|')));
    QCOMPARE(press("SaveButton").text, QStringLiteral("Данные сохранены"));
    QCOMPARE(device.set_words().size(), 5);
    QVERIFY(gone.set_words().isEmpty());
}

void TestGuestWindow::another_feature_length_is_refused()
{
    VirtualDevice device("device", {"--feature-len", "8"});
    QCOMPARE(press("ConnectButton").text, QStringLiteral("Устройство подключено"));
    // Connecting succeeds and takes over the device's length; the refusal comes at the save,
    // before any word is sent.
    QCOMPARE(datasize, 8);
    const QVector<unsigned int> times = u_time;
    QCOMPARE(press("SaveButton").text, QStringLiteral("Ошибка передачи данных"));
    QVERIFY(device.set_words().isEmpty());
    QCOMPARE(u_time, times);
}

void TestGuestWindow::verify_reads_back_and_sends_nothing()
{
    // The same words, then the same but for box 2, call 1.
    VirtualDevice device("device",
                         {"--get-words", "4000000000,0,4000000600,0,4000000000,0,4000003600,0"});
    QCOMPARE(press("ConnectButton").text, QStringLiteral("Устройство подключено"));
    // Slot 1 has a time but is switched off, so the 0 in the device counts as equal. The second
    // pass differs only at index 2, box 2 call 1: 4000003600 against 4000000600, 50 minutes later.
    u_time = {4000000000u, 4000000300u, 4000000600u, 0u, u_time[4]};
    is_used = {1, 0, 1, 0, 1};
    const QVector<unsigned int> times = u_time;
    BoxAnswerer answerer;
    // One answer for each of the two boxes, queued before the calls that raise them.
    answerer.then(BoxAnswerer::click("Ok")).then(BoxAnswerer::click("Ok"));
    verify_device();
    verify_device();
    QCOMPARE(answerer.boxes.size(), 2);
    QCOMPARE(answerer.boxes[0].text,
             QStringLiteral("Устройство хранит в точности расписание окна."));
    // Formats in local time, so the expected text follows the guest's time zone instead of fixed
    // hours.
    auto hhmm = [](quint32 t) { return QDateTime::fromSecsSinceEpoch(t).toString("HH:mm"); };
    QCOMPARE(answerer.boxes[1].text,
             QStringLiteral("Расписание в устройстве отличается от окна:\n"
                            "Ячейка 2, сигнал 1: в окне %1, в устройстве %2")
                 .arg(hhmm(4000000600u), hhmm(4000003600u)));
    // Verifying only compares: the differing time from the device must not end up in the window's
    // schedule.
    QCOMPARE(u_time, times);
    QVERIFY(device.set_words().isEmpty()); // nothing went to the device
}

QTEST_MAIN(TestGuestWindow)
#include "tst_guest_window.moc"
