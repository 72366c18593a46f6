/*
 * Implements the hid:: functions over a script held in memory, so that code written for the HID
 * layer runs without a device. Tests fill script(), the code under test calls the hid:: functions,
 * and these answer from the script while logging calls and reports. All state sits in file-level
 * variables without locking, shared by both namespaces. plug, unplug and announce queue a change
 * in the open monitor, which read_changes later hands out.
 */
#include "fake_hid.h"

#include "device/hid_device.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace hid {
// Empty, as interface_path reads the script directly: a list is no snapshot, and a plug or unplug
// during a walk shows at once.
struct InterfaceList
{
};
struct Device
{
    // Index in the script's list when opened; it is kept for the logs even if an unplug later
    // shifts the list.
    int interface;
    std::string path;
    unsigned short report_length;
    bool gone = false;
};
struct Monitor
{
    void (*wake)(void *);
    void *context;
    // Both stay -1 without a descriptor, which is how tell() knows to call `wake`.
    int pipe_fds[2] = {-1, -1};
    std::vector<DeviceChange> waiting;
};
} // namespace hid

namespace fake_hid {

namespace {
Script the_script;
std::vector<std::string> the_calls;
std::vector<Report> the_reports;
// Handles opened and not yet closed. Looking a pointer up here before reading through it turns use
// of a closed handle into a plain failure.
std::set<hid::Device *> live;
// Counts set and get requests together, failed ones included; the script's request numbers refer
// to it.
int requests = 0;
int listed = 0;
std::string error;
hid::Monitor *the_monitor = nullptr;

// With no monitor open the change is lost, not kept for a later one.
void tell(hid::Change change, const std::string &path)
{
    if (!the_monitor)
        return;
    // Queued before the signal, since `wake` runs inside this call and may read the changes right
    // away.
    the_monitor->waiting.push_back({change, path});
    if (the_monitor->pipe_fds[1] >= 0) {
        const char byte = 1;
        if (::write(the_monitor->pipe_fds[1], &byte, 1) != 1)
            error = "pipe full";
    } else {
        the_monitor->wake(the_monitor->context);
    }
}

bool request_fails(hid::Device *device)
{
    // Comes before the checks below so that the unplug marks the handle gone in time for this very
    // request to fail. The default of -1 matches no request.
    if (requests == the_script.unplug_at_request)
        unplug(the_script.unplug_path);
    const bool fails = the_script.unplugged || the_script.failing_requests.count(requests) > 0
        || (device && device->gone);
    ++requests;
    return fails;
}
} // namespace

Script &script()
{
    return the_script;
}

// Open handles, the monitor and the last error text survive a reset; a test has to close what it
// opened.
void reset()
{
    the_script = Script();
    the_calls.clear();
    the_reports.clear();
    requests = 0;
    listed = 0;
}

const std::vector<std::string> &calls()
{
    return the_calls;
}

const std::vector<Report> &reports()
{
    return the_reports;
}

int open_handles()
{
    return int(live.size());
}

// Low byte first after a zero ID byte: 0x11223344 becomes 00 44 33 22 11.
std::vector<unsigned char> report_bytes(uint32_t word)
{
    return {0, uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
}

void plug(const Interface &interface)
{
    // The list changes before the event goes out, so an owner that lists interfaces from `wake`
    // already finds the new one.
    the_script.interfaces.push_back(interface);
    tell(hid::Change::Added, interface.path);
}

void unplug(const std::string &path)
{
    auto &list = the_script.interfaces;
    for (auto i = list.begin(); i != list.end();) {
        if (i->path == path)
            i = list.erase(i);
        else
            ++i;
    }
    // Handles are marked, not freed: the code under test still owns them and has to close them.
    for (hid::Device *d : live) {
        if (d->path == path)
            d->gone = true;
    }
    tell(hid::Change::Removed, path);
}

void announce(bool added, const std::string &path)
{
    tell(added ? hid::Change::Added : hid::Change::Removed, path);
}

int listings()
{
    return listed;
}

bool monitor_open()
{
    return the_monitor != nullptr;
}

} // namespace fake_hid

using namespace fake_hid;

namespace hid {

InterfaceList *list_interfaces()
{
    the_calls.push_back("list");
    ++listed;
    if (the_script.list_fails) {
        error = "enumeration refused";
        return nullptr;
    }
    return new InterfaceList;
}

Lookup interface_path(InterfaceList *list, unsigned index, std::string &path)
{
    // Logged before the bounds check, so the final lookup that returns End is in the log too.
    // `path` is written only on Found.
    the_calls.push_back("path " + std::to_string(index));
    // Like the real layers: a null list has no interfaces.
    if (!list || index >= the_script.interfaces.size())
        return Lookup::End;
    const Interface &i = the_script.interfaces[index];
    if (!i.readable)
        return Lookup::Unreadable;
    path = i.path;
    return Lookup::Found;
}

void free_interfaces(InterfaceList *list)
{
    if (list)
        the_calls.push_back("free");
    delete list;
}

Device *open_device(const std::string &path)
{
    // The first interface with this path decides. An unknown path fails without an "open" entry in
    // the log.
    for (size_t n = 0; n < the_script.interfaces.size(); ++n) {
        if (the_script.interfaces[n].path != path)
            continue;
        the_calls.push_back("open " + std::to_string(n));
        if (!the_script.interfaces[n].opens) {
            error = path + ": Permission denied";
            return nullptr;
        }
        Device *d = new Device {int(n), path, the_script.interfaces[n].report_length};
        live.insert(d);
        return d;
    }
    error = path + ": No such file or directory";
    return nullptr;
}

bool close_device(Device *device)
{
    if (!device || !live.count(device))
        return false;
    the_calls.push_back("close " + std::to_string(device->interface));
    live.erase(device);
    delete device;
    return true;
}

bool feature_report_length(Device *device, unsigned short &length)
{
    if (!device || !live.count(device))
        return false;
    const unsigned short l = device->report_length;
    if (l == 0)
        return false;
    length = l;
    return true;
}

bool set_feature(Device *device, const unsigned char *report, std::size_t length)
{
    const bool open = device && live.count(device);
    the_reports.push_back({Report::Set, open ? device->interface : -1,
                           std::vector<unsigned char>(report, report + length)});
    // request_fails comes first in the expression so that a request on a closed handle still uses
    // up a number.
    return !request_fails(open ? device : nullptr) && open;
}

bool get_feature(Device *device, unsigned char *report, std::size_t length)
{
    const bool open = device && live.count(device);
    const bool fails = request_fails(open ? device : nullptr) || !open;
    uint32_t word = 0;
    // A word is used up even when the request fails, so words line up with get requests, not with
    // successes.
    if (!the_script.words.empty()) {
        word = the_script.words.front();
        the_script.words.pop_front();
    }
    // A failed request may still leave bytes behind; they must not count.
    const std::vector<unsigned char> bytes
        = fails ? std::vector<unsigned char>(length, 0xee) : report_bytes(word);
    // At most five bytes are copied on success; the rest of a longer buffer keeps what the caller
    // had there.
    std::memcpy(report, bytes.data(), std::min(length, bytes.size()));
    the_reports.push_back({Report::Get, open ? device->interface : -1,
                           std::vector<unsigned char>(report, report + length)});
    return !fails;
}

const char *last_error()
{
    return error.c_str();
}

Monitor *open_monitor(void (*wake)(void *), void *context)
{
    if (!the_script.monitor) {
        error = "no monitor here";
        return nullptr;
    }
    auto *m = new Monitor {wake, context, {-1, -1}, {}};
    // The pipe must be non-blocking: read_changes reads until nothing is left, and would otherwise
    // hang on the empty pipe.
    if (the_script.monitor_descriptor && ::pipe2(m->pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        delete m;
        error = "no pipe";
        return nullptr;
    }
    the_monitor = m;
    return m;
}

int monitor_descriptor(const Monitor *monitor)
{
    return monitor ? monitor->pipe_fds[0] : -1;
}

bool read_changes(Monitor *monitor, std::vector<DeviceChange> &changes)
{
    // Drained even when the read then fails as scripted; in that case the changes stay queued. On
    // success they are appended to what `changes` already holds.
    if (monitor->pipe_fds[0] >= 0) {
        char bytes[256];
        while (::read(monitor->pipe_fds[0], bytes, sizeof bytes) > 0) { }
    }
    if (the_script.monitor_fails) {
        error = "monitor failed";
        return false;
    }
    changes.insert(changes.end(), monitor->waiting.begin(), monitor->waiting.end());
    monitor->waiting.clear();
    return true;
}

void close_monitor(Monitor *monitor)
{
    if (!monitor)
        return;
    for (int fd : monitor->pipe_fds) {
        if (fd >= 0)
            ::close(fd);
    }
    // A monitor opened later may have taken this place, and then it must keep getting changes.
    if (the_monitor == monitor)
        the_monitor = nullptr;
    delete monitor;
}

} // namespace hid
