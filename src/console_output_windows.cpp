#include "console_output.h"

#include <windows.h>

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

static void write_console(HANDLE h, const QString &text)
{
    DWORD written = 0;
    WriteConsoleW(h, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()), &written,
                  nullptr);
}

// CR LF, as the C runtime's text mode writes them.
static void write_utf8(HANDLE h, const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QByteArray bytes = lines.toUtf8();
    DWORD written = 0;
    WriteFile(h, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
}

static void print_to(DWORD which, const QString &text)
{
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) {
        const HANDLE console = parent_console();
        if (console != INVALID_HANDLE_VALUE)
            write_console(console, text);
    } else if (is_console(h)) {
        write_console(h, text);
    } else {
        write_utf8(h, text);
    }
}

void print_out(const QString &text)
{
    print_to(STD_OUTPUT_HANDLE, text);
}

void print_err(const QString &text)
{
    print_to(STD_ERROR_HANDLE, text);
}
