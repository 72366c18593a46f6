#include "device/report_descriptor.h"

#include <array>
#include <cstdint>

namespace hid {

namespace {

enum ItemType { MainItem = 0, GlobalItem = 1 };

enum MainTag {
    InputTag = 0x8,
    OutputTag = 0x9,
    CollectionTag = 0xA,
    FeatureTag = 0xB,
    EndCollectionTag = 0xC
};

enum GlobalTag {
    ReportSizeTag = 0x7,
    ReportIdTag = 0x8,
    ReportCountTag = 0x9,
    PushTag = 0xA,
    PopTag = 0xB
};

const unsigned char LongItemPrefix = 0xFE;

// Real descriptors push once or twice; the bound keeps hostile ones cheap.
const std::size_t MaxPushDepth = 8;

// The largest report whose length, ID byte included, still fits 16 bits.
const std::uint64_t MaxReportBits = (0xFFFFu - 1) * 8u;

struct Globals
{
    std::uint32_t report_size = 0;
    std::uint32_t report_count = 0;
    std::uint32_t report_id = 0; // 0 until a Report ID item: reports without ID
};

// Bits per report ID, one table per report type.
using BitTable = std::array<std::uint32_t, 256>;

unsigned short longest_bytes(const BitTable &bits)
{
    std::uint32_t longest = 0;
    for (std::uint32_t b : bits) {
        if (b > 0) {
            const std::uint32_t bytes = (b + 7) / 8 + 1;
            if (bytes > longest)
                longest = bytes;
        }
    }
    return static_cast<unsigned short>(longest);
}

bool fail(ReportLengths &lengths, const char **why, const char *text)
{
    lengths = ReportLengths();
    if (why)
        *why = text;
    return false;
}

} // namespace

bool parse_report_lengths(const unsigned char *data, std::size_t size, ReportLengths &lengths,
                          const char **why)
{
    lengths = ReportLengths();
    if (why)
        *why = nullptr;
    if (!data && size > 0)
        return fail(lengths, why, "no descriptor data");

    BitTable input {}, output {}, feature {};
    std::array<Globals, MaxPushDepth> stack;
    std::size_t pushed = 0;
    std::size_t collections = 0;
    Globals g;

    std::size_t pos = 0;
    while (pos < size) {
        const unsigned char prefix = data[pos];
        const std::size_t left = size - pos - 1;

        if (prefix == LongItemPrefix) {
            // No long item tags are defined; skip its data.
            if (left < 2 || left - 2 < data[pos + 1])
                return fail(lengths, why, "long item cut off by the end");
            pos += 3 + data[pos + 1];
            continue;
        }

        const std::size_t n = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (left < n)
            return fail(lengths, why, "item cut off by the end");
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value |= static_cast<std::uint32_t>(data[pos + 1 + i]) << (8 * i);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        pos += 1 + n;

        if (type == GlobalItem) {
            switch (tag) {
            case ReportSizeTag:
                g.report_size = value;
                break;
            case ReportCountTag:
                g.report_count = value;
                break;
            case ReportIdTag:
                if (value == 0 || value > 255)
                    return fail(lengths, why, "report ID out of range");
                g.report_id = value;
                break;
            case PushTag:
                if (pushed == MaxPushDepth)
                    return fail(lengths, why, "Push nested too deep");
                stack[pushed++] = g;
                break;
            case PopTag:
                if (pushed == 0)
                    return fail(lengths, why, "Pop without Push");
                g = stack[--pushed];
                break;
            default:
                break; // usage page, limits and units do not change lengths
            }
        } else if (type == MainItem) {
            BitTable *table = nullptr;
            switch (tag) {
            case InputTag:
                table = &input;
                break;
            case OutputTag:
                table = &output;
                break;
            case FeatureTag:
                table = &feature;
                break;
            case CollectionTag:
                ++collections;
                break;
            case EndCollectionTag:
                if (collections == 0)
                    return fail(lengths, why, "End Collection without Collection");
                --collections;
                break;
            default:
                break;
            }
            if (table) {
                // Both factors are 32-bit, so the product cannot wrap.
                const std::uint64_t add = std::uint64_t(g.report_size) * g.report_count;
                std::uint32_t &bits = (*table)[g.report_id];
                if (add > MaxReportBits - bits)
                    return fail(lengths, why, "report too long");
                bits += static_cast<std::uint32_t>(add);
            }
        }
        // Local items (usages, designators, delimiters) and reserved types
        // carry no length.
    }

    if (collections != 0)
        return fail(lengths, why, "collection not closed");

    lengths.input = longest_bytes(input);
    lengths.output = longest_bytes(output);
    lengths.feature = longest_bytes(feature);
    return true;
}

} // namespace hid
