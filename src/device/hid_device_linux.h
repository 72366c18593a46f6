#pragma once

// Linux-only additions to device/hid_device.h.

#include <string>

namespace hid {

// A directory put in front of /sys and /dev, so that tests can enumerate a
// fake tree. "" (the default) is the real system. Not thread-safe: set it
// before listing or opening anything.
void linux_set_root(const std::string &root);

} // namespace hid
