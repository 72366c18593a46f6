#pragma once

// The program's own thin layer over the platform's HID interface: find the
// present HID interfaces, open one, learn its feature report length and move
// feature reports. Plain C++, no Qt, no exceptions. Every call that can fail
// returns false or nullptr and leaves the reason in last_error().

#include <cstddef>
#include <string>
#include <vector>

namespace hid {

// One enumeration of the HID interfaces present when it was made.
struct InterfaceList;

// An open HID interface. nullptr is the null handle: it never refers to an
// open device, and closing it is a harmless failure.
struct Device;

enum class Lookup {
    End, // no interface with this index (past the last one)
    Found, // the path was filled in
    Unreadable, // the interface exists but its path could not be read
};

// nullptr when the platform refuses to enumerate. No HID support at all is
// an empty list.
InterfaceList *list_interfaces();

// The device path of interface `index` (0-based, platform order). A path
// holds "vid_xxxx&pid_xxxx" in lower-case hex for USB devices. On Windows it
// is the interface's DevicePath. On Linux it is the hidraw node with a
// marker after '#': "/dev/hidraw3#vid_16c0&pid_05df" on USB,
// "/dev/hidraw4#bus_0005" on other buses (hidrawN in numeric order of N).
// A null list has no interfaces.
Lookup interface_path(InterfaceList *list, unsigned index, std::string &path);

// Accepts nullptr.
void free_interfaces(InterfaceList *list);

// Opens the interface with the least access that feature reports need.
Device *open_device(const std::string &path);

// False for nullptr, or when the platform reports a failure.
bool close_device(Device *device);

// The feature report length in bytes, the report ID byte included (the
// longest one when the device has several). False when it has none.
bool feature_report_length(Device *device, unsigned short &length);

// `report` starts with the report ID byte. Succeeds only when all `length`
// bytes were transferred.
bool set_feature(Device *device, const unsigned char *report, std::size_t length);
bool get_feature(Device *device, unsigned char *report, std::size_t length);

// Interfaces coming and going while the program runs.
struct Monitor;

enum class Change { Added, Removed };

struct DeviceChange
{
    Change change;
    // As interface_path() gives it for the interface: on Linux
    // "/dev/hidraw3#vid_16c0&pid_05df" (for a removal the same text as at
    // its arrival, even though the node is gone), on Windows the DevicePath.
    std::string path;
};

// Starts watching; nullptr when the platform cannot (last_error() says why).
// `wake(context)` is called, on the thread that opened the monitor, when
// changes wait and no descriptor is offered (Windows: from the window
// procedure of a message-only window, while the thread dispatches its
// messages; Linux never calls it).
Monitor *open_monitor(void (*wake)(void *context), void *context);

// A file descriptor that becomes readable when changes wait, for the
// caller's event loop (Linux: the udev monitor's or the uevent socket's);
// -1 where `wake` is used instead (Windows).
int monitor_descriptor(const Monitor *monitor);

// Appends the changes that have arrived since the last call; never blocks.
// False when the monitor has failed for good (last_error() says why);
// the caller then falls back to pressing Connect by hand.
bool read_changes(Monitor *monitor, std::vector<DeviceChange> &changes);

// Accepts nullptr.
void close_monitor(Monitor *monitor);

// The reason for the latest failure, for a diagnostic line. The layer is
// used from one thread.
const char *last_error();

} // namespace hid
