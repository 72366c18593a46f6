/*
 * Tests the Linux hid functions against a temporary directory that plays the part of the file
 * system root, with hidraw entries under sys/class/hidraw and nodes under dev. The init and
 * cleanup slots run around each data row, so a row starts from an empty tree and leaves the
 * library's root reset. A row's strings say what to build there; the test then lists, opens or
 * queries through the library and checks the result together with last_error. Nodes are plain
 * files or directories, so real report transfers don't take place: what is checked is listing,
 * opening, error texts and the closing of descriptors.
 */
#include "device/hid_device.h"
#include "device/hid_device_linux.h"

#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Passed as the uevent text to add_interface, this leaves the file out. The comparison is by text,
// not by address, so the marker must differ from any uevent content a row uses.
const char NoUevent[] = "<no uevent>";
// A directory in place of the file makes reading fail for root too, which taking away read
// permission would not.
const char UeventIsDir[] = "<uevent is a directory>";
// Stands in the expected lists for Lookup::Unreadable; real entries there begin with /dev/, so the
// two can't be confused.
const char Unreadable[] = "<unreadable>";

// HID_ID is bus, vendor and product in hexadecimal. The bus comes from the argument, so 0005 makes
// a Bluetooth entry in spite of the function's name. The line sits between two others, so the
// reader has to find it by its key.
QString usb_uevent(const char *hid_id)
{
    return QString("DRIVER=hid-generic\nHID_ID=%1\nHID_NAME=Test Device\n").arg(hid_id);
}

bool contains(const char *text, const QString &part)
{
    return QString::fromUtf8(text).contains(part);
}

// Taken from strerror at run time instead of a literal, so the comparison doesn't depend on the
// language of the system's messages.
QString reason(int err)
{
    return QString::fromUtf8(std::strerror(err));
}

} // namespace

// Qt Test finds the private slots by itself: a slot ending in _data fills the table of the test
// with the same name, and init and cleanup run around every row of it.
class TestHidLinux : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enumeration_data();
    void enumeration();
    void class_directory_data();
    void class_directory();
    void open_data();
    void open();
    void ioctl_on_plain_file_fails_data();
    void ioctl_on_plain_file_fails();
    void rejected_before_ioctl_data();
    void rejected_before_ioctl();
    void connect_leaves_no_descriptor_open_data();
    void connect_leaves_no_descriptor_open();

private:
    QString root() const { return tmp->path(); }
    void write_file(const QString &relative, const QByteArray &content);
    void add_interface(const QString &name, const QString &uevent);
    hid::Device *open_plain_node();

    // Made anew by init for each row; the directory on disk goes when the pointer is reset.
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestHidLinux::init()
{
    tmp.reset(new QTemporaryDir);
    QVERIFY(tmp->isValid());
    // Must come before the first listing or opening of the row. The root is not part of what the
    // library reports: listed paths still begin with /dev/.
    hid::linux_set_root(root().toStdString());
}

void TestHidLinux::cleanup()
{
    // The root is reset first, so that the library doesn't point into a directory that has been
    // deleted.
    hid::linux_set_root("");
    tmp.reset();
}

// Returns void because QVERIFY and QCOMPARE leave a function with a bare return. A failure here
// ends the helper only: the row counts as failed, but its test function runs on.
void TestHidLinux::write_file(const QString &relative, const QByteArray &content)
{
    const QString path = root() + "/" + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // With empty content this compares 0 with 0 and leaves an empty file, which is all a node
    // needs. The file is closed when the function returns, before the library looks at it.
    QCOMPARE(file.write(content), qint64(content.size()));
}

void TestHidLinux::add_interface(const QString &name, const QString &uevent)
{
    // The device directory is made in all three cases, so the entry itself is listed even when its
    // uevent is missing or can't be read.
    const QString device_dir = "sys/class/hidraw/" + name + "/device";
    QVERIFY(QDir(root()).mkpath(device_dir));
    if (uevent == UeventIsDir)
        QVERIFY(QDir(root()).mkpath(device_dir + "/uevent"));
    else if (uevent != NoUevent)
        write_file(device_dir + "/uevent", uevent.toUtf8());
}

// The caller owns the device and must close it; null means that opening failed, with the reason in
// last_error.
hid::Device *TestHidLinux::open_plain_node()
{
    write_file("dev/hidraw0", QByteArray());
    return hid::open_device("/dev/hidraw0#vid_16c0&pid_05df");
}

// The first two columns run in parallel: uevents[i] belongs to names[i]. The third is in the order
// of the listing, which need not be that of the names.
void TestHidLinux::enumeration_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("uevents");
    QTest::addColumn<QStringList>("expected");

    // Sorted as text, the names would come as hidraw10, hidraw2, hidraw9; by number they are 2, 9,
    // 10. The different ids show that each uevent stays with its own node.
    QTest::newRow("hidrawN in numeric order, not lexical")
        << QStringList {"hidraw10", "hidraw9", "hidraw2"}
        << QStringList {usb_uevent("0003:000016C0:000005DF"), usb_uevent("0003:0000046D:0000C52B"),
                        usb_uevent("0003:00001234:00005678")}
        << QStringList {"/dev/hidraw2#vid_1234&pid_5678", "/dev/hidraw9#vid_046d&pid_c52b",
                        "/dev/hidraw10#vid_16c0&pid_05df"};
    QTest::newRow("upper-case HID_ID gives lower-case vid and pid")
        << QStringList {"hidraw0"} << QStringList {usb_uevent("0003:000016C0:000005DF")}
        << QStringList {"/dev/hidraw0#vid_16c0&pid_05df"};
    QTest::newRow("lower-case HID_ID is read too")
        << QStringList {"hidraw0"} << QStringList {usb_uevent("0003:000016c0:000005df")}
        << QStringList {"/dev/hidraw0#vid_16c0&pid_05df"};
    // Without vid and pid in the path, a search for the USB marker vid_16c0&pid_05df passes over a
    // Bluetooth device with the same ids.
    QTest::newRow("Bluetooth bus carries no vid marker")
        << QStringList {"hidraw0"} << QStringList {usb_uevent("0005:000016C0:000005DF")}
        << QStringList {"/dev/hidraw0#bus_0005"};
    QTest::newRow("HID_ID as the last line without newline")
        << QStringList {"hidraw0"}
        << QStringList {"DRIVER=hid-generic\nHID_ID=0003:000016C0:000005DF"}
        << QStringList {"/dev/hidraw0#vid_16c0&pid_05df"};
    QTest::newRow("missing uevent is Unreadable, the next one still found")
        << QStringList {"hidraw0", "hidraw1"}
        << QStringList {NoUevent, usb_uevent("0003:000016C0:000005DF")}
        << QStringList {Unreadable, "/dev/hidraw1#vid_16c0&pid_05df"};
    QTest::newRow("uevent that cannot be read is Unreadable")
        << QStringList {"hidraw0"} << QStringList {UeventIsDir} << QStringList {Unreadable};
    QTest::newRow("uevent without HID_ID is Unreadable")
        << QStringList {"hidraw0"} << QStringList {"DRIVER=hid-generic\nHID_NAME=x\n"}
        << QStringList {Unreadable};
    // Four ways to be malformed: the product is missing, G is not a hexadecimal digit, text
    // follows the ids, and the vendor 100016C0 does not fit the four digits of the marker. Cutting
    // that last one short would turn it into 16c0, a device that isn't there.
    QTest::newRow("malformed HID_ID is Unreadable")
        << QStringList {"hidraw0", "hidraw1", "hidraw2", "hidraw3"}
        << QStringList {"HID_ID=0003:16C0\n", "HID_ID=0003:0000G6C0:000005DF\n",
                        "HID_ID=0003:000016C0:000005DF trailing\n",
                        "HID_ID=0003:1000016C0:000005DF\n"}
        << QStringList {Unreadable, Unreadable, Unreadable, Unreadable};
    // The skipped names carry well-formed ids of their own, 1 to 4, so one taken by mistake would
    // show up in the result. The name hidraw01 is out because of its leading zero.
    QTest::newRow("names other than hidrawN are skipped")
        << QStringList {"hidraw", "hidrawx", "hidraw01", "xhidraw1", "hidraw3"}
        << QStringList {usb_uevent("0003:00000001:00000001"), usb_uevent("0003:00000002:00000002"),
                        usb_uevent("0003:00000003:00000003"), usb_uevent("0003:00000004:00000004"),
                        usb_uevent("0003:000016C0:000005DF")}
        << QStringList {"/dev/hidraw3#vid_16c0&pid_05df"};
    QTest::newRow("empty class directory") << QStringList() << QStringList() << QStringList();
}

void TestHidLinux::enumeration()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, uevents);
    QFETCH(QStringList, expected);

    QVERIFY(QDir(root()).mkpath("sys/class/hidraw"));
    for (int i = 0; i < names.size(); ++i)
        add_interface(names[i], uevents[i]);

    hid::InterfaceList *list = hid::list_interfaces();
    QVERIFY2(list, hid::last_error());
    QStringList seen;
    std::string path;
    unsigned index = 0;
    // The limit is one above the expected count: with three entries expected, indices 0 to 3 are
    // asked and 3 should give End. One entry too many is then seen and fails the comparison, while
    // a list without an end can't loop for ever.
    for (; index < unsigned(expected.size()) + 1; ++index) {
        // Emptied before each call so that a path left from the previous index can't pass for the
        // new one.
        path.clear();
        const hid::Lookup lookup = hid::interface_path(list, index, path);
        if (lookup == hid::Lookup::End)
            break;
        if (lookup == hid::Lookup::Unreadable) {
            // An unreadable entry takes up an index of its own and the walk goes on past it; only
            // End stops it.
            QVERIFY(contains(hid::last_error(), "uevent"));
            seen << Unreadable;
        } else {
            seen << QString::fromStdString(path);
        }
    }
    // Freed before the comparison, because a failing QCOMPARE returns at once.
    hid::free_interfaces(list);
    QCOMPARE(seen, expected);
}

void TestHidLinux::class_directory_data()
{
    QTest::addColumn<bool>("is_file");
    QTest::addColumn<bool>("listed");
    QTest::newRow("missing: no hidraw support, an empty list") << false << true;
    QTest::newRow("not a directory: enumeration refused") << true << false;
}

void TestHidLinux::class_directory()
{
    QFETCH(bool, is_file);
    QFETCH(bool, listed);

    // In the other row nothing is created, so sys/class/hidraw is missing altogether.
    if (is_file)
        write_file("sys/class/hidraw", "x");
    hid::InterfaceList *list = hid::list_interfaces();
    QCOMPARE(list != nullptr, listed);
    std::string path;
    // A refused enumeration leaves `list` null, and the lookup must answer End for it just as for
    // an empty list. The error text checked next has to survive this call.
    QCOMPARE(hid::interface_path(list, 0, path), hid::Lookup::End);
    if (!listed)
        QVERIFY(contains(hid::last_error(), "sys/class/hidraw"));
    hid::free_interfaces(list);
}

void TestHidLinux::open_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error"); // 0: opens

    QTest::newRow("plain file opens, marker ignored") << "file"
                                                      << "/dev/hidraw0#vid_16c0&pid_05df" << 0;
    QTest::newRow("path without marker opens") << "file"
                                               << "/dev/hidraw0" << 0;
    QTest::newRow("missing node") << "none"
                                  << "/dev/hidraw0#vid_16c0&pid_05df" << ENOENT;
    // Opening a directory for reading alone succeeds on Linux, so this row demands that
    // open_device refuse one all the same.
    QTest::newRow("directory") << "dir"
                               << "/dev/hidraw0#vid_16c0&pid_05df" << EISDIR;
    QTest::newRow("read-only node opens: no write access asked")
        << "read-only"
        << "/dev/hidraw0#vid_16c0&pid_05df" << 0;
    QTest::newRow("node without read permission") << "no-access"
                                                  << "/dev/hidraw0#vid_16c0&pid_05df" << EACCES;
}

void TestHidLinux::open()
{
    QFETCH(QString, node);
    QFETCH(QString, path);
    QFETCH(int, error);

    const QString file = root() + "/dev/hidraw0";
    if (node == "dir") {
        QVERIFY(QDir().mkpath(file));
    } else if (node != "none") {
        write_file("dev/hidraw0", QByteArray());
        if (node == "read-only" || node == "no-access") {
            // Root passes the mode check, so the node without read permission would open and
            // EACCES would not come.
            if (geteuid() == 0)
                QSKIP("root opens files whatever their mode");
            // The mode is set only after the file is written, since a read-only file could not be
            // opened for writing any more.
            QVERIFY(QFile::setPermissions(
                file, node == "read-only" ? QFileDevice::ReadOwner : QFileDevice::WriteOwner));
        }
    }

    hid::Device *device = hid::open_device(path.toStdString());
    if (error == 0) {
        QVERIFY2(device, hid::last_error());
        QVERIFY2(hid::close_device(device), hid::last_error());
        return;
    }
    QVERIFY(!device);
    // The message must name the path as it was passed in, marker included, and give the system's
    // reason.
    QVERIFY2(contains(hid::last_error(), path), hid::last_error());
    QVERIFY2(contains(hid::last_error(), reason(error)), hid::last_error());
}

// A plain file stands in for the node: every hidraw ioctl reaches the
// kernel and fails there.
void TestHidLinux::ioctl_on_plain_file_fails_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("feature_report_length") << "length";
    QTest::newRow("set_feature") << "set";
    QTest::newRow("get_feature") << "get";
}

void TestHidLinux::ioctl_on_plain_file_fails()
{
    QFETCH(QString, call);

    hid::Device *device = open_plain_node();
    QVERIFY2(device, hid::last_error());
    // The first byte is the report ID and four bytes of payload follow, the length of one word
    // transfer.
    unsigned char report[5] = {0, 1, 2, 3, 4};
    unsigned short length = 0;
    bool ok = true;
    if (call == "length")
        ok = hid::feature_report_length(device, length);
    else if (call == "set")
        ok = hid::set_feature(device, report, sizeof report);
    else
        ok = hid::get_feature(device, report, sizeof report);
    // Copied before close_device, so that the check doesn't depend on what closing does to
    // last_error. Closing in turn comes before the checks that may return early.
    const QString error = QString::fromUtf8(hid::last_error());
    QVERIFY(hid::close_device(device));
    QVERIFY(!ok);
    // ENOTTY is the kernel's answer to an ioctl that the file doesn't support, so it proves that
    // the call got as far as the kernel.
    QVERIFY2(error.contains(reason(ENOTTY)), qPrintable(error));
}

// These fail without any ioctl: on the plain file one would give ENOTTY.
void TestHidLinux::rejected_before_ioctl_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("null_device");
    QTest::addColumn<int>("length");

    QTest::newRow("close_device(nullptr)") << "close" << true << 0;
    QTest::newRow("feature_report_length(nullptr)") << "length" << true << 0;
    QTest::newRow("set_feature(nullptr)") << "set" << true << 5;
    QTest::newRow("get_feature(nullptr)") << "get" << true << 5;
    QTest::newRow("set_feature of 0 bytes") << "set" << false << 0;
    QTest::newRow("get_feature of 0 bytes") << "get" << false << 0;
    // An ioctl number has 14 bits for the size on common platforms, so 16383 is the most it can
    // carry; 16384 would spill into the neighbouring bits.
    QTest::newRow("set_feature longer than the ioctl holds") << "set" << false << 16384;
    QTest::newRow("get_feature longer than the ioctl holds") << "get" << false << 16384;
}

void TestHidLinux::rejected_before_ioctl()
{
    QFETCH(QString, call);
    QFETCH(bool, null_device);
    QFETCH(int, length);

    // Opened for the null rows as well, so that one path through the test serves both kinds and
    // the close at the end is the same.
    hid::Device *open = open_plain_node();
    QVERIFY2(open, hid::last_error());
    hid::Device *device = null_device ? nullptr : open;
    // One byte more than asked for, so that data() isn't null at length 0: the refusal then has to
    // come from the length and not from the pointer.
    std::vector<unsigned char> report(std::size_t(length) + 1, 0);
    // A null device mistaken for descriptor 0 would act on standard input; if that were closed,
    // the second F_GETFD would give -1.
    const int stdin_flags = fcntl(0, F_GETFD);
    unsigned short feature_length = 0;
    bool ok = true;
    if (call == "close")
        ok = hid::close_device(device);
    else if (call == "length")
        ok = hid::feature_report_length(device, feature_length);
    else if (call == "set")
        ok = hid::set_feature(device, report.data(), std::size_t(length));
    else
        ok = hid::get_feature(device, report.data(), std::size_t(length));
    const QString error = QString::fromUtf8(hid::last_error());
    QVERIFY(hid::close_device(open));

    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QVERIFY2(!error.contains(reason(ENOTTY)), qPrintable(error));
    QCOMPARE(fcntl(0, F_GETFD), stdin_flags); // descriptor 0 left alone
}

// Reading the directory takes a descriptor of its own, which is present in each count alike. The
// number is therefore good only for comparing with another one from this function.
static int open_descriptors()
{
    return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
}

// What the window's Connect does, a hundred times: enumerate, open the
// first interface of the device, ask its report length, close.
void TestHidLinux::connect_leaves_no_descriptor_open_data()
{
    QTest::addColumn<QString>("node"); // what /dev/hidraw1 is
    QTest::newRow("node opens") << "file";
    QTest::newRow("node is a directory") << "dir";
    QTest::newRow("node missing") << "none";
}

void TestHidLinux::connect_leaves_no_descriptor_open()
{
    QFETCH(QString, node);
    QVERIFY(QDir(root()).mkpath("sys/class/hidraw"));
    // The unreadable entry comes first and a different device last, so the loop has to step over
    // one to reach the match and must not open the other.
    add_interface("hidraw0", UeventIsDir);
    add_interface("hidraw1", usb_uevent("0003:000016C0:000005DF"));
    add_interface("hidraw2", usb_uevent("0003:0000046D:0000C52B"));
    if (node == "file")
        write_file("dev/hidraw1", QByteArray());
    else if (node == "dir")
        QVERIFY(QDir(root()).mkpath("dev/hidraw1"));

    // Counted once the tree is built, so that only what the loop leaves open can make a
    // difference.
    const int before = open_descriptors();
    int opened = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        hid::InterfaceList *list = hid::list_interfaces();
        QVERIFY2(list, hid::last_error());
        std::string path;
        for (unsigned i = 0; hid::interface_path(list, i, path) != hid::Lookup::End; ++i) {
            if (path.find("vid_16c0&pid_05df") == std::string::npos)
                continue;
            hid::Device *device = hid::open_device(path);
            // With a directory or no node the search goes on to hidraw2, whose ids don't match,
            // and ends there with nothing opened.
            if (!device)
                continue;
            ++opened;
            unsigned short length = 0;
            // The result is left aside: on a plain file the call fails, and the descriptor must be
            // given back after such a failure too.
            hid::feature_report_length(device, length);
            QVERIFY(hid::close_device(device));
            break;
        }
        // Reached after the break as well as at the end of the list, so one list is freed per
        // attempt.
        hid::free_interfaces(list);
    }
    // Guards the check below: without it, a loop that opened nothing would pass as leaving nothing
    // open.
    QCOMPARE(opened, node == "file" ? 100 : 0);
    QCOMPARE(open_descriptors(), before);
}

// The library is called directly, so no application object is made. The moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestHidLinux)
#include "tst_hid_linux.moc"
