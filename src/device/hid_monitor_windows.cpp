// HID interfaces coming and going: the system's device notifications for
// the HID interface class, sent to a message-only window of our own.

#include "device/hid_device.h"
#include "device/layer_error.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <dbt.h>
// mingw-w64's HID headers declare their functions without C linkage guards.
extern "C" {
#include <hidsdi.h>
}

#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <map>

namespace hid {

struct Monitor
{
    HWND window = nullptr;
    HDEVNOTIFY notification = nullptr;
    GUID hid_class;
    void (*wake)(void *context) = nullptr;
    void *context = nullptr;
    // As the notifications spell the paths, until read_changes.
    std::vector<DeviceChange> waiting;
    // Lower-case path -> the enumeration's spelling, for the removals.
    std::map<std::string, std::string> spelling;
};

namespace {

const wchar_t WindowClass[] = L"VellominHidMonitor";

using detail::fail;

std::string lower(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

bool to_utf8(const wchar_t *text, std::size_t length, std::string &out)
{
    out.clear();
    if (length == 0 || length > 32767)
        return false;
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return false;
    out.resize(std::size_t(n));
    return WideCharToMultiByte(CP_UTF8, 0, text, int(length), &out[0], n, nullptr, nullptr) == n;
}

// The interfaces present now, by their lower-case paths. Notifications
// spell a path in other cases than SetupAPI does (upper-case "HID#VID_"),
// and the caller compares with what interface_path() gives.
std::map<std::string, std::string> present_interfaces()
{
    std::map<std::string, std::string> paths;
    InterfaceList *list = list_interfaces();
    std::string path;
    for (unsigned i = 0; interface_path(list, i, path) != Lookup::End; ++i)
        paths[lower(path)] = path;
    free_interfaces(list);
    return paths;
}

void queue(Monitor &m, Change change, LPARAM data)
{
    const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(data);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE
        || header->dbch_size < sizeof(DEV_BROADCAST_DEVICEINTERFACE_W))
        return;
    const auto *item = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(header);
    if (!IsEqualGUID(item->dbcc_classguid, m.hid_class))
        return;
    // Bounded by the block, in case the terminating NUL is missing.
    const std::size_t room
        = (header->dbch_size - offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name))
        / sizeof(wchar_t);
    std::string path;
    if (!to_utf8(item->dbcc_name, wcsnlen(item->dbcc_name, room), path))
        return;
    const bool woken = !m.waiting.empty();
    m.waiting.push_back({change, path});
    if (!woken && m.wake)
        m.wake(m.context);
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_DEVICECHANGE) {
        auto *m = reinterpret_cast<Monitor *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (m && wparam == DBT_DEVICEARRIVAL)
            queue(*m, Change::Added, lparam);
        else if (m && wparam == DBT_DEVICEREMOVECOMPLETE)
            queue(*m, Change::Removed, lparam);
        return TRUE;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool register_class(HINSTANCE instance)
{
    WNDCLASSEXW window_class;
    ZeroMemory(&window_class, sizeof window_class);
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.lpszClassName = WindowClass;
    // A second monitor in the same program finds the class there already.
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void fail_last(const char *what)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s: error %lu", what,
                  static_cast<unsigned long>(GetLastError()));
    fail(text);
}

} // namespace

Monitor *open_monitor(void (*wake)(void *context), void *context)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!register_class(instance)) {
        fail_last("RegisterClassExW");
        return nullptr;
    }
    Monitor *m = new Monitor;
    m->wake = wake;
    m->context = context;
    HidD_GetHidGuid(&m->hid_class);
    m->window
        = CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, m);
    if (!m->window) {
        fail_last("CreateWindowExW");
        delete m;
        return nullptr;
    }
    DEV_BROADCAST_DEVICEINTERFACE_W filter;
    ZeroMemory(&filter, sizeof filter);
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = m->hid_class;
    m->notification = RegisterDeviceNotificationW(m->window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!m->notification) {
        fail_last("RegisterDeviceNotificationW");
        DestroyWindow(m->window);
        delete m;
        return nullptr;
    }
    // Present before the first notification: their removals keep their
    // spelling.
    m->spelling = present_interfaces();
    return m;
}

int monitor_descriptor(const Monitor *)
{
    return -1;
}

bool read_changes(Monitor *monitor, std::vector<DeviceChange> &changes)
{
    if (!monitor)
        return fail("no monitor");
    std::vector<DeviceChange> waiting;
    waiting.swap(monitor->waiting);
    bool listed = false;
    for (DeviceChange &change : waiting) {
        const std::string key = lower(change.path);
        if (change.change == Change::Added && !listed) {
            // One listing for all the arrivals of a call.
            for (const auto &[k, path] : present_interfaces())
                monitor->spelling[k] = path;
            listed = true;
        }
        const auto it = monitor->spelling.find(key);
        change.path = it != monitor->spelling.end() ? it->second : key;
        if (change.change == Change::Removed && it != monitor->spelling.end())
            monitor->spelling.erase(it);
        changes.push_back(change);
    }
    return true;
}

void close_monitor(Monitor *monitor)
{
    if (!monitor)
        return;
    UnregisterDeviceNotification(monitor->notification);
    DestroyWindow(monitor->window);
    delete monitor;
}

} // namespace hid
