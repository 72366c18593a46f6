// Lists the HID interfaces, opens the first 16C0/05DF one and prints its
// feature report length: the device layer alone, for a look on a Windows
// machine without the window. "windows-check --watch SECONDS" prints the
// interfaces that come and go for that long instead.

#include "device/hid_device.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Handed to open_monitor with the address of watch()'s local changed, so that variable has to
// outlive the monitor. It only notes that something happened; the loop collects the details with
// read_changes.
void woken(void *flag)
{
    *static_cast<bool *>(flag) = true;
}

int watch(int seconds)
{
    bool changed = false;
    hid::Monitor *monitor = hid::open_monitor(woken, &changed);
    if (!monitor) {
        std::fprintf(stderr, "cannot watch: %s\n", hid::last_error());
        return 1;
    }
    std::printf("watching for %d s\n", seconds);
    std::fflush(stdout);
    const ULONGLONG end = GetTickCount64() + ULONGLONG(seconds) * 1000;
    // The clock is read once per pass and reused for the timeout, so end - now is above zero in
    // the body: with 5 s asked and 3200 ms gone, the wait is at most 1800 ms.
    for (ULONGLONG now; (now = GetTickCount64()) < end;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
        MSG message;
        // Empty the queue completely: the next wait wakes for new input only, so a message left
        // here could sit until the timeout.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!changed)
            continue;
        // Cleared before the read, so a change signalled during it sets the flag again and gets
        // another pass.
        changed = false;
        std::vector<hid::DeviceChange> changes;
        hid::read_changes(monitor, changes);
        for (const hid::DeviceChange &c : changes)
            std::printf("%s %s\n", c.change == hid::Change::Added ? "added" : "removed",
                        c.path.c_str());
        std::fflush(stdout);
    }
    hid::close_monitor(monitor);
    return 0;
}

} // namespace

// Returns 1 if listing or watching cannot start and 2 if no matching interface opens. A failed
// length query or close is printed but still returns 0.
int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--watch") == 0)
        return watch(std::atoi(argv[2]));
    hid::InterfaceList *list = hid::list_interfaces();
    if (!list) {
        std::fprintf(stderr, "cannot enumerate HID interfaces: %s\n", hid::last_error());
        return 1;
    }

    hid::Device *device = nullptr;
    for (unsigned i = 0;; ++i) {
        std::string path;
        const hid::Lookup lookup = hid::interface_path(list, i, path);
        if (lookup == hid::Lookup::End)
            break;
        if (lookup == hid::Lookup::Unreadable) {
            std::printf("%u: path unreadable: %s\n", i, hid::last_error());
            continue;
        }
        std::printf("%u: %s\n", i, path.c_str());
        // A failed open leaves device null, so the next match is tried; after a success, further
        // matches are only listed. The comparison is case-sensitive.
        if (!device && path.find("vid_16c0&pid_05df") != std::string::npos) {
            device = hid::open_device(path);
            std::printf("   %s%s\n",
                        device ? "opened" : "cannot open: ", device ? "" : hid::last_error());
        }
    }
    hid::free_interfaces(list);

    if (!device) {
        std::printf("no 16C0/05DF interface could be opened\n");
        return 2;
    }
    unsigned short length = 0;
    if (hid::feature_report_length(device, length))
        std::printf("feature report length: %u bytes (ID byte included)\n", unsigned(length));
    else
        std::printf("feature report length unknown: %s\n", hid::last_error());
    if (!hid::close_device(device))
        std::printf("close failed: %s\n", hid::last_error());
    return 0;
}
