// The Windows device layer on its own, for the guest's wine tests: finds the
// reminder device the way Connect does and moves feature reports in the
// program's report layout. Prints one line per step; the test script reads
// them and the device's log.
//
//   wine_hid_check find             list the interfaces, open the device
//   wine_hid_check set WORD...      one Set Feature report per word
//   wine_hid_check get COUNT        COUNT Get Feature reports
//   wine_hid_check watch SECONDS STOP_FILE
//                                   the interfaces that come and go, and
//                                   whether the enumeration lists each path,
//                                   until STOP_FILE exists
//
// Exit status: 0 every request succeeded, 1 a request failed, 2 no device
// or an unexpected report length, 3 bad arguments.

#include "device/hid_device.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const device_id = "vid_16c0&pid_05df";
const unsigned short report_length = 5; // report ID 0 and a 32-bit word

// The first interface whose path names the device and that opens.
hid::Device *open_reminder(bool verbose)
{
    hid::InterfaceList *list = hid::list_interfaces();
    if (!list) {
        std::printf("enumeration failed: %s\n", hid::last_error());
        return nullptr;
    }
    hid::Device *device = nullptr;
    for (unsigned i = 0; verbose || !device; ++i) {
        std::string path;
        const hid::Lookup lookup = hid::interface_path(list, i, path);
        if (lookup == hid::Lookup::End)
            break;
        if (lookup == hid::Lookup::Unreadable) {
            std::printf("interface %u: unreadable: %s\n", i, hid::last_error());
            continue;
        }
        if (verbose)
            std::printf("interface %u: %s\n", i, path.c_str());
        if (device || path.find(device_id) == std::string::npos)
            continue;
        device = hid::open_device(path);
        if (device)
            std::printf("opened: %s\n", path.c_str());
        else
            std::printf("cannot open %s: %s\n", path.c_str(), hid::last_error());
    }
    hid::free_interfaces(list);
    if (!device) {
        std::printf("no device\n");
        return nullptr;
    }
    unsigned short length = 0;
    if (!hid::feature_report_length(device, length)) {
        std::printf("feature report length unknown: %s\n", hid::last_error());
        hid::close_device(device);
        return nullptr;
    }
    std::printf("feature report length: %u\n", unsigned(length));
    if (length != report_length) {
        hid::close_device(device);
        return nullptr;
    }
    return device;
}

std::string hex(const unsigned char *bytes, std::size_t n)
{
    std::string text;
    char b[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02x" : "%02x", bytes[i]);
        text += b;
    }
    return text;
}

bool parse_word(const char *text, unsigned long &word)
{
    char *end = nullptr;
    errno = 0;
    word = std::strtoul(text, &end, 0);
    return errno == 0 && end != text && *end == 0 && word <= 0xffffffffUL;
}

int set_words(hid::Device *device, const std::vector<unsigned long> &words)
{
    int status = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        unsigned char report[report_length] = {0};
        for (int b = 0; b < 4; ++b)
            report[1 + b] = static_cast<unsigned char>(words[i] >> (8 * b));
        const bool ok = hid::set_feature(device, report, sizeof report);
        std::printf("set %zu: %s: %s%s\n", i + 1, hex(report, sizeof report).c_str(),
                    ok ? "ok" : "failed: ", ok ? "" : hid::last_error());
        if (!ok)
            status = 1;
    }
    return status;
}

int get_words(hid::Device *device, unsigned long count)
{
    int status = 0;
    for (unsigned long i = 0; i < count; ++i) {
        unsigned char report[report_length] = {0};
        const bool ok = hid::get_feature(device, report, sizeof report);
        const unsigned long word = report[1] | report[2] << 8 | report[3] << 16
            | static_cast<unsigned long>(report[4]) << 24;
        std::printf("get %lu: %s word=%lu: %s%s\n", i + 1, hex(report, sizeof report).c_str(), word,
                    ok ? "ok" : "failed: ", ok ? "" : hid::last_error());
        if (!ok)
            status = 1;
    }
    return status;
}

bool listed(const std::string &path)
{
    hid::InterfaceList *list = hid::list_interfaces();
    std::string each;
    bool found = false;
    for (unsigned i = 0; !found && hid::interface_path(list, i, each) != hid::Lookup::End; ++i)
        found = each == path;
    hid::free_interfaces(list);
    return found;
}

void count_wake(void *wakes)
{
    ++*static_cast<int *>(wakes);
}

// Pumps the thread's messages, as the program's event loop does, and
// prints each change when the monitor wakes us.
int watch(unsigned long seconds, const char *stop_file)
{
    int wakes = 0;
    hid::Monitor *monitor = hid::open_monitor(count_wake, &wakes);
    if (!monitor) {
        std::printf("open_monitor failed: %s\n", hid::last_error());
        return 1;
    }
    std::printf("watching: descriptor %d\n", hid::monitor_descriptor(monitor));
    const ULONGLONG start = GetTickCount64(), end = start + seconds * 1000;
    int status = 0, seen_wakes = 0;
    // An arrival the enumeration did not list yet, and since when.
    std::string pending;
    ULONGLONG pending_since = 0;
    for (ULONGLONG now; (now = GetTickCount64()) < end
         && GetFileAttributesA(stop_file) == INVALID_FILE_ATTRIBUTES;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<ULONGLONG>(end - now, 100)),
                                  QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!pending.empty() && listed(pending)) {
            std::printf("listed %s after %.1f s\n", pending.c_str(),
                        double(GetTickCount64() - pending_since) / 1000);
            pending.clear();
        } else if (!pending.empty() && GetTickCount64() - pending_since > 10000) {
            std::printf("not listed %s within 10 s\n", pending.c_str());
            pending.clear();
        }
        if (wakes == seen_wakes)
            continue;
        seen_wakes = wakes;
        std::vector<hid::DeviceChange> changes;
        if (!hid::read_changes(monitor, changes)) {
            std::printf("read_changes failed: %s\n", hid::last_error());
            status = 1;
        }
        for (const hid::DeviceChange &c : changes) {
            const bool added = c.change == hid::Change::Added;
            const bool in_list = listed(c.path);
            std::printf("%s %s (%.1f s, wake %d, %s)\n", added ? "added" : "removed",
                        c.path.c_str(), double(GetTickCount64() - start) / 1000, wakes,
                        in_list ? "listed" : "not listed");
            if (added && !in_list) {
                pending = c.path;
                pending_since = GetTickCount64();
            }
        }
    }
    hid::close_monitor(monitor);
    std::printf("closed\n");
    return status;
}

int usage()
{
    std::printf("usage: wine_hid_check find | set WORD... | get COUNT | watch SECONDS STOP_FILE\n");
    return 3;
}

} // namespace

int main(int argc, char **argv)
{
    // The output goes to a file that the test reads after each step.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    if (command == "watch") {
        unsigned long seconds;
        if (argc != 4 || !parse_word(argv[2], seconds))
            return usage();
        return watch(seconds, argv[3]);
    }
    std::vector<unsigned long> words;
    for (int i = 2; i < argc; ++i) {
        unsigned long word;
        if (!parse_word(argv[i], word))
            return usage();
        words.push_back(word);
    }
    if ((command == "find" && !words.empty()) || (command == "get" && words.size() != 1)
        || (command == "set" && words.empty())
        || (command != "find" && command != "get" && command != "set"))
        return usage();

    hid::Device *device = open_reminder(command == "find");
    if (!device)
        return 2;
    int status = 0;
    if (command == "set")
        status = set_words(device, words);
    else if (command == "get")
        status = get_words(device, words[0]);
    if (!hid::close_device(device)) {
        std::printf("close failed: %s\n", hid::last_error());
        status = 1;
    }
    return status;
}
