/*
 * Feeds the Linux monitor with made-up uevents and checks which arrivals and removals read_changes
 * reports. The nodes live in a fake sysfs under a temporary root, which has to be set before a
 * monitor opens, since the nodes present then count as known. Two tests send through a socket pair
 * whose other end the monitor reads; the other two open a monitor on the kernel's netlink socket
 * and skip where a udev daemon runs or sending isn't permitted. read_changes appends to the
 * caller's vector, so the order and number of changes can be checked over several calls.
 */
#include "device/hid_device.h"
#include "device/hid_device_linux.h"

#include <QtTest>

#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

// Bus, vendor and product as in sysfs, with eight digits for each id; the device paths of the
// uevents below write the same ids with four.
const char Usb[] = "0003:000016C0:000005DF";
// Ends in a slash so that a node name can be appended. The ids stand in the component before
// hidraw, where the monitor finds them when sysfs can't tell.
const char Reminder[] = "/devices/virtual/misc/uhid/0003:16C0:05DF.0001/hidraw/";

// A kernel uevent as the netlink socket delivers it.
QByteArray uevent(const QString &action, const QString &subsystem, const QString &devpath)
{
    // The header and each field end in a NUL byte, which is what separates them in the message.
    QByteArray text = (action + "@" + devpath).toUtf8() + '\0';
    text += ("ACTION=" + action).toUtf8() + '\0';
    text += ("DEVPATH=" + devpath).toUtf8() + '\0';
    text += ("SUBSYSTEM=" + subsystem).toUtf8() + '\0';
    // The NUL is wrapped in a QByteArray because a string literal plus a char is pointer
    // arithmetic: adding '\0' would give back the same pointer and append nothing.
    text += "SEQNUM=1234" + QByteArray(1, '\0');
    // The node's name is the last component of the device path, hidraw0 for a path ending in
    // /hidraw/hidraw0.
    if (subsystem == "hidraw")
        text += ("DEVNAME=" + devpath.section('/', -1)).toUtf8() + '\0';
    return text;
}

// One string per change, a plus or minus sign and then the path, so that kind, path and order are
// compared at once and a failure prints readably.
QStringList described(const std::vector<hid::DeviceChange> &changes)
{
    QStringList list;
    for (const hid::DeviceChange &c : changes)
        list << (c.change == hid::Change::Added ? "+" : "-") + QString::fromStdString(c.path);
    return list;
}

} // namespace

class TestMonitorLinux : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changes_data();
    void changes();
    void flood_read_in_one_call();
    void kernel_socket();
    void overflow_compares_with_present_nodes();

private:
    void add_node(const QString &name, const QString &hid_id);
    void open_pair();
    void send(const QByteArray &datagram);

    std::unique_ptr<QTemporaryDir> tmp;
    // Null while no monitor is open; a test that opens one leaves the closing to cleanup, which
    // also runs after a failure or a skip.
    hid::Monitor *monitor = nullptr;
    int writer = -1;
};

void TestMonitorLinux::init()
{
    tmp.reset(new QTemporaryDir);
    QVERIFY(tmp->isValid());
    // The class directory exists from the start, so a monitor opened before any node is added
    // finds an empty list.
    QVERIFY(QDir(tmp->path()).mkpath("sys/class/hidraw"));
    hid::linux_set_root(tmp->path().toStdString());
}

void TestMonitorLinux::cleanup()
{
    // Null in a row that skipped before opening a monitor. Both members are set back because the
    // same test object serves all rows.
    hid::close_monitor(monitor);
    monitor = nullptr;
    // Only the writing end is closed by hand; the other was handed to the monitor in open_pair.
    if (writer >= 0)
        ::close(writer);
    writer = -1;
    hid::linux_set_root("");
    tmp.reset();
}

// Entries are written in the form the enumeration reads. The file is closed on return, so its text
// is complete before an event makes the monitor look.
void TestMonitorLinux::add_node(const QString &name, const QString &hid_id)
{
    const QString dir = tmp->path() + "/sys/class/hidraw/" + name + "/device";
    QVERIFY(QDir().mkpath(dir));
    QFile file(dir + "/uevent");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("DRIVER=hid-generic\nHID_ID=" + hid_id + "\nHID_NAME=x\n").toUtf8());
}

// Message boundaries kept, and no queue limit of ten as for datagrams.
void TestMonitorLinux::open_pair()
{
    int ends[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
    writer = ends[1];
    monitor = hid::linux_open_monitor_on(ends[0]);
    QVERIFY(monitor);
    // The descriptor handed out must be the socket itself, as a caller waits on it to learn when
    // there is something to read.
    QCOMPARE(hid::monitor_descriptor(monitor), ends[0]);
}

void TestMonitorLinux::send(const QByteArray &datagram)
{
    // A message on this socket goes out whole or not at all, so one send is enough and its size
    // must match.
    QCOMPARE(::send(writer, datagram.constData(), std::size_t(datagram.size()), 0),
             ssize_t(datagram.size()));
}

// Steps: "node NAME HID_ID" and "gone NAME" change the fake sysfs (before
// "open": present at the start), "EVENT ACTION SUBSYSTEM DEVPATH" is read
// at once, "raw TEXT" sends TEXT as it is.
void TestMonitorLinux::changes_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    // A "node" step changes sysfs without telling the monitor; only the event that follows does.
    // Rows can therefore put the two in either order or leave one out.
    const QString node0 = QString("node hidraw0 ") + Usb;
    const QString add0 = QString("event add hidraw ") + Reminder + "hidraw0";
    const QString remove0 = QString("event remove hidraw ") + Reminder + "hidraw0";
    const QString path0 = "/dev/hidraw0#vid_16c0&pid_05df";

    QTest::newRow("arrival and removal")
        << QStringList {"open", node0, add0, "gone hidraw0", remove0}
        << QStringList {"+" + path0, "-" + path0};
    // The device path says 16C0:05DF but sysfs says 046D:C52B, and sysfs wins, so an arrival has
    // the same path as a listing would give.
    QTest::newRow("arrival takes the ids from sysfs, as the enumeration")
        << QStringList {"open", "node hidraw0 0003:0000046D:0000C52B", add0}
        << QStringList {"+/dev/hidraw0#vid_046d&pid_c52b"};
    // This device path has no ids and sysfs is empty by the time of the removal, so the path can
    // only come from what the monitor kept at the arrival.
    QTest::newRow("removal keeps the arrival's path after sysfs has gone")
        << QStringList {"open", node0, "event add hidraw /devices/virtual/hidraw/hidraw0",
                        "gone hidraw0", "event remove hidraw /devices/virtual/hidraw/hidraw0"}
        << QStringList {"+" + path0, "-" + path0};
    // The node is there before "open" and no arrival is sent, so the monitor must have noted it
    // when it opened.
    QTest::newRow("removal of a node present at the open")
        << QStringList {node0, "open", "gone hidraw0",
                        "event remove hidraw /devices/virtual/hidraw/hidraw0"}
        << QStringList {"-" + path0};
    // Neither sysfs nor the monitor knows hidraw5, which leaves the component 0003:16C0:05DF.0007
    // as the source of the ids.
    QTest::newRow("removal of an unknown node: the ids from the devpath")
        << QStringList {"open",
                        "event remove hidraw /devices/pci0000:00/0000:00:14.0/usb1/1-2/"
                        "1-2:1.0/0003:16C0:05DF.0007/hidraw/hidraw5"}
        << QStringList {"-/dev/hidraw5#vid_16c0&pid_05df"};
    QTest::newRow("arrival gone before it was looked at: the devpath")
        << QStringList {"open", "event add hidraw /devices/x/0005:16C0:05DF.0002/hidraw/hidraw1"}
        << QStringList {"+/dev/hidraw1#bus_0005"};
    // The first removal makes the monitor forget the node. The second still gives the same path
    // because the device path holds the same ids.
    QTest::newRow("removed twice: the second from the devpath")
        << QStringList {"open", node0, add0, "gone hidraw0", remove0, remove0}
        << QStringList {"+" + path0, "-" + path0, "-" + path0};
    // The node is in sysfs and could be reported, so the empty result shows that subsystem and
    // action are what rule these events out.
    QTest::newRow("other subsystems and actions are not ours")
        << QStringList {"open",
                        node0,
                        "event add hid /devices/virtual/misc/uhid/0003:16C0:05DF.0001",
                        "event change hidraw " + QString(Reminder) + "hidraw0",
                        "event bind hidraw " + QString(Reminder) + "hidraw0",
                        "event add input /devices/virtual/input/input7"}
        << QStringList();
    QTest::newRow("names other than hidrawN are not ours")
        << QStringList {"open", "event remove hidraw /devices/x/0003:16C0:05DF.0001/hidraw/hidraw",
                        "event remove hidraw /devices/x/0003:16C0:05DF.0001/hidraw/hidraw01",
                        "event remove hidraw /devices/x/0003:16C0:05DF.0001/hidraw/hidraw1x"}
        << QStringList();
    // No ids at all, a product of three digits, and dashes for colons. The closing arrival has no
    // sysfs entry either, but its device path is well formed, so it is reported.
    QTest::newRow("unknown node without ids in its devpath is left out")
        << QStringList {"open", "event remove hidraw /devices/virtual/hidraw/hidraw2",
                        "event remove hidraw /devices/x/0003:16C0:05D.0001/hidraw/hidraw2",
                        "event remove hidraw /devices/x/0003-16C0-05DF.0001/hidraw/hidraw2", add0}
        << QStringList {"+" + path0};
    // The last raw step sends a message of 0 bytes. Receiving it returns 0, as a closed connection
    // would, so the monitor must not take that for the end.
    QTest::newRow("malformed messages are skipped, the next one read")
        << QStringList {"open", "raw libudev", "raw no header at all", "raw add@/devices/x", "raw ",
                        node0,  add0}
        << QStringList {"+" + path0};
}

void TestMonitorLinux::changes()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    std::vector<hid::DeviceChange> seen;
    for (const QString &step : steps) {
        // Splitting keeps empty parts, so "raw " still gives two words. Event fields can't contain
        // spaces; raw text can, as it is cut from the step itself.
        const QStringList words = step.split(' ');
        if (words[0] == "open") {
            open_pair();
        } else if (words[0] == "node") {
            add_node(words[1], words[2]);
        } else if (words[0] == "gone") {
            QVERIFY(QDir(tmp->path() + "/sys/class/hidraw/" + words[1]).removeRecursively());
        } else if (words[0] == "raw") {
            // Not read at once: raw messages wait in the socket until the next event is read, so
            // one call has to get past them all.
            send(step.mid(4).toUtf8());
        } else {
            send(uevent(words[1], words[2], words[3]));
            // Read before the next step, because the monitor consults sysfs as it reads: a later
            // "gone" would otherwise change the answer for this event.
            QVERIFY2(hid::read_changes(monitor, seen), hid::last_error());
        }
    }
    // Nothing is waiting after a final event, and the call must still succeed and add no change.
    QVERIFY2(hid::read_changes(monitor, seen), hid::last_error());
    QCOMPARE(described(seen), expected);
}

// A burst is read in one call, up to what waits, and the next call finds
// nothing without waiting.
void TestMonitorLinux::flood_read_in_one_call()
{
    open_pair();
    add_node("hidraw0", Usb);
    int sent = 0;
    // Messages repeat in threes, an arrival, a removal and one of another subsystem, until the
    // socket takes no more. How many fit depends on the system, so the expected number is worked
    // out afterwards.
    for (;; ++sent) {
        const QByteArray datagram = sent % 3 == 2
            ? uevent("add", "hid", "/devices/virtual/misc/uhid/0003:16C0:05DF.0001")
            : uevent(sent % 3 == 0 ? "add" : "remove", "hidraw", QString(Reminder) + "hidraw0");
        // Without MSG_DONTWAIT the full socket would block the test for good, since nothing reads
        // while it is being filled.
        if (::send(writer, datagram.constData(), std::size_t(datagram.size()), MSG_DONTWAIT) < 0) {
            QVERIFY(errno == EAGAIN || errno == EWOULDBLOCK);
            break;
        }
    }
    // Makes sure that the burst is large enough to mean something.
    QVERIFY2(sent > 60, qPrintable(QString::number(sent)));
    std::vector<hid::DeviceChange> seen;
    QVERIFY2(hid::read_changes(monitor, seen), hid::last_error());
    // Two of every three count, plus the rest: 100 messages are 33 full rounds and one arrival, so
    // 66 + 1 = 67.
    const int ours = sent / 3 * 2 + (sent % 3 == 2 ? 2 : sent % 3);
    QCOMPARE(int(seen.size()), ours);
    // With the foreign messages left out, arrivals and removals alternate, beginning with an
    // arrival at index 0.
    for (std::size_t i = 0; i < seen.size(); ++i)
        QCOMPARE(seen[i].change, i % 2 == 0 ? hid::Change::Added : hid::Change::Removed);
    // The writing end is still open, so a read that waited for more would hang here. An unchanged
    // size shows that nothing was reported twice.
    QVERIFY2(hid::read_changes(monitor, seen), hid::last_error());
    QCOMPARE(int(seen.size()), ours);
}

// The real socket: nothing waits and nothing blocks; a uevent that a
// process (not the kernel) sends to the group is no change.
void TestMonitorLinux::kernel_socket()
{
    if (QFile::exists("/run/udev/control"))
        QSKIP("a udev daemon runs here: the monitor follows it instead");
    add_node("hidraw0", Usb);
    monitor = hid::open_monitor(nullptr, nullptr);
    QVERIFY2(monitor, hid::last_error());
    QCOMPARE(QString(hid::linux_monitor_source(monitor)), QString("kernel"));
    QVERIFY(hid::monitor_descriptor(monitor) >= 0);
    std::vector<hid::DeviceChange> seen;
    QVERIFY2(hid::read_changes(monitor, seen), hid::last_error());

    const int forger = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    QVERIFY(forger >= 0);
    sockaddr_nl to {};
    to.nl_family = AF_NETLINK;
    // A bit mask: 1 is the group on which the kernel sends its own uevents. The port stays 0 from
    // the initializer.
    to.nl_groups = 1;
    // Well formed and about a node that is in sysfs, so only its sender can be the ground for
    // leaving it out.
    const QByteArray forged = uevent("add", "hidraw", QString(Reminder) + "hidraw0");
    const ssize_t n = ::sendto(forger, forged.constData(), std::size_t(forged.size()), 0,
                               reinterpret_cast<sockaddr *>(&to), sizeof to);
    // Saved at once, because close may change errno before the message is made.
    const int err = errno;
    ::close(forger);
    if (n < 0)
        QSKIP(qPrintable("cannot send to the uevent group here: " + QString(strerror(err))));
    // Netlink delivers to the group within sendto(): nothing to wait for.
    QVERIFY2(hid::read_changes(monitor, seen), hid::last_error());
    QVERIFY2(seen.empty(), qPrintable(described(seen).join(' ')));
}

// Lost uevents (the socket overflowed): the changes are what differs
// between the nodes known and the nodes present.
void TestMonitorLinux::overflow_compares_with_present_nodes()
{
    if (QFile::exists("/run/udev/control"))
        QSKIP("a udev daemon runs here: the monitor follows it instead");
    add_node("hidraw0", Usb);
    add_node("hidraw1", "0003:0000046D:0000C52B");
    monitor = hid::open_monitor(nullptr, nullptr);
    QVERIFY2(monitor, hid::last_error());
    // The kernel raises this to its own minimum, which is still small enough for a few dozen
    // messages to overflow.
    const int small = 1;
    QCOMPARE(
        ::setsockopt(hid::monitor_descriptor(monitor), SOL_SOCKET, SO_RCVBUF, &small, sizeof small),
        0);
    // Sysfs changes with no uevent sent for it: hidraw0 goes, hidraw2 comes and hidraw1 stays. The
    // comparison should give one removal and one arrival and be silent about hidraw1.
    QVERIFY(QDir(tmp->path() + "/sys/class/hidraw/hidraw0").removeRecursively());
    add_node("hidraw2", Usb);

    // A process's uevents are no change, but they fill the socket all the same.
    const int forger = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    QVERIFY(forger >= 0);
    sockaddr_nl to {};
    to.nl_family = AF_NETLINK;
    to.nl_groups = 1;
    // Of a subsystem the monitor passes over, so the changes reported can't stem from the messages
    // themselves.
    const QByteArray forged = uevent("change", "input", "/devices/virtual/input/input99");
    // More than the shrunken buffer holds. Sending to a group goes on succeeding when a receiver
    // is full; the loss shows up as an error at the receiver's next read.
    for (int i = 0; i < 64; ++i) {
        if (::sendto(forger, forged.constData(), std::size_t(forged.size()), 0,
                     reinterpret_cast<sockaddr *>(&to), sizeof to)
            < 0) {
            const int err = errno;
            ::close(forger);
            QSKIP(qPrintable("cannot send to the uevent group here: " + QString(strerror(err))));
        }
    }
    ::close(forger);
    std::vector<hid::DeviceChange> seen;
    QVERIFY2(hid::read_changes(monitor, seen), hid::last_error());
    // The order counts too: what has gone is reported before what is new.
    QCOMPARE(described(seen),
             QStringList({"-/dev/hidraw0#vid_16c0&pid_05df", "+/dev/hidraw2#vid_16c0&pid_05df"}));
}

// The tests call read_changes themselves instead of waiting for a notification, so they need no
// event loop.
QTEST_APPLESS_MAIN(TestMonitorLinux)
#include "tst_monitor_linux.moc"
