#include "console_output.h"

#include <windows.h>

#include <cerrno>

// A windowed program started from a command prompt has no standard handles
// of its own; it writes to the console of the prompt, if there is one.
static HANDLE parent_console()
{
    static HANDLE console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

static bool is_console(HANDLE h)
{
    DWORD mode = 0;
    return GetConsoleMode(h, &mode) != 0;
}

// A full disk is the one failure with a reason of its own for the user.
static bool failed()
{
    const DWORD error = GetLastError();
    errno = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? ENOSPC : 0;
    return false;
}

static bool write_console(HANDLE h, const QString &text)
{
    DWORD written = 0;
    if (!WriteConsoleW(h, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()),
                       &written, nullptr))
        return failed();
    return written == DWORD(text.size());
}

// CR LF, as the C runtime's text mode writes them.
static bool write_utf8(HANDLE h, const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QByteArray bytes = lines.toUtf8();
    DWORD written = 0;
    if (!WriteFile(h, bytes.constData(), DWORD(bytes.size()), &written, nullptr))
        return failed();
    return written == DWORD(bytes.size());
}

// Started with no console and no redirection, the text reaches no one.
static bool print_to(DWORD which, const QString &text)
{
    errno = 0;
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) {
        const HANDLE console = parent_console();
        return console != INVALID_HANDLE_VALUE && write_console(console, text);
    }
    return is_console(h) ? write_console(h, text) : write_utf8(h, text);
}

bool print_out(const QString &text)
{
    return print_to(STD_OUTPUT_HANDLE, text);
}

bool print_err(const QString &text)
{
    return print_to(STD_ERROR_HANDLE, text);
}
