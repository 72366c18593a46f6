/*
 * Lists hidraw nodes from sysfs and moves feature reports with hidraw ioctls. list_interfaces()
 * reads the class folder once, sorts the nodes by number and stores for each either a path or the
 * reason it has none; interface_path() then only looks into that snapshot. Its path goes to
 * open_device(), which cuts the '#' marker off again, and the handle serves the length query and
 * the feature requests until close_device() frees it. The public calls that fail put their reason
 * in one shared string, which the next failure overwrites. The root folder is shared as well, by
 * listing and opening, and has to stay the same between the two.
 */
#include "device/hid_device_linux.h"
#include "device/hid_device.h"
#include "device/hidraw_sysfs.h"
#include "device/report_descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace hid {

// A snapshot: a node that appears or goes after list_interfaces() changes nothing here.
struct InterfaceList
{
    // Once the list is built, exactly one of path and error is filled, so an empty path is the
    // mark of an unreadable node.
    struct Entry
    {
        unsigned number; // N of hidrawN
        std::string path; // empty when the uevent could not be read
        std::string error; // why not
    };
    std::vector<Entry> entries;
};

// Owns the descriptor; close_device() closes it and frees the struct.
struct Device
{
    int fd;
};

namespace {

// One thread uses the layer; the reason of its latest failure.
std::string error_text;
// Joined as plain text with paths that start with '/', so empty leaves the real /sys and /dev.
std::string root_folder;

} // namespace

namespace detail {

const std::string &root_dir()
{
    return root_folder;
}

// The constant false lets a bool function end with "return fail(...)"; functions that return a
// pointer call it and then return nullptr themselves.
bool fail(const std::string &text)
{
    error_text = text;
    return false;
}

// strerror_r comes in a GNU and an XSI flavour; take whichever this libc has.
[[maybe_unused]] inline const char *strerror_pick(const char *message, const char *)
{
    return message;
}
// For the XSI form, whose int result is only a status, the text is in the buffer. The type that
// strerror_r returns picks the overload at compile time and leaves the other one unused.
[[maybe_unused]] inline const char *strerror_pick(int, const char *buffer)
{
    return buffer;
}

std::string errno_text(int err)
{
    // The GNU form may return a string of its own and leave this buffer alone; the preset text
    // covers a call that writes nothing.
    char buffer[128] = "unknown error";
    return strerror_pick(strerror_r(err, buffer, sizeof buffer), buffer);
}

// Takes "hidraw" and a plain decimal number: "hidraw12" gives 12, while "hidraw", "hidraw07" and
// "hidraw1a" are refused. After a refusal `number` may hold a partial value, 1 for "hidraw1a", so
// use it only on true.
bool hidraw_number(const char *name, unsigned &number)
{
    static const char prefix[] = "hidraw";
    const std::size_t prefix_len = sizeof prefix - 1;
    if (std::strncmp(name, prefix, prefix_len) != 0)
        return false;
    const char *digits = name + prefix_len;
    const std::size_t n = std::strlen(digits);
    // The kernel writes no leading zeros; 9 digits cannot overflow.
    if (n == 0 || n > 9 || (digits[0] == '0' && n > 1))
        return false;
    number = 0;
    for (const char *p = digits; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        number = number * 10 + unsigned(*p - '0');
    }
    return true;
}

} // namespace detail

namespace {

using detail::errno_text;
using detail::fail;
using detail::hidraw_number;
using detail::root_dir;

// `err` is passed in rather than read from errno here, because building the text or closing a
// descriptor first could change errno.
bool fail_errno(const std::string &what, int err)
{
    return fail(what + ": " + errno_text(err));
}

// 1 to 8 hex digits, either case (the kernel writes upper case).
bool parse_hex(const char *&p, unsigned long &value)
{
    // `p` moves past the digits and stops at the first other character, which the caller then
    // checks as its separator. "000016C0:" gives 0x16C0 with `p` on the colon.
    value = 0;
    int digits = 0;
    for (;; ++p, ++digits) {
        int v;
        if (*p >= '0' && *p <= '9')
            v = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            v = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            v = *p - 'A' + 10;
        else
            break;
        // A ninth digit is a failure, not a cut, so the value fits in 32 bits.
        if (digits == 8)
            return false;
        value = value * 16 + unsigned(v);
    }
    return digits > 0;
}

// "HID_ID=0003:000016C0:000005DF" -> bus, vendor, product.
bool parse_hid_id(const std::string &text, unsigned long &bus, unsigned long &vendor,
                  unsigned long &product)
{
    static const char key[] = "HID_ID=";
    std::size_t line = 0;
    while (line < text.size()) {
        std::size_t end = text.find('\n', line);
        if (end == std::string::npos)
            end = text.size();
        // compare() clips to the text that is left, so a last line shorter than the key just does
        // not match.
        if (text.compare(line, sizeof key - 1, key) == 0) {
            const char *p = text.c_str() + line + sizeof key - 1;
            const char *stop = text.c_str() + end;
            // Runs strictly left to right, each step starting where the last left `p`. The final
            // test wants the line to end right after the product, so trailing characters refuse
            // it. The first HID_ID line decides; later ones are not tried.
            return parse_hex(p, bus) && *p++ == ':' && parse_hex(p, vendor) && *p++ == ':'
                && parse_hex(p, product) && p == stop;
        }
        line = end + 1;
    }
    return false;
}

// The reason goes to `error` and not to last_error(), so that one unreadable node does not count
// as a failure of the whole listing. `text` is complete only on true, and reaching the cap ends
// the loop as a success with what was read so far.
bool read_small_file(const std::string &file, std::string &text, std::string &error)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = file + ": " + errno_text(errno);
        return false;
    }
    text.clear();
    char buffer[1024];
    bool ok = true;
    // A uevent is a few hundred bytes; the cap guards against odd files.
    while (text.size() < 65536) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = file + ": " + errno_text(errno);
            ok = false;
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return ok;
}

} // namespace

namespace detail {

// Ids above 0xFFFF take the bus form even on USB, which keeps the vid and pid fields at exactly
// four digits.
std::string interface_path_for(const std::string &name, unsigned long bus, unsigned long vendor,
                               unsigned long product)
{
    // Room enough: the USB form takes 18 characters, and the bus form 5 plus at most 16 hex
    // digits.
    char marker[40];
    if (bus == 0x0003 && vendor <= 0xFFFF && product <= 0xFFFF)
        std::snprintf(marker, sizeof marker, "#vid_%04lx&pid_%04lx", vendor, product);
    else
        std::snprintf(marker, sizeof marker, "#bus_%04lx", bus);
    return "/dev/" + name + marker;
}

// `path` is set only on success and `error` only on failure. The root is used to find the uevent
// but left out of the path, since open_device() adds it itself.
bool sysfs_interface_path(const std::string &name, std::string &path, std::string &error)
{
    const std::string uevent = root_dir() + "/sys/class/hidraw/" + name + "/device/uevent";
    std::string text;
    if (!read_small_file(uevent, text, error))
        return false;
    unsigned long bus, vendor, product;
    if (!parse_hid_id(text, bus, vendor, product)) {
        error = uevent + ": no valid HID_ID line";
        return false;
    }
    path = interface_path_for(name, bus, vendor, product);
    return true;
}

} // namespace detail

void linux_set_root(const std::string &root)
{
    root_folder = root;
}

// Works in three passes: collect the numbers, sort them, then read each node's uevent. The caller
// owns the list and gives it to free_interfaces().
InterfaceList *list_interfaces()
{
    InterfaceList *list = new InterfaceList;
    const std::string class_dir = root_dir() + "/sys/class/hidraw";
    DIR *dir = ::opendir(class_dir.c_str());
    if (!dir) {
        // No hidraw class at all (module not loaded): nothing present.
        if (errno == ENOENT)
            return list;
        fail_errno(class_dir, errno);
        delete list;
        return nullptr;
    }
    for (;;) {
        // readdir() returns null both at the end and on an error; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent *de = ::readdir(dir);
        if (!de)
            break;
        InterfaceList::Entry entry;
        // Drops "." and ".." along with other names that are not hidraw nodes.
        if (hidraw_number(de->d_name, entry.number))
            list->entries.push_back(entry);
    }
    // Saved at once, because closedir() may change errno.
    const int read_error = errno;
    ::closedir(dir);
    if (read_error) {
        fail_errno(class_dir, read_error);
        delete list;
        return nullptr;
    }

    // readdir() promises no order. Sorting by number puts hidraw2 before hidraw10, which sorting
    // by name would not.
    std::sort(list->entries.begin(), list->entries.end(),
              [](const InterfaceList::Entry &a, const InterfaceList::Entry &b) {
                  return a.number < b.number;
              });
    // The result is ignored on purpose: a node that cannot be read keeps its place and its error,
    // and the others are still listed.
    for (InterfaceList::Entry &entry : list->entries)
        detail::sysfs_interface_path("hidraw" + std::to_string(entry.number), entry.path,
                                     entry.error);
    return list;
}

// `path` is written only for Found, so after the other results it keeps its old text.
Lookup interface_path(InterfaceList *list, unsigned index, std::string &path)
{
    // The normal end of a search: last_error() keeps what it held.
    if (!list || index >= list->entries.size())
        return Lookup::End;
    const InterfaceList::Entry &entry = list->entries[index];
    if (entry.path.empty()) {
        // The stored reason reaches last_error() only now, when this entry is asked for.
        fail(entry.error);
        return Lookup::Unreadable;
    }
    path = entry.path;
    return Lookup::Found;
}

void free_interfaces(InterfaceList *list)
{
    delete list;
}

Device *open_device(const std::string &path)
{
    // "/dev/hidraw3#vid_16c0&pid_05df" opens "/dev/hidraw3" under the root. Without a '#', find()
    // gives npos and substr() keeps the whole path.
    const std::string node = root_dir() + path.substr(0, path.find('#'));
    // hidraw checks no access mode for its ioctls (the feature ones included),
    // so read-only is the least that open() accepts.
    const int fd = ::open(node.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail_errno(path, errno);
        return nullptr;
    }
    // O_RDONLY opens a directory too; refuse it here rather than at the
    // first ioctl.
    struct stat st;
    // Keeps the code in a variable, as the close() below may overwrite errno.
    const int stat_error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (stat_error) {
        ::close(fd);
        fail_errno(path, stat_error);
        return nullptr;
    }
    return new Device {fd};
}

bool close_device(Device *device)
{
    if (!device)
        return fail("no open device");
    const int fd = device->fd;
    // Freed before the result of close() is known: the handle is gone even when this function
    // returns false, and must not be closed again.
    delete device;
    // Linux releases the descriptor even when close() reports an error.
    if (::close(fd) != 0)
        return fail_errno("close", errno);
    return true;
}

// hidraw gives no report length directly, so it is worked out from the report descriptor, fetched
// in two steps: its size, then its bytes. `length` is written only on success.
bool feature_report_length(Device *device, unsigned short &length)
{
    if (!device)
        return fail("no open device");
    int size = 0;
    if (::ioctl(device->fd, HIDIOCGRDESCSIZE, &size) < 0)
        return fail_errno("report descriptor size", errno);
    // The fixed array in hidraw_report_descriptor holds HID_MAX_DESCRIPTOR_SIZE bytes, so a larger
    // size must not get past here.
    if (size < 0 || size > HID_MAX_DESCRIPTOR_SIZE)
        return fail("report descriptor size " + std::to_string(size) + " out of range");

    hidraw_report_descriptor descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    // The kernel reads this field to know how many bytes to copy; left at 0 it would give an empty
    // descriptor.
    descriptor.size = unsigned(size);
    if (::ioctl(device->fd, HIDIOCGRDESC, &descriptor) < 0)
        return fail_errno("report descriptor", errno);

    ReportLengths lengths;
    const char *why = nullptr;
    if (!parse_report_lengths(descriptor.value, descriptor.size, lengths, &why))
        return fail(std::string("report descriptor: ") + why);
    // A descriptor can parse well and still declare no feature report.
    if (lengths.feature == 0)
        return fail("the device has no feature report");
    length = lengths.feature;
    return true;
}

namespace {

// The ioctl number carries the length in _IOC_SIZEBITS bits.
bool check_report(Device *device, const void *report, std::size_t length)
{
    if (!device)
        return fail("no open device");
    if (!report || length == 0)
        return fail("empty report");
    // A longer length would spill into the other fields of the request number. The callers have
    // already built that number, but this check keeps it from reaching ioctl().
    if (length > _IOC_SIZEMASK)
        return fail("report of " + std::to_string(length) + " bytes too long for hidraw");
    return true;
}

// One feature request; it counts only when the whole report moved.
bool feature_request(Device *device, unsigned long request, void *report, std::size_t length,
                     const char *what)
{
    if (!check_report(device, static_cast<const unsigned char *>(report), length))
        return false;
    const int moved = ::ioctl(device->fd, request, report);
    if (moved < 0)
        return fail_errno(what, errno);
    // A short transfer is a failure: with 8 of 9 bytes moved, the caller gets false and a text
    // with both counts.
    if (std::size_t(moved) != length)
        return fail(std::string(what) + ": " + std::to_string(moved) + " of "
                    + std::to_string(length) + " bytes moved");
    return true;
}

} // namespace

bool set_feature(Device *device, const unsigned char *report, std::size_t length)
{
    // The kernel only reads the buffer for a set request.
    return feature_request(device, HIDIOCSFEATURE(length), const_cast<unsigned char *>(report),
                           length, "set feature report");
}

// The first byte must hold the wanted report ID before the call; the answer then overwrites the
// buffer.
bool get_feature(Device *device, unsigned char *report, std::size_t length)
{
    return feature_request(device, HIDIOCGFEATURE(length), report, length, "get feature report");
}

// The pointer is into the shared string, so copy the text if it must outlive the next failure.
const char *last_error()
{
    return error_text.c_str();
}

} // namespace hid
