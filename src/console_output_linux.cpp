#include "console_output.h"

#include <cerrno>
#include <cstdio>

// Flushed at once: a buffered line that fails only at exit would leave the
// status saying it was written.
static bool print_to(std::FILE *stream, const QString &text)
{
    errno = 0;
    return std::fputs(text.toLocal8Bit().constData(), stream) >= 0 && std::fflush(stream) == 0;
}

bool print_out(const QString &text)
{
    return print_to(stdout, text);
}

bool print_err(const QString &text)
{
    return print_to(stderr, text);
}
