// Prints the Windows clipboard's text as UTF-8: a message box copies its
// title and text there on Ctrl+C, which lets the wine tests read what the
// program showed.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    // Another program may hold the clipboard for a moment.
    bool open = false;
    for (int i = 0; i < 50 && !open; ++i) {
        open = OpenClipboard(nullptr);
        if (!open)
            Sleep(100);
    }
    if (!open) {
        std::fprintf(stderr, "cannot open the clipboard (error %lu)\n", GetLastError());
        return 2;
    }
    int status = 1;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *text = static_cast<const wchar_t *>(GlobalLock(data))) {
            const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
            if (n > 1) {
                std::string utf8(std::size_t(n), '\0');
                WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], n, nullptr, nullptr);
                std::fwrite(utf8.data(), 1, std::size_t(n - 1), stdout);
                status = 0;
            }
            GlobalUnlock(data);
        }
    } else {
        std::fprintf(stderr, "no text on the clipboard\n");
    }
    CloseClipboard();
    return status;
}
