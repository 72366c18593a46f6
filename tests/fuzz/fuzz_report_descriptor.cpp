// libFuzzer target for the report descriptor parser; run_fuzz.sh
// report_descriptor builds and runs it.

#include "device/report_descriptor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    hid::ReportLengths lengths;
    const char *why = nullptr;
    const bool ok = hid::parse_report_lengths(data, size, lengths, &why);

    // A failure names its fault and leaves no lengths behind; a report has at
    // least its ID byte and one byte of data.
    if (ok == (why != nullptr))
        __builtin_trap();
    if (!ok && (lengths.input || lengths.output || lengths.feature))
        __builtin_trap();
    if (lengths.input == 1 || lengths.output == 1 || lengths.feature == 1)
        __builtin_trap();
    return 0;
}
