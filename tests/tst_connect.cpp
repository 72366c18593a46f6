// Connect: which interface becomes the device, what the user is told, and
// what happens to the handle.

#include "fake_hid.h"
#include "support.h"
#include "widget.h"
#include "widget_state.h"

#include <QApplication>
#include <QTest>

using fake_hid::Interface;

// Presses the connect button of a real Widget against a scripted HID layer and checks what
// follows. A test scripts the interfaces, presses the button, then compares the message box, the
// log of HID calls, the globals DevHandle and datasize, and which buttons are enabled. The log
// fixes the order of steps as well as the outcome: listing, reading paths, freeing the list, then
// opening. DevHandle and datasize outlive each window, so init() puts them back before every run.
static const std::string SECOND = "/dev/hidraw4#vid_16c0&pid_05df";
static const std::string OTHER = "/dev/hidraw1#vid_046d&pid_c52b";

static Interface cannot_open(const std::string &path)
{
    Interface i {path};
    i.opens = false;
    return i;
}

// The search must carry on past such an interface: its row expects "path 1" and "path 2" after the
// failed "path 0".
static Interface unreadable(const std::string &path)
{
    Interface i {path};
    i.readable = false;
    return i;
}

// The tests expect datasize to be one less than this length, so 9 gives 8. A length of 0 plays a
// device whose capabilities cannot be read, which leaves datasize as it was.
static Interface report_length(const std::string &path, unsigned short length)
{
    Interface i {path};
    i.report_length = length;
    return i;
}

class TestConnect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void search_data();
    void search();
    void connect_twice_replaces_the_handle();
    void several_devices_the_user_chooses_data();
    void several_devices_the_user_chooses();
    void windows_devices_are_told_by_their_instance();
    void device_gone_keeps_buttons_enabled();
    void close_only_a_real_handle();
    void ok_keeps_its_font_under_a_style_sheet_data();
    void ok_keeps_its_font_under_a_style_sheet();
};

// Qt Test calls this before every test function and again before every data row. Zeroing datasize
// gives the "length kept" row a known value to find unchanged.
void TestConnect::init()
{
    write_settings("[General]\nNUM_BOX=1\nNUM_BOX_CALL=1\n");
    fake_hid::reset();
    DevHandle = nullptr;
    datasize = 0;
}

// QVariant can carry these types through addColumn and QFETCH only once they are declared as
// metatypes.
Q_DECLARE_METATYPE(std::vector<Interface>)
Q_DECLARE_METATYPE(std::vector<std::string>)

void TestConnect::search_data()
{
    QTest::addColumn<bool>("list_fails");
    QTest::addColumn<std::vector<Interface>>("interfaces");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("datasize");
    // The number after "path" or "open" is the interface's place in the scripted list. One match
    // is opened once. Several are tried first: with the first of two refusing, "open 0" fails,
    // "open 1" succeeds and is closed again, and the second "open 1" is the handle that is kept.
    QTest::addColumn<std::vector<std::string>>("calls");

    const Interface device {DEVICE_PATH};
    const Interface other {OTHER};
    // The listing ends at the first index that has no interface, so n interfaces give n + 1 path
    // calls: none gives "path 0", two give "path 0" to "path 2".
    QTest::newRow("no interface") << false << std::vector<Interface> {} << false << 0
                                  << std::vector<std::string> {"list", "path 0", "free"};
    // With no list obtained there is nothing to free, so the log stops at "list" even though a
    // device is present.
    QTest::newRow("enumeration refused") << true << std::vector<Interface> {device} << false << 0
                                         << std::vector<std::string> {"list"};
    QTest::newRow("no match") << false << std::vector<Interface> {other, other} << false << 0
                              << std::vector<std::string> {"list", "path 0", "path 1", "path 2",
                                                           "free"};
    QTest::newRow("upper-case path does not match")
        << false << std::vector<Interface> {{"/dev/hidraw0#VID_16C0&PID_05DF"}} << false << 0
        << std::vector<std::string> {"list", "path 0", "path 1", "free"};
    QTest::newRow("match after others")
        << false << std::vector<Interface> {other, device} << true << 4
        << std::vector<std::string> {"list", "path 0", "path 1", "path 2", "free", "open 1"};
    QTest::newRow("match fails to open, then nothing")
        << false << std::vector<Interface> {cannot_open(DEVICE_PATH)} << false << 0
        << std::vector<std::string> {"list", "path 0", "path 1", "free", "open 0"};
    // Only one of the two opens: no question, as with one device.
    QTest::newRow("first match does not open, second does")
        << false << std::vector<Interface> {cannot_open(DEVICE_PATH), {SECOND}} << true << 4
        << std::vector<std::string> {"list",   "path 0", "path 1",  "path 2", "free",
                                     "open 0", "open 1", "close 1", "open 1"};
    QTest::newRow("unreadable interface is skipped")
        << false << std::vector<Interface> {unreadable(OTHER), device} << true << 4
        << std::vector<std::string> {"list", "path 0", "path 1", "path 2", "free", "open 1"};
    QTest::newRow("capabilities unreadable: connected, length kept")
        << false << std::vector<Interface> {report_length(DEVICE_PATH, 0)} << true << 0
        << std::vector<std::string> {"list", "path 0", "path 1", "free", "open 0"};
    QTest::newRow("longer feature report")
        << false << std::vector<Interface> {report_length(DEVICE_PATH, 9)} << true << 8
        << std::vector<std::string> {"list", "path 0", "path 1", "free", "open 0"};
}

void TestConnect::search()
{
    QFETCH(bool, list_fails);
    QFETCH(std::vector<Interface>, interfaces);
    QFETCH(bool, connected);
    // This local hides the global of the same name, which is why the check below writes
    // ::datasize.
    QFETCH(int, datasize);
    QFETCH(std::vector<std::string>, calls);

    Widget w;
    fake_hid::script().list_fails = list_fails;
    fake_hid::script().interfaces = interfaces;
    DebugLines debug;
    const SeenBox box = press(&w, "ConnectButton");
    QCOMPARE(debug.lines.contains("No PnPhandle"), list_fails);

    QCOMPARE(box.text,
             connected ? QStringLiteral("Устройство подключено")
                       : QStringLiteral("Устройство не найдено"));
    QCOMPARE(box.icon, connected ? QMessageBox::Information : QMessageBox::Warning);
    QCOMPARE(box.buttons, QStringList("Ok"));
    QCOMPARE(box_look_faults(box), QString());
    QVERIFY(box.modal);

    // Compared while w still exists, because destroying the window closes the handle.
    QCOMPARE(fake_hid::calls(), calls);
    QCOMPARE(::datasize, datasize);
    QCOMPARE(DevHandle != nullptr, connected);
    QCOMPARE(fake_hid::open_handles(), connected ? 1 : 0);
    QCOMPARE(child(&w, "Btn_ReadAll")->isEnabled(), connected);
    QCOMPARE(child(&w, "SaveButton")->isEnabled(), connected);
}

// The log runs on over both presses. The old handle is closed only after the second search has
// found a match, and before the new open.
void TestConnect::connect_twice_replaces_the_handle()
{
    Widget w;
    connect_fake_device(&w);
    QCOMPARE(connect_fake_device(&w).text, QStringLiteral("Устройство подключено"));
    QVERIFY(DevHandle);
    QCOMPARE(fake_hid::open_handles(), 1); // the first one was closed, not leaked
    QCOMPARE(fake_hid::calls(),
             std::vector<std::string>({"list", "path 0", "path 1", "free", "open 0", "list",
                                       "path 0", "path 1", "free", "close 0", "open 0"}));

    // A later attempt that cannot open leaves no working handle behind.
    fake_hid::script().interfaces[0].opens = false;
    QCOMPARE(press(&w, "ConnectButton").text, QStringLiteral("Устройство не найдено"));
    // The old handle was already closed when the open failed, so the pointer must be null and not
    // point at the closed device.
    QCOMPARE(DevHandle, nullptr);
    QCOMPARE(fake_hid::open_handles(), 0);
}

// Two devices: none is taken silently; the user picks one by its place.
void TestConnect::several_devices_the_user_chooses_data()
{
    QTest::addColumn<bool>("first_opens");
    QTest::addColumn<QString>("choice"); // empty: no question
    QTest::addColumn<QString>("result"); // empty: no box after the choice
    QTest::addColumn<int>("datasize"); // 0: nothing opened

    // A button carries the path up to the "#". The two devices differ in report length, so
    // datasize shows which one was opened: 4 for the first, 8 for the second.
    QTest::newRow("the second") << true << "/dev/hidraw4"
                                << "Устройство подключено" << 8;
    QTest::newRow("the first") << true << "/dev/hidraw0"
                               << "Устройство подключено" << 4;
    QTest::newRow("cancelled") << true << "Отмена"
                               << "" << 0;
    // A node that does not open is no device to choose.
    QTest::newRow("only one opens") << false << ""
                                    << "Устройство подключено" << 8;
}

void TestConnect::several_devices_the_user_chooses()
{
    QFETCH(bool, first_opens);
    QFETCH(QString, choice);
    QFETCH(QString, result);
    QFETCH(int, datasize);

    Widget w;
    fake_hid::script().interfaces
        = {first_opens ? Interface {DEVICE_PATH} : cannot_open(DEVICE_PATH),
           {OTHER},
           report_length(SECOND, 9)};
    // The answers are queued before the click, since a modal box keeps mouseClick from returning
    // until it is answered.
    BoxAnswerer answerer;
    if (!choice.isEmpty())
        answerer.then(BoxAnswerer::click(choice));
    answerer.then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(child(&w, "ConnectButton"), Qt::LeftButton);

    const int asked = choice.isEmpty() ? 0 : 1;
    // The second or the first chosen gives 2 boxes, a cancelled question 1, and a single usable
    // device 1.
    QCOMPARE(answerer.boxes.size(), asked + (result.isEmpty() ? 0 : 1));
    if (asked)
        QCOMPARE(answerer.boxes[0].buttons,
                 QStringList({"/dev/hidraw0", "/dev/hidraw4", "Отмена"}));
    // After a cancel there is no box at this index; value() then yields a default one, whose empty
    // text matches the empty result.
    QCOMPARE(answerer.boxes.value(asked).text, result);
    QCOMPARE(answerer.unexpected, 0);
    QCOMPARE(DevHandle != nullptr, datasize != 0);
    QCOMPARE(fake_hid::open_handles(), datasize != 0 ? 1 : 0); // the others closed again
    QCOMPARE(::datasize, datasize);
    QCOMPARE(child(&w, "SaveButton")->isEnabled(), datasize != 0);
}

// Both paths share vendor and product, so only the part between the second and third "#" tells
// them apart, and that part alone becomes the button's text.
void TestConnect::windows_devices_are_told_by_their_instance()
{
    const std::string guid = "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    Widget w;
    fake_hid::script().interfaces = {{"\\\\?\\hid#vid_16c0&pid_05df#7&1a2b3c4d&0&0000" + guid},
                                     {"\\\\?\\hid#vid_16c0&pid_05df#7&5e6f7a8b&0&0000" + guid}};
    BoxAnswerer answerer;
    answerer.then(BoxAnswerer::click("7&5e6f7a8b&0&0000")).then(BoxAnswerer::click("Ok"));
    QTest::mouseClick(child(&w, "ConnectButton"), Qt::LeftButton);
    QCOMPARE(answerer.boxes.value(0).buttons,
             QStringList({"7&1a2b3c4d&0&0000", "7&5e6f7a8b&0&0000", "Отмена"}));
    QCOMPARE(answerer.boxes.value(1).text, QStringLiteral("Устройство подключено"));
    QCOMPARE(fake_hid::calls().back(), "open 1");
    QCOMPARE(fake_hid::open_handles(), 1);
}

void TestConnect::device_gone_keeps_buttons_enabled()
{
    Widget w;
    connect_fake_device(&w);
    hid::Device *handle = DevHandle;
    fake_hid::script().interfaces.clear();
    QCOMPARE(press(&w, "ConnectButton").icon, QMessageBox::Warning);
    // With no match the search ends before the old handle is touched, unlike a match that fails to
    // open, where it is closed first.
    QCOMPARE(DevHandle, handle);
    QCOMPARE(datasize, 4);
    QVERIFY(child(&w, "Btn_ReadAll")->isEnabled());
    QVERIFY(child(&w, "SaveButton")->isEnabled());
}

void TestConnect::close_only_a_real_handle()
{
    // Declared outside the inner blocks so that it also catches what each window prints while it
    // is destroyed at its closing brace.
    DebugLines debug;
    {
        Widget w; // never connected
    }
    {
        Widget w;
        fake_hid::script().interfaces = {cannot_open(DEVICE_PATH)};
        press(&w, "ConnectButton"); // the open fails, so nothing is left to close
    }
    QVERIFY(!debug.lines.contains("Device closed"));
    // filter() finds part of a line, and value(0) gives an empty string if there is none, so a
    // missing message fails the check without an out-of-range access.
    QVERIFY2(debug.lines.filter("Cannot open").value(0).contains(DEVICE_PATH),
             qPrintable(debug.lines.join('|')));

    {
        Widget w;
        connect_fake_device(&w);
        connect_fake_device(&w);
    }
    // Two handles were closed here, but replacing the first on reconnecting does not print this
    // line; only the window's end does.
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
    const SeenBox box = connect_fake_device(&w);
    // The sheet belongs to the whole application. It is removed before the checks because a
    // failing QCOMPARE returns at once and would leave it on for later runs.
    qApp->setStyleSheet(QString());
    QCOMPARE(box.text, QStringLiteral("Устройство подключено"));
    QCOMPARE(box.buttons, QStringList("Ok"));
    // One button at 18 points; a size of 12 or 10 would mean the sheet's font had reached it.
    QCOMPARE(box.button_font_sizes, QList<int>({18}));
}

QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
