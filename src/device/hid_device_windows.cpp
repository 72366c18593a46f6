/*
 * Finds HID interfaces through SetupAPI and moves feature reports through the HidD functions.
 * list_interfaces() keeps a device information set open, and interface_path() queries it for one
 * index at a time and turns the wide path into UTF-8. open_device() turns such a path back into
 * wide text and opens a handle, which the length query and the feature requests use until
 * close_device(). Failures become text in one shared string; since Windows keeps only the latest
 * error code per thread, that code has to be fetched before other calls can replace it.
 */
#include "device/hid_device.h"
#include "device/layer_error.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// windows.h first: setupapi.h builds on its types.
#include <windows.h>

#include <setupapi.h>
// mingw-w64's HID headers declare their functions without C linkage guards.
extern "C" {
#include <hidsdi.h>
}

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

// The sizes SetupAPI checks in cbSize: 28 and 6 in a 32-bit program.
static_assert(sizeof(SP_DEVICE_INTERFACE_DATA) == (sizeof(void *) == 8 ? 32 : 28),
              "SP_DEVICE_INTERFACE_DATA has an unexpected size");
// cbSize takes this fixed size and not that of the allocated block: a 4-byte count and one 2-byte
// character make 6, padded to 8 in a 64-bit program.
static_assert(sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) == (sizeof(void *) == 8 ? 8 : 6),
              "SP_DEVICE_INTERFACE_DETAIL_DATA_W has an unexpected size");

namespace hid {

// Owns the information set until free_interfaces(). The GUID stays with it because each lookup by
// index has to name the interface class again.
struct InterfaceList
{
    HDEVINFO set;
    GUID guid;
};

// Owns the handle; close_device() closes it and frees the struct.
struct Device
{
    HANDLE handle;
};

namespace {

// One thread uses the layer; the reason of its latest failure.
std::string error_text;

} // namespace

// Returns false so that a failing function can end with "return fail(...)".
bool detail::fail(const std::string &text)
{
    error_text = text;
    return false;
}

namespace {

using detail::fail;

// Converts in two calls, one for the size and one for the bytes. `length` leaves out the
// terminating NUL, so none ends up in `out`. Zero is answered first, because the Windows call
// treats a zero length as an error.
bool to_utf8(const wchar_t *text, int length, std::string &out)
{
    out.clear();
    if (length == 0)
        return true;
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return false;
    out.resize(std::size_t(n));
    return WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr) == n;
}

// The reverse of to_utf8(), with the same two calls. Invalid UTF-8 is refused instead of being
// replaced, so a damaged path cannot turn into another one.
bool to_wide(const std::string &text, std::wstring &out)
{
    out.clear();
    if (text.empty())
        return true;
    const int length = int(text.size());
    // The Windows call takes an int; a size that does not survive the round trip is refused.
    if (std::size_t(length) != text.size())
        return false;
    const int n
        = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (n <= 0)
        return false;
    out.resize(std::size_t(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, &out[0], n) == n;
}

// The system's text for an error code, or the number when it has none
// (SetupAPI's own codes often have no text).
std::string system_message(DWORD code)
{
    wchar_t *buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `buffer`, hence
    // the cast of a pointer to the pointer and the LocalFree() below.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::string text;
    if (n > 0 && buffer)
        to_utf8(buffer, int(n), text);
    if (buffer)
        LocalFree(buffer);
    // System messages end in a line break: "Access is denied.\r\n" for code 5 comes out as "Access
    // is denied. (error 5)".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    char number[32];
    std::snprintf(number, sizeof number, "error %lu", static_cast<unsigned long>(code));
    return text.empty() ? std::string(number) : text + " (" + number + ")";
}

// Call it directly after the function that failed. The code is read first because building the
// message may itself change it.
bool fail_last(const std::string &what)
{
    const DWORD code = GetLastError();
    return fail(what + ": " + system_message(code));
}

bool check_report(Device *device, const void *report, std::size_t length)
{
    if (!device)
        return fail("no open device");
    if (!report || length == 0)
        return fail("empty report");
    // In a 64-bit program size_t is wider than the 32-bit ULONG that the HidD functions take, and
    // a cut length would pass for a shorter report.
    if (std::size_t(ULONG(length)) != length)
        return fail("report too long");
    return true;
}

} // namespace

InterfaceList *list_interfaces()
{
    InterfaceList *list = new InterfaceList;
    HidD_GetHidGuid(&list->guid);
    list->set = SetupDiGetClassDevsW(&list->guid, nullptr, nullptr,
                                     DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    // Failure is INVALID_HANDLE_VALUE, not null; a set without interfaces is a success.
    if (list->set == INVALID_HANDLE_VALUE) {
        fail_last("SetupDiGetClassDevsW");
        delete list;
        return nullptr;
    }
    return list;
}

// An enumeration failure gives End, with a reason recorded unless the items simply ran out.
// Unreadable means that the interface was found but its path could not be fetched or converted.
// `path` is written only for Found.
Lookup interface_path(InterfaceList *list, unsigned index, std::string &path)
{
    if (!list)
        return Lookup::End;

    SP_DEVICE_INTERFACE_DATA data;
    ZeroMemory(&data, sizeof data);
    // SetupAPI rejects the structure unless its size is filled in before the call.
    data.cbSize = sizeof data;
    if (!SetupDiEnumDeviceInterfaces(list->set, nullptr, &list->guid, index, &data)) {
        // Past the last interface is the normal end and no error.
        if (GetLastError() != ERROR_NO_MORE_ITEMS)
            fail_last("SetupDiEnumDeviceInterfaces");
        return Lookup::End;
    }

    // The size query always "fails" with a too-small buffer; only `needed`
    // matters.
    DWORD needed = 0;
    SetupDiGetDeviceInterfaceDetailW(list->set, &data, nullptr, 0, &needed, nullptr);
    // Less than the bare structure means that the size query itself went wrong and gave no length
    // to allocate.
    if (needed < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
        fail_last("SetupDiGetDeviceInterfaceDetailW (size)");
        return Lookup::Unreadable;
    }
    // The structure ends in a path of variable length, so it is laid over a raw block of the size
    // asked for, and each way out below has to free it.
    auto *detail = static_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W *>(std::malloc(needed));
    if (!detail) {
        fail("out of memory");
        return Lookup::Unreadable;
    }
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(list->set, &data, detail, needed, nullptr, nullptr)) {
        fail_last("SetupDiGetDeviceInterfaceDetailW");
        std::free(detail);
        return Lookup::Unreadable;
    }

    // Bounded by the block, in case the terminating NUL is missing.
    const std::size_t room
        = (needed - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath)) / sizeof(wchar_t);
    // DevicePath starts at byte 4, so a block of 204 bytes has room for 100 characters, the NUL
    // included.
    const std::size_t chars = wcsnlen(detail->DevicePath, room);
    std::string converted;
    const bool ok = chars > 0 && to_utf8(detail->DevicePath, int(chars), converted);
    std::free(detail);
    if (!ok) {
        fail("device path not convertible to UTF-8");
        return Lookup::Unreadable;
    }
    path = converted;
    return Lookup::Found;
}

void free_interfaces(InterfaceList *list)
{
    if (!list)
        return;
    // The set goes first, while the list that holds its handle still exists.
    SetupDiDestroyDeviceInfoList(list->set);
    delete list;
}

Device *open_device(const std::string &path)
{
    std::wstring wide;
    if (!to_wide(path, wide)) {
        fail(path + ": not valid UTF-8");
        return nullptr;
    }
    // No read or write access: HID queries and feature requests need none,
    // and it also opens interfaces the system holds open for its own input.
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    // CreateFileW also reports failure as INVALID_HANDLE_VALUE, so a test for null would miss it.
    if (handle == INVALID_HANDLE_VALUE) {
        fail_last(path);
        return nullptr;
    }
    return new Device {handle};
}

bool close_device(Device *device)
{
    if (!device)
        return fail("no open device");
    const BOOL closed = CloseHandle(device->handle);
    // Read before the delete, which may change it; it has a meaning only when closing failed. The
    // struct is freed either way, so the handle must not be used again after false.
    const DWORD code = GetLastError();
    delete device;
    if (!closed)
        return fail("CloseHandle: " + system_message(code));
    return true;
}

// Windows has already parsed the report descriptor; this asks for the result and takes the feature
// length from it. `length` is written only on success.
bool feature_report_length(Device *device, unsigned short &length)
{
    if (!device)
        return fail("no open device");
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(device->handle, &preparsed))
        return fail_last("HidD_GetPreparsedData");
    HIDP_CAPS caps;
    ZeroMemory(&caps, sizeof caps);
    const NTSTATUS status = HidP_GetCaps(preparsed, &caps);
    // Freed before the status is looked at, so that both outcomes release it; `caps` is a copy and
    // stays valid.
    HidD_FreePreparsedData(preparsed);
    // HidP functions return their status directly and do not set GetLastError(), so the number is
    // printed as it is.
    if (status != HIDP_STATUS_SUCCESS) {
        char text[48];
        std::snprintf(text, sizeof text, "HidP_GetCaps: status 0x%08lx",
                      static_cast<unsigned long>(status));
        return fail(text);
    }
    // Zero is how the capabilities say that there is no feature report.
    if (caps.FeatureReportByteLength == 0)
        return fail("the device has no feature report");
    length = caps.FeatureReportByteLength;
    return true;
}

// Windows reports only success or failure here, no byte count, so there is no partial transfer to
// compare as on Linux.
bool set_feature(Device *device, const unsigned char *report, std::size_t length)
{
    if (!check_report(device, report, length))
        return false;
    // HidD_SetFeature only reads the buffer; its prototype lacks the const.
    if (!HidD_SetFeature(device->handle, const_cast<unsigned char *>(report), ULONG(length)))
        return fail_last("HidD_SetFeature");
    return true;
}

// The first byte of `report` selects the report ID and must be set before the call; the rest is
// filled in by the device's answer.
bool get_feature(Device *device, unsigned char *report, std::size_t length)
{
    if (!check_report(device, report, length))
        return false;
    if (!HidD_GetFeature(device->handle, report, ULONG(length)))
        return fail_last("HidD_GetFeature");
    return true;
}

// Points into the shared string: the next failure changes the text, so copy it to keep it.
const char *last_error()
{
    return error_text.c_str();
}

} // namespace hid
