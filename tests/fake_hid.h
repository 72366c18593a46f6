#pragma once

// A scripted stand-in for the HID layer: the interfaces it presents, which
// of them open, and which requests fail are set by the test; every call and
// every report is recorded in order.

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace fake_hid {

struct Interface
{
    std::string path;
    bool readable = true; // its path can be fetched
    bool opens = true;
    unsigned short report_length = 5; // 0: the capabilities cannot be read
};

struct Report
{
    enum Kind { Set, Get };
    Kind kind;
    int device; // the interface the handle was opened on
    std::vector<unsigned char> bytes; // as sent, or as handed back
};

struct Script
{
    bool list_fails = false;
    std::vector<Interface> interfaces;
    std::set<int> failing_requests; // 0-based, over all feature requests
    bool unplugged = false; // every request fails
    std::deque<uint32_t> words; // what get requests answer, in order
};

Script &script();
void reset();

// "list", "path N", "open N", "close N", "free": the calls in order.
const std::vector<std::string> &calls();
const std::vector<Report> &reports();
int open_handles();

std::vector<unsigned char> report_bytes(uint32_t word); // 00 w0 w1 w2 w3

} // namespace fake_hid
