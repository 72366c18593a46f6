#include "file_system.h"

#include <QDir>

#include <windows.h>

const char LINE_END[] = "\r\n";
const Qt::CaseSensitivity NAME_CASE = Qt::CaseInsensitive;

// NTFS and FAT on Windows keep a rename made with MoveFileEx (QSaveFile's
// commit) without a sync of the folder; the folder cannot be synced there.
bool sync_folder(const QString &)
{
    return true;
}

// The backup is copied instead.
bool hard_link(const QString &, const QString &)
{
    return false;
}

// The toolkit takes the arguments from the UTF-16 command line, and every
// file call is made in UTF-16.
bool argument_kept(const char *)
{
    return true;
}

static bool file_id(const QString &path, BY_HANDLE_FILE_INFORMATION &info)
{
    const HANDLE h
        = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                      FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return known;
}

// NTFS has hard links too; a file is its volume and its index there.
bool same_file(const QString &a, const QString &b)
{
    BY_HANDLE_FILE_INFORMATION first, second;
    return file_id(a, first) && file_id(b, second)
        && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber
        && first.nFileIndexHigh == second.nFileIndexHigh
        && first.nFileIndexLow == second.nFileIndexLow;
}
