#include "file_lock.h"

#include <QDir>

#include <windows.h>

static const wchar_t *native(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

FileLock::FileLock(const QString &path)
    : path(QDir::toNativeSeparators(path))
{ }

FileLock::~FileLock()
{
    if (handle == -1)
        return;
    CloseHandle(reinterpret_cast<HANDLE>(handle));
    // Fails, harmlessly, when the next program has opened it already.
    DeleteFileW(native(path));
}

FileLock::Result FileLock::take()
{
    // Opened without sharing: no other process can open the file until the
    // system closes this handle, at the latest when the process ends.
    const HANDLE h = CreateFileW(native(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? Busy : Unavailable;
    handle = reinterpret_cast<std::intptr_t>(h);
    return Taken;
}
