// Hidraw nodes coming and going: udev's own monitor where a udev daemon
// runs, so that a node is announced only after its rules have set its
// access; otherwise the kernel's uevents.

#include "device/hid_device.h"
#include "device/hid_device_linux.h"
#include "device/hidraw_sysfs.h"

#include <libudev.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

namespace hid {

struct Monitor
{
    udev *context = nullptr;
    udev_monitor *watch = nullptr;
    int fd = -1; // the udev monitor's, or the uevent socket we own
    bool from_kernel = false;
    bool check_sender = true; // only the kernel's own uevents count
    // hidrawN -> its path, from the open's listing and every arrival, so that
    // a removal reports the path of the arrival after sysfs has gone.
    std::map<std::string, std::string> known;
    std::string failure; // set once the monitor has failed for good
};

namespace {

using detail::fail;

// The kernel's uevent group; udevd re-sends to group 2 after its rules.
const unsigned KernelGroup = 1;
// A flood keeps the descriptor readable; what is left waits for the next
// call, so the caller's event loop is never held for long.
const int MaxMessagesPerCall = 1024;

bool fail_errno(const std::string &what, int err)
{
    return fail(what + ": " + detail::errno_text(err));
}

// udevd makes its control socket at its start; without a daemon udev's
// monitor would hear nothing.
bool udev_daemon_runs()
{
    return ::access("/run/udev/control", F_OK) == 0;
}

// "/devices/.../0003:16C0:05DF.0001/hidraw/hidraw0" -> its parts.
std::vector<std::string> components(const std::string &devpath)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= devpath.size()) {
        std::size_t slash = devpath.find('/', start);
        if (slash == std::string::npos)
            slash = devpath.size();
        if (slash > start)
            parts.push_back(devpath.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Exactly 4 hex digits at `at`.
bool hex4(const std::string &text, std::size_t at, unsigned long &value)
{
    const std::string digits = text.substr(at, 4);
    if (digits.size() != 4
        || digits.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        return false;
    value = std::strtoul(digits.c_str(), nullptr, 16);
    return true;
}

// The HID device that holds the node is named for its bus, vendor and
// product ("0003:16C0:05DF.0001"), two levels up.
bool path_from_devpath(const std::vector<std::string> &parts, std::string &path)
{
    const std::size_t n = parts.size();
    if (n < 3 || parts[n - 2] != "hidraw")
        return false;
    const std::string &hid = parts[n - 3];
    unsigned long bus, vendor, product;
    if (hid.size() < 15 || hid[4] != ':' || hid[9] != ':' || hid[14] != '.' || !hex4(hid, 0, bus)
        || !hex4(hid, 5, vendor) || !hex4(hid, 10, product))
        return false;
    path = detail::interface_path_for(parts[n - 1], bus, vendor, product);
    return true;
}

// One uevent of a hidraw node, from either source.
void note(Monitor &m, const std::string &action, const std::string &devpath,
          std::vector<DeviceChange> &changes)
{
    const std::vector<std::string> parts = components(devpath);
    unsigned number;
    if (parts.empty() || !detail::hidraw_number(parts.back().c_str(), number))
        return;
    const std::string &name = parts.back();
    std::string path, error;
    if (action == "add") {
        // Gone again before we looked: the devpath still names the device.
        if (!detail::sysfs_interface_path(name, path, error) && !path_from_devpath(parts, path))
            return;
        m.known[name] = path;
        changes.push_back({Change::Added, path});
    } else if (action == "remove") {
        const auto it = m.known.find(name);
        if (it != m.known.end()) {
            path = it->second;
            m.known.erase(it);
        } else if (!path_from_devpath(parts, path)) {
            return;
        }
        changes.push_back({Change::Removed, path});
    }
}

// The nodes present now, by name.
std::map<std::string, std::string> present_nodes()
{
    std::map<std::string, std::string> nodes;
    InterfaceList *list = list_interfaces();
    std::string path;
    for (unsigned i = 0; interface_path(list, i, path) != Lookup::End; ++i) {
        if (path.compare(0, 5, "/dev/") == 0)
            nodes[path.substr(5, path.find('#') - 5)] = path;
    }
    free_interfaces(list);
    return nodes;
}

// Lost uevents (the socket overflowed): what changed is what differs from
// the nodes we knew.
void resync(Monitor &m, std::vector<DeviceChange> &changes)
{
    std::map<std::string, std::string> now = present_nodes();
    for (const auto &[name, path] : m.known) {
        const auto it = now.find(name);
        if (it == now.end() || it->second != path)
            changes.push_back({Change::Removed, path});
    }
    for (const auto &[name, path] : now) {
        const auto it = m.known.find(name);
        if (it == m.known.end() || it->second != path)
            changes.push_back({Change::Added, path});
    }
    m.known = std::move(now);
}

struct Uevent
{
    std::string action, devpath, subsystem;
};

// "add@/devices/...\0ACTION=add\0DEVPATH=...\0SUBSYSTEM=hidraw\0..."
bool parse_uevent(const char *buffer, std::size_t length, Uevent &event)
{
    event = Uevent();
    const char *end = buffer + length;
    const char *header_end = static_cast<const char *>(std::memchr(buffer, '\0', length));
    if (!header_end || !std::memchr(buffer, '@', std::size_t(header_end - buffer)))
        return false; // libudev's messages and anything else
    for (const char *p = header_end + 1; p < end;) {
        const char *stop = static_cast<const char *>(std::memchr(p, '\0', std::size_t(end - p)));
        if (!stop)
            stop = end;
        const std::string field(p, std::size_t(stop - p));
        const std::size_t eq = field.find('=');
        if (eq != std::string::npos) {
            const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
            if (key == "ACTION")
                event.action = value;
            else if (key == "DEVPATH")
                event.devpath = value;
            else if (key == "SUBSYSTEM")
                event.subsystem = value;
        }
        p = stop + 1;
    }
    return !event.action.empty() && !event.devpath.empty();
}

Monitor *start(Monitor *m)
{
    // Present before the first event: their removals keep their paths.
    m->known = present_nodes();
    return m;
}

Monitor *open_udev_monitor()
{
    udev *context = udev_new();
    udev_monitor *monitor = context ? udev_monitor_new_from_netlink(context, "udev") : nullptr;
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        fail_errno("udev monitor", errno ? errno : EINVAL);
        udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    Monitor *m = new Monitor;
    m->context = context;
    m->watch = monitor;
    m->fd = udev_monitor_get_fd(monitor);
    return start(m);
}

Monitor *open_kernel_monitor()
{
    const int fd
        = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0) {
        fail_errno("uevent socket", errno);
        return nullptr;
    }
    // Room for a burst; the forced size needs privileges, the plain one not.
    const int size = 1 << 20;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_nl address;
    std::memset(&address, 0, sizeof address);
    address.nl_family = AF_NETLINK;
    address.nl_groups = KernelGroup;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        fail_errno("uevent socket", errno);
        ::close(fd);
        return nullptr;
    }
    Monitor *m = new Monitor;
    m->fd = fd;
    m->from_kernel = true;
    return start(m);
}

bool read_udev(Monitor &m, std::vector<DeviceChange> &changes)
{
    for (int i = 0; i < MaxMessagesPerCall; ++i) {
        errno = 0;
        udev_device *device = udev_monitor_receive_device(m.watch);
        if (!device) {
            if (errno == ENOBUFS)
                resync(m, changes);
            return true;
        }
        const char *action = udev_device_get_action(device);
        const char *devpath = udev_device_get_devpath(device);
        if (action && devpath)
            note(m, action, devpath, changes);
        udev_device_unref(device);
    }
    return true;
}

bool read_kernel(Monitor &m, std::vector<DeviceChange> &changes)
{
    // A uevent is at most 2048 bytes; a longer datagram is not one.
    char buffer[8192];
    for (int i = 0; i < MaxMessagesPerCall; ++i) {
        sockaddr_nl sender;
        std::memset(&sender, 0, sizeof sender);
        iovec part = {buffer, sizeof buffer};
        msghdr message;
        std::memset(&message, 0, sizeof message);
        message.msg_name = &sender;
        message.msg_namelen = sizeof sender;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        const ssize_t n = ::recvmsg(m.fd, &message, MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return true;
            if (errno == ENOBUFS) {
                resync(m, changes);
                continue;
            }
            m.failure = "uevent socket: " + detail::errno_text(errno);
            return fail(m.failure);
        }
        // Port 0 is the kernel's: a process sending to the group is not.
        if (m.check_sender && (message.msg_namelen != sizeof sender || sender.nl_pid != 0))
            continue;
        Uevent event;
        if ((message.msg_flags & MSG_TRUNC) == 0 && parse_uevent(buffer, std::size_t(n), event)
            && event.subsystem == "hidraw")
            note(m, event.action, event.devpath, changes);
    }
    return true;
}

} // namespace

Monitor *open_monitor(void (*)(void *), void *)
{
    if (udev_daemon_runs()) {
        if (Monitor *m = open_udev_monitor())
            return m;
    }
    return open_kernel_monitor();
}

Monitor *linux_open_monitor_on(int fd)
{
    Monitor *m = new Monitor;
    m->fd = fd;
    m->from_kernel = true;
    m->check_sender = false;
    return start(m);
}

const char *linux_monitor_source(const Monitor *monitor)
{
    return !monitor ? "" : monitor->from_kernel ? "kernel" : "udev";
}

int monitor_descriptor(const Monitor *monitor)
{
    return monitor ? monitor->fd : -1;
}

bool read_changes(Monitor *monitor, std::vector<DeviceChange> &changes)
{
    if (!monitor)
        return fail("no monitor");
    if (!monitor->failure.empty())
        return fail(monitor->failure);
    return monitor->from_kernel ? read_kernel(*monitor, changes) : read_udev(*monitor, changes);
}

void close_monitor(Monitor *monitor)
{
    if (!monitor)
        return;
    if (monitor->watch) {
        udev_monitor_unref(monitor->watch);
        udev_unref(monitor->context);
    } else if (monitor->fd >= 0) {
        ::close(monitor->fd);
    }
    delete monitor;
}

} // namespace hid
