// Connect: which interface becomes the device, what the user is told, and
// what happens to the handle.

#include "fake_hid.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QApplication>
#include <QTest>

using fake_hid::Interface;

static const std::string DEVICE = "/dev/hidraw3#vid_16c0&pid_05df";
static const std::string OTHER = "/dev/hidraw1#vid_046d&pid_c52b";

class TestConnect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void search_data();
    void search();
    void connect_twice_replaces_the_handle();
    void device_gone_keeps_buttons_enabled();
    void close_only_a_real_handle();
    void ok_keeps_its_font_under_a_style_sheet_data();
    void ok_keeps_its_font_under_a_style_sheet();

private:
    SeenBox press_connect(Widget &w);
};

void TestConnect::init()
{
    write_settings("[General]\nNUM_BOX=1\nNUM_BOX_CALL=1\n");
    fake_hid::reset();
    DevHandle = nullptr;
    datasize = 0;
}

SeenBox TestConnect::press_connect(Widget &w)
{
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(w.findChild<QWidget *>("ConnectButton"), Qt::LeftButton);
    return answerer.boxes.value(0);
}

Q_DECLARE_METATYPE(std::vector<Interface>)
Q_DECLARE_METATYPE(std::vector<std::string>)

void TestConnect::search_data()
{
    QTest::addColumn<bool>("list_fails");
    QTest::addColumn<std::vector<Interface>>("interfaces");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("datasize");
    QTest::addColumn<std::vector<std::string>>("calls");

    const Interface device {DEVICE, true, true, 5};
    const Interface other {OTHER, true, true, 5};
    QTest::newRow("no interface") << false << std::vector<Interface> {} << false << 0
                                  << std::vector<std::string> {"list", "path 0", "free"};
    QTest::newRow("enumeration refused") << true << std::vector<Interface> {device} << false << 0
                                         << std::vector<std::string> {"list"};
    QTest::newRow("no match") << false << std::vector<Interface> {other, other} << false << 0
                              << std::vector<std::string> {"list", "path 0", "path 1", "path 2",
                                                           "free"};
    QTest::newRow("upper-case path does not match")
        << false << std::vector<Interface> {{"/dev/hidraw0#VID_16C0&PID_05DF", true, true, 5}}
        << false << 0 << std::vector<std::string> {"list", "path 0", "path 1", "free"};
    QTest::newRow("match after others")
        << false << std::vector<Interface> {other, device} << true << 4
        << std::vector<std::string> {"list", "path 0", "path 1", "open 1", "free"};
    QTest::newRow("match fails to open, then nothing")
        << false << std::vector<Interface> {{DEVICE, true, false, 5}} << false << 0
        << std::vector<std::string> {"list", "path 0", "open 0", "path 1", "free"};
    QTest::newRow("two matches: the first is used, the second never fetched")
        << false
        << std::vector<Interface> {device, {"/dev/hidraw4#vid_16c0&pid_05df", true, true, 9}}
        << true << 4 << std::vector<std::string> {"list", "path 0", "open 0", "free"};
    QTest::newRow("first match does not open, second does")
        << false
        << std::vector<Interface> {{DEVICE, true, false, 5},
                                   {"/dev/hidraw4#vid_16c0&pid_05df", true, true, 5}}
        << true << 4
        << std::vector<std::string> {"list", "path 0", "open 0", "path 1", "open 1", "free"};
    QTest::newRow("unreadable interface is skipped")
        << false << std::vector<Interface> {{OTHER, false, true, 5}, device} << true << 4
        << std::vector<std::string> {"list", "path 0", "path 1", "open 1", "free"};
    QTest::newRow("capabilities unreadable: connected, length kept")
        << false << std::vector<Interface> {{DEVICE, true, true, 0}} << true << 0
        << std::vector<std::string> {"list", "path 0", "open 0", "free"};
    QTest::newRow("longer feature report")
        << false << std::vector<Interface> {{DEVICE, true, true, 9}} << true << 8
        << std::vector<std::string> {"list", "path 0", "open 0", "free"};
}

void TestConnect::search()
{
    QFETCH(bool, list_fails);
    QFETCH(std::vector<Interface>, interfaces);
    QFETCH(bool, connected);
    QFETCH(int, datasize);
    QFETCH(std::vector<std::string>, calls);

    Widget w;
    fake_hid::script().list_fails = list_fails;
    fake_hid::script().interfaces = interfaces;
    DebugLines debug;
    const SeenBox box = press_connect(w);
    QCOMPARE(debug.lines.contains("No PnPhandle"), list_fails);

    QCOMPARE(box.text,
             connected ? QStringLiteral("Устройство подключено")
                       : QStringLiteral("Устройство не найдено"));
    QCOMPARE(box.icon, connected ? QMessageBox::Information : QMessageBox::Warning);
    QCOMPARE(box.buttons, QStringList("Ok"));
    QCOMPARE(box.roles, QList<QMessageBox::ButtonRole>({QMessageBox::AcceptRole}));
    QCOMPARE(box.font_size, 18);
    QCOMPARE(box.button_font_sizes, QList<int>({18}));
    QVERIFY(!box.has_parent);
    QVERIFY(box.modal);

    QCOMPARE(fake_hid::calls(), calls);
    QCOMPARE(::datasize, datasize);
    QCOMPARE(DevHandle != nullptr, connected);
    QCOMPARE(fake_hid::open_handles(), connected ? 1 : 0);
    QCOMPARE(w.findChild<QWidget *>("Btn_ReadAll")->isEnabled(), connected);
    QCOMPARE(w.findChild<QWidget *>("SaveButton")->isEnabled(), connected);
}

void TestConnect::connect_twice_replaces_the_handle()
{
    Widget w;
    fake_hid::script().interfaces = {{DEVICE, true, true, 5}};
    press_connect(w);
    hid::Device *first = DevHandle;
    const SeenBox again = press_connect(w);
    QCOMPARE(again.text, QStringLiteral("Устройство подключено"));
    QVERIFY(DevHandle);
    QCOMPARE(fake_hid::open_handles(), 1); // the first one was closed, not leaked
    QCOMPARE(fake_hid::calls(),
             std::vector<std::string>({"list", "path 0", "open 0", "free", "list", "path 0",
                                       "close 0", "open 0", "free"}));
    Q_UNUSED(first);

    // A later attempt that cannot open leaves no working handle behind.
    fake_hid::script().interfaces[0].opens = false;
    QCOMPARE(press_connect(w).text, QStringLiteral("Устройство не найдено"));
    QCOMPARE(DevHandle, nullptr);
    QCOMPARE(fake_hid::open_handles(), 0);
}

void TestConnect::device_gone_keeps_buttons_enabled()
{
    Widget w;
    fake_hid::script().interfaces = {{DEVICE, true, true, 5}};
    press_connect(w);
    hid::Device *handle = DevHandle;
    fake_hid::script().interfaces.clear();
    QCOMPARE(press_connect(w).icon, QMessageBox::Warning);
    QCOMPARE(DevHandle, handle);
    QCOMPARE(datasize, 4);
    QVERIFY(w.findChild<QWidget *>("Btn_ReadAll")->isEnabled());
    QVERIFY(w.findChild<QWidget *>("SaveButton")->isEnabled());
}

void TestConnect::close_only_a_real_handle()
{
    DebugLines debug;
    {
        Widget w; // never connected
    }
    {
        Widget w;
        fake_hid::script().interfaces = {{DEVICE, true, false, 5}};
        press_connect(w); // the open fails, so nothing is left to close
    }
    QVERIFY(!debug.lines.contains("Device closed"));
    QVERIFY2(debug.lines.filter("Cannot open").value(0).contains(QString::fromStdString(DEVICE)),
             qPrintable(debug.lines.join('|')));

    {
        Widget w;
        fake_hid::script().interfaces[0].opens = true;
        press_connect(w);
        press_connect(w);
    }
    QCOMPARE(debug.lines.count("Device closed"), 1);
    QCOMPARE(fake_hid::open_handles(), 0);
    QCOMPARE(DevHandle, nullptr);
}

// A sheet's font for the box itself overrides the box's own font; the
// button keeps the message font only because it is given it too.
void TestConnect::ok_keeps_its_font_under_a_style_sheet_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("size for message boxes") << "QMessageBox { font-size: 12pt; }";
    QTest::newRow("font for dialogs") << "QDialog { font: 10pt \"DejaVu Serif\"; }";
}

void TestConnect::ok_keeps_its_font_under_a_style_sheet()
{
    QFETCH(QString, sheet);
    qApp->setStyleSheet(sheet);
    Widget w;
    fake_hid::script().interfaces = {{DEVICE, true, true, 5}};
    const SeenBox box = press_connect(w);
    qApp->setStyleSheet(QString());
    QCOMPARE(box.text, QStringLiteral("Устройство подключено"));
    QCOMPARE(box.buttons, QStringList("Ok"));
    QCOMPARE(box.button_font_sizes, QList<int>({18}));
}

QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
