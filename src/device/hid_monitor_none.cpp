// Until a platform watches its devices, there is no monitor: the window
// then connects only when Connect is pressed.

#include "hid_device.h"

namespace hid {

Monitor *open_monitor(void (*)(void *), void *)
{
    return nullptr;
}

int monitor_descriptor(const Monitor *)
{
    return -1;
}

bool read_changes(Monitor *, std::vector<DeviceChange> &)
{
    return false;
}

void close_monitor(Monitor *) { }

} // namespace hid
