#pragma once

// Linux-only additions to device/hid_device.h.

#include <string>

namespace hid {

// A directory put in front of /sys and /dev, so that tests can enumerate a
// fake tree. "" (the default) is the real system. Not thread-safe: set it
// before listing or opening anything.
void linux_set_root(const std::string &root);

struct Monitor;

// For tests: a monitor that reads kernel uevents from `fd` (one end of a
// datagram socket pair) as from the kernel's own socket, and closes it.
Monitor *linux_open_monitor_on(int fd);

// "udev" (udev's monitor, after the rules) or "kernel" (its own uevents).
const char *linux_monitor_source(const Monitor *monitor);

} // namespace hid
