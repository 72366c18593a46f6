#include "fake_hid.h"

#include "device/hid_device.h"

#include <cstring>

namespace hid {
struct InterfaceList
{
};
struct Device
{
    int interface;
};
} // namespace hid

namespace fake_hid {

namespace {
Script the_script;
std::vector<std::string> the_calls;
std::vector<Report> the_reports;
std::set<hid::Device *> live;
int requests = 0;
std::string error;

bool request_fails()
{
    const bool fails = the_script.unplugged || the_script.failing_requests.count(requests) > 0;
    ++requests;
    return fails;
}
} // namespace

Script &script()
{
    return the_script;
}

void reset()
{
    the_script = Script();
    the_calls.clear();
    the_reports.clear();
    requests = 0;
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

std::vector<unsigned char> report_bytes(uint32_t word)
{
    return {0, uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
}

} // namespace fake_hid

using namespace fake_hid;

namespace hid {

InterfaceList *list_interfaces()
{
    the_calls.push_back("list");
    if (the_script.list_fails) {
        error = "enumeration refused";
        return nullptr;
    }
    return new InterfaceList;
}

Lookup interface_path(InterfaceList *list, unsigned index, std::string &path)
{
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
    for (size_t n = 0; n < the_script.interfaces.size(); ++n) {
        if (the_script.interfaces[n].path != path)
            continue;
        the_calls.push_back("open " + std::to_string(n));
        if (!the_script.interfaces[n].opens) {
            error = path + ": Permission denied";
            return nullptr;
        }
        Device *d = new Device {int(n)};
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
    const unsigned short l = the_script.interfaces.at(device->interface).report_length;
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
    return !request_fails() && open;
}

bool get_feature(Device *device, unsigned char *report, std::size_t length)
{
    const bool open = device && live.count(device);
    const bool fails = request_fails() || !open;
    uint32_t word = 0;
    if (!the_script.words.empty()) {
        word = the_script.words.front();
        the_script.words.pop_front();
    }
    // A failed request may still leave bytes behind; they must not count.
    const std::vector<unsigned char> bytes
        = fails ? std::vector<unsigned char>(length, 0xee) : report_bytes(word);
    std::memcpy(report, bytes.data(), std::min(length, bytes.size()));
    the_reports.push_back({Report::Get, open ? device->interface : -1,
                           std::vector<unsigned char>(report, report + length)});
    return !fails;
}

const char *last_error()
{
    return error.c_str();
}

} // namespace hid
