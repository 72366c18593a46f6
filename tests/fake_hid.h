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
    // The device at this path is pulled out as request N (0-based) is made:
    // that request and every later one on its handle fail.
    int unplug_at_request = -1;
    std::string unplug_path;

    // The monitor: whether one opens, and whether it offers a descriptor
    // (a pipe that a change makes readable) or calls `wake` instead.
    bool monitor = false;
    bool monitor_descriptor = false;
    bool monitor_fails = false; // the next read of changes fails for good
};

Script &script();
void reset();

// "list", "path N", "open N", "close N", "free": the calls in order.
const std::vector<std::string> &calls();
const std::vector<Report> &reports();
int open_handles();

std::vector<unsigned char> report_bytes(uint32_t word); // 00 w0 w1 w2 w3

// The device comes or goes as a user plugs it: the interface list changes,
// handles on a removed interface fail every request, the change is queued
// and the monitor tells its owner (a byte on the descriptor, or `wake`).
void plug(const Interface &interface);
void unplug(const std::string &path);
// Only the event, the list unchanged: duplicates, floods, stale removals.
void announce(bool added, const std::string &path);
// How often the interfaces were listed: a whole enumeration each.
int listings();
bool monitor_open();

} // namespace fake_hid
