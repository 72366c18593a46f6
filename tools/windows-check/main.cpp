// Lists the HID interfaces, opens the first 16C0/05DF one and prints its
// feature report length: the device layer alone, for a look on a Windows
// machine without the window.

#include "device/hid_device.h"

#include <cstdio>
#include <string>

int main()
{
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
