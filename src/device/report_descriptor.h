#pragma once

// Report lengths from a HID report descriptor, counted the way Windows counts
// its InputReportByteLength, OutputReportByteLength and
// FeatureReportByteLength: for each report type, the longest report in
// bytes, the report ID byte included (it is sent as 0 when the device uses no
// report IDs). A type without any report has length 0.

#include <cstddef>

namespace hid {

struct ReportLengths
{
    unsigned short input = 0;
    unsigned short output = 0;
    unsigned short feature = 0;
};

// Reads at most `size` bytes of `data` (which may be nullptr when size is 0).
// An empty descriptor is valid and has no reports. A malformed one (an item
// cut off by the end, Pop without Push, Push nested too deep, a collection
// left open or closed twice, report ID 0 or above 255, a report too long for
// a 16-bit length) gives false, all lengths 0 and, when `why` is given, a
// static text naming the fault.
bool parse_report_lengths(const unsigned char *data, std::size_t size, ReportLengths &lengths,
                          const char **why = nullptr);

} // namespace hid
