#include "console_output.h"

#include <cstdio>

void print_out(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

void print_err(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}
