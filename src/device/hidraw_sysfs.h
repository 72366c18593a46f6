#pragma once

// What the hidraw enumeration and the monitor share: the root folder, the
// failure text and the path of a hidraw node as interface_path() gives it.

#include "device/layer_error.h"

#include <string>

namespace hid::detail {

// "" for the real system, or the tests' fake tree (linux_set_root).
const std::string &root_dir();

std::string errno_text(int err);

// "hidraw12" -> 12; false for anything else.
bool hidraw_number(const char *name, unsigned &number);

// "/dev/hidraw3#vid_16c0&pid_05df" from the ids of the node's HID device.
std::string interface_path_for(const std::string &name, unsigned long bus, unsigned long vendor,
                               unsigned long product);

// The path of node `name` ("hidraw3") from its sysfs uevent, or the reason
// in `error`.
bool sysfs_interface_path(const std::string &name, std::string &path, std::string &error);

} // namespace hid::detail
