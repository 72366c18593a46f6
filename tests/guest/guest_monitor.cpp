// The device layer's monitor on the real kernel: the uhid reminder plugged
// and unplugged again and again, replugged at once, doubled, eight at once.
// Plain C++ over the layer; runs inside the guest (run_guest.sh).
//
// usage: guest_monitor kernel|udev [cycles]
//   the source the monitor must have picked; with "udev" a rule must make
//   the test device's node 0666, and the node must be so at its arrival.

#include "device/hid_device.h"
#include "device/hid_device_linux.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Failed checks so far; main turns any into exit status 1.
int failures;
// Set by main before the first test; cycles() then also demands mode 0666 on each node.
bool expect_rules;

// Reports one result and carries on, so a single run shows every failure. The flush gets the line
// out even if a later step hangs.
void check(bool ok, const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::printf("%s: ", ok ? "PASS" : "FAIL");
    std::vprintf(format, args);
    std::printf("\n");
    std::fflush(stdout);
    va_end(args);
    failures += ok ? 0 : 1;
}

// The monotonic clock, because a step of the wall clock would distort the intervals and timeouts
// built on this.
double now_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

const char Ours[] = "vid_16c0&pid_05df";

// Keeps other HID devices of the guest out of the counts. The match is case-sensitive, so it
// relies on lower-case hex in the layer's paths.
bool ours(const std::string &path)
{
    return path.find(Ours) != std::string::npos;
}

// A running uhid_device: plugged while it runs.
pid_t plug(const std::string &uniq)
{
    // Both variables are optional, with fixed fallbacks. `uniq` also names the log, so devices
    // running at the same time need different names.
    const char *binary = std::getenv("VELLOMIN_UHID_DEVICE");
    const char *logdir = std::getenv("VELLOMIN_GUEST_LOGDIR");
    const std::string log = std::string(logdir ? logdir : "/tmp") + "/" + uniq + ".log";
    // Returns without waiting for the device to appear; callers learn of that from the monitor.
    // The pid is what unplug() needs later.
    const pid_t pid = fork();
    if (pid == 0) {
        execl(binary ? binary : "/bin/uhid_device", "uhid_device", "--uniq", uniq.c_str(), "--log",
              log.c_str(), static_cast<char *>(nullptr));
        // Reached only if exec fails. _exit keeps the child from flushing its copy of the parent's
        // output buffer, which would print lines twice.
        _exit(127);
    }
    return pid;
}

// Waiting for the process leaves no zombie and ensures it has ended on return. The Removed event
// may still be on its way, so callers wait for it separately.
void unplug(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// `at` is when the change had been read here, not when the kernel raised it, so measured delays
// include the monitor's own.
struct Seen
{
    hid::DeviceChange change;
    double at;
};

// Waits up to `timeout` ms for changes, and then no longer than `until`
// says they are enough.
template<typename Enough>
std::vector<Seen> wait_changes(hid::Monitor *monitor, double timeout, Enough enough)
{
    std::vector<Seen> seen;
    const double end = now_ms() + timeout;
    // `enough` is asked between whole batches, so the result can hold more than it required. On a
    // timeout the changes so far are returned, and callers have to count them.
    while (!enough(seen)) {
        const double left = end - now_ms();
        if (left <= 0)
            break;
        pollfd p = {hid::monitor_descriptor(monitor), POLLIN, 0};
        // Rounded up, since poll takes whole milliseconds: 0.4 ms left would become 0 and spin. A
        // timeout or an interrupted poll goes back to the loop, where the clock decides.
        if (poll(&p, 1, int(left) + 1) <= 0)
            continue;
        std::vector<hid::DeviceChange> changes;
        // Ends the wait at once with a failed check of its own; the changes read earlier are still
        // returned.
        if (!hid::read_changes(monitor, changes)) {
            check(false, "read_changes: %s", hid::last_error());
            break;
        }
        for (const hid::DeviceChange &c : changes)
            seen.push_back({c, now_ms()});
    }
    return seen;
}

// Counts changes of the test device only; an empty `path` accepts any of its paths.
int count(const std::vector<Seen> &seen, hid::Change change, const std::string &path = "")
{
    return int(std::count_if(seen.begin(), seen.end(), [&](const Seen &s) {
        return s.change.change == change && ours(s.change.path)
            && (path.empty() || s.change.path == path);
    }));
}

// The part before the first '#', so "a#b" gives "a"; a path without one comes back whole.
std::string node_of(const std::string &path)
{
    return path.substr(0, path.find('#'));
}

// Read and write for owner, group and others must all be set: 0660 fails. A node that has already
// gone counts as not open.
bool node_open_for_all(const std::string &path)
{
    struct stat st;
    return stat(node_of(path).c_str(), &st) == 0 && (st.st_mode & 0666) == 0666;
}

// Opens as Connect does, until it succeeds or a second has passed.
double open_after(const std::string &path)
{
    // Returns the milliseconds until an open succeeded, or -1. It retries because the node may not
    // yet be accessible when Added arrives, and closes the handle at once since only the time
    // matters.
    const double start = now_ms();
    while (now_ms() - start < 1000) {
        if (hid::Device *device = hid::open_device(path)) {
            hid::close_device(device);
            return now_ms() - start;
        }
        usleep(1000);
    }
    return -1;
}

struct Stats
{
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    void report(const char *what)
    {
        // Sorts in place, so the order of measurement is lost. The worst value is then the last,
        // and the median is the upper middle one: of 4 values, the third.
        std::sort(values.begin(), values.end());
        // Needed because back() on an empty vector is undefined; nothing is measured if every plug
        // went unnoticed.
        if (values.empty())
            return;
        std::printf("info: %s: median %.1f ms, worst %.1f ms (%zu)\n", what,
                    values[values.size() / 2], values.back(), values.size());
    }
};

// Plugs and unplugs one device `n` times and judges the totals after the loop, so one bad round
// neither ends the run nor hides how often it happens.
void cycles(hid::Monitor *monitor, int n)
{
    Stats to_event, to_open, to_removal, plug_to_open;
    int missing_add = 0, missing_remove = 0, duplicates = 0, mismatched = 0, late = 0,
        not_accessible = 0, stray = 0;
    for (int i = 0; i < n; ++i) {
        // Whatever came after the last removal belongs to no plug.
        stray += int(
            wait_changes(monitor, 0, [](const std::vector<Seen> &) { return false; }).size());
        // Taken before the fork, so the figures include starting the device process.
        const double plugged = now_ms();
        const pid_t pid = plug("cycle");
        std::vector<Seen> seen = wait_changes(monitor, 2000, [](const std::vector<Seen> &s) {
            return count(s, hid::Change::Added) > 0;
        });
        // Without an arrival there is no path to compare. The round is given up, but its removal
        // is awaited so that it does not run into the next one, and it is not counted as a missing
        // Removed.
        if (count(seen, hid::Change::Added) == 0) {
            ++missing_add;
            unplug(pid);
            wait_changes(monitor, 2000, [](const std::vector<Seen> &s) {
                return count(s, hid::Change::Removed) > 0;
            });
            continue;
        }
        // The search cannot miss, as the count above was not zero. The reference points into
        // `seen`, so its last use has to come before the insert further down, which may
        // reallocate.
        const Seen &added = *std::find_if(seen.begin(), seen.end(), [](const Seen &s) {
            return s.change.change == hid::Change::Added && ours(s.change.path);
        });
        const std::string path = added.change.path;
        // Checked before the open retries, because the mode must be right when the event arrives;
        // a later look could hide a rule that ran too late.
        if (expect_rules && !node_open_for_all(path))
            ++not_accessible;
        to_event.add(added.at - plugged);
        const double opened = open_after(path);
        if (opened >= 0) {
            to_open.add(opened);
            plug_to_open.add(added.at - plugged + opened);
        }
        // The second condition is needed since -1 would lower the sum: 300 ms and a failed open
        // give 299, which looks punctual.
        if (added.at - plugged + opened > 1000 || opened < 0)
            ++late;

        const double unplugged = now_ms();
        unplug(pid);
        std::vector<Seen> rest = wait_changes(monitor, 2000, [&](const std::vector<Seen> &s) {
            return count(s, hid::Change::Removed) > 0;
        });
        // A moment more for duplicates of either kind.
        for (const Seen &s :
             wait_changes(monitor, 30, [](const std::vector<Seen> &) { return false; }))
            rest.push_back(s);
        // The rest joins `seen` so that a second Added arriving after the unplug is counted as a
        // duplicate too.
        seen.insert(seen.end(), rest.begin(), rest.end());
        const int removed = count(rest, hid::Change::Removed);
        if (removed == 0) {
            ++missing_remove;
        } else {
            const Seen &first = *std::find_if(rest.begin(), rest.end(), [](const Seen &s) {
                return s.change.change == hid::Change::Removed && ours(s.change.path);
            });
            to_removal.add(first.at - unplugged);
            // Can count the same round a second time, as the open and the removal each have their
            // own second.
            if (first.at - unplugged > 1000)
                ++late;
            if (first.change.path != path)
                ++mismatched;
        }
        // Two Added and three Removed give 1 + 2 = 3. The max() keeps a missing removal from
        // subtracting one.
        duplicates += count(seen, hid::Change::Added) - 1 + std::max(0, removed - 1);
    }
    to_event.report("plug to Added");
    to_open.report("Added to a successful open");
    plug_to_open.report("plug to a successful open");
    to_removal.report("unplug to Removed");
    // Duplicates are reported but fail nothing here: a repeated hint is tolerated, a missing one
    // is not.
    std::printf("info: %d duplicate hints, %d changes outside a plug\n", duplicates, stray);
    check(missing_add == 0, "%d plugs: each gave an Added (%d did not)", n, missing_add);
    check(missing_remove == 0, "%d unplugs: each gave a Removed (%d did not)", n, missing_remove);
    check(mismatched == 0, "each Removed names the path of its Added (%d did not)", mismatched);
    check(late == 0,
          "each opened within a second of the plug, each Removed within a second of "
          "the unplug (%d late)",
          late);
    if (expect_rules)
        check(not_accessible == 0, "each node was 0666 (the rule had run) at its Added (%d not)",
              not_accessible);
}

// Unplugged and plugged again within a few ms: both are noticed, and the
// last word is the arrival.
void fast_replug(hid::Monitor *monitor)
{
    const pid_t first = plug("replug-a");
    std::vector<Seen> seen = wait_changes(
        monitor, 2000, [](const std::vector<Seen> &s) { return count(s, hid::Change::Added) > 0; });
    check(count(seen, hid::Change::Added) == 1, "replug: the first plug noticed");
    // Signalled and reaped here, so the first process has ended before the second starts, with
    // next to no pause between them.
    kill(first, SIGTERM);
    waitpid(first, nullptr, 0);
    const double gone = now_ms();
    const pid_t second = plug("replug-b");
    std::printf("info: replug: plugged again %.1f ms after the unplug\n", now_ms() - gone);
    // Waits for both kinds in whichever order they come; the order is judged below.
    seen = wait_changes(monitor, 2000, [](const std::vector<Seen> &s) {
        return count(s, hid::Change::Removed) > 0 && count(s, hid::Change::Added) > 0;
    });
    for (const Seen &s : seen)
        std::printf("info: replug: %s %s\n",
                    s.change.change == hid::Change::Added ? "Added" : "Removed",
                    s.change.path.c_str());
    const bool both
        = count(seen, hid::Change::Removed) >= 1 && count(seen, hid::Change::Added) >= 1;
    // `both` guards back(), which needs a non-empty vector. The arrival must be last, or an owner
    // following the events would end up believing the device gone.
    check(both && seen.back().change.change == hid::Change::Added,
          "replug: the removal and the arrival both noticed, the arrival last");
    check(both && open_after(seen.back().change.path) >= 0, "replug: the new node opens");
    // The removal is awaited so that it is not taken for one in the next test.
    unplug(second);
    wait_changes(monitor, 2000,
                 [](const std::vector<Seen> &s) { return count(s, hid::Change::Removed) > 0; });
}

// Two reminders at once: two paths, each removed by its own.
void two_devices(hid::Monitor *monitor)
{
    const pid_t a = plug("two-a");
    const pid_t b = plug("two-b");
    // The two processes race, so paths[0] may belong to either; nothing below assumes it is the
    // one from `a`.
    std::vector<Seen> seen = wait_changes(monitor, 3000, [](const std::vector<Seen> &s) {
        return count(s, hid::Change::Added) >= 2;
    });
    std::vector<std::string> paths;
    for (const Seen &s : seen)
        if (s.change.change == hid::Change::Added && ours(s.change.path))
            paths.push_back(s.change.path);
    check(paths.size() == 2 && paths[0] != paths[1],
          "two devices: two arrivals, two paths (%s, %s)",
          paths.size() > 0 ? paths[0].c_str() : "-", paths.size() > 1 ? paths[1].c_str() : "-");
    // The steps below index both paths, so they need exactly two. Both devices are still unplugged
    // before leaving.
    if (paths.size() != 2) {
        unplug(a);
        unplug(b);
        return;
    }
    // Which node is whose: the first to go is the one whose node vanishes.
    unplug(a);
    seen = wait_changes(monitor, 2000, [](const std::vector<Seen> &s) {
        return count(s, hid::Change::Removed) > 0;
    });
    // Stays empty unless exactly one removal was seen, which makes the next check fail.
    const std::string first = count(seen, hid::Change::Removed) == 1 ? seen.back().change.path : "";
    // Compares the event with the file system: the reported node has to be gone and the other one
    // still there. If `first` is paths[0], the other is paths[1], and the reverse.
    check(!first.empty() && access(node_of(first).c_str(), F_OK) != 0
              && access(node_of(first == paths[0] ? paths[1] : paths[0]).c_str(), F_OK) == 0,
          "two devices: one unplugged, one Removed, for the node that went (%s)", first.c_str());
    unplug(b);
    seen = wait_changes(monitor, 2000, [](const std::vector<Seen> &s) {
        return count(s, hid::Change::Removed) > 0;
    });
    // The second removal has to name the remaining path: not `first` again, and one of the two
    // that arrived.
    check(count(seen, hid::Change::Removed) == 1 && seen.back().change.path != first
              && (seen.back().change.path == paths[0] || seen.back().change.path == paths[1]),
          "two devices: the other unplugged, the other path Removed");
}

// Many plugged at once and unplugged at once: each arrival and each
// removal noticed, under as many paths.
void burst(hid::Monitor *monitor, int n)
{
    std::vector<pid_t> pids;
    for (int i = 0; i < n; ++i)
        pids.push_back(plug("burst-" + std::to_string(i)));
    // Stops at `n` arrivals or after 5 seconds; fewer than `n` fail the check below.
    std::vector<Seen> seen = wait_changes(monitor, 5000, [n](const std::vector<Seen> &s) {
        return count(s, hid::Change::Added) >= n;
    });
    std::vector<std::string> added;
    for (const Seen &s : seen)
        if (s.change.change == hid::Change::Added && ours(s.change.path))
            added.push_back(s.change.path);
    // Sorting puts equal paths side by side for adjacent_find, and allows the direct comparison
    // with the removals at the end.
    std::sort(added.begin(), added.end());
    const bool distinct = std::adjacent_find(added.begin(), added.end()) == added.end();
    check(int(added.size()) == n && distinct, "burst: %d plugged at once, %zu arrivals, %s", n,
          added.size(), distinct ? "all paths distinct" : "paths repeated");
    // All are signalled before any is waited for, so the removals overlap; calling unplug() on
    // each would make them go one by one.
    for (pid_t pid : pids)
        kill(pid, SIGTERM);
    for (pid_t pid : pids)
        waitpid(pid, nullptr, 0);
    seen = wait_changes(monitor, 5000, [n](const std::vector<Seen> &s) {
        return count(s, hid::Change::Removed) >= n;
    });
    std::vector<std::string> removed;
    for (const Seen &s : seen)
        if (s.change.change == hid::Change::Removed && ours(s.change.path))
            removed.push_back(s.change.path);
    std::sort(removed.begin(), removed.end());
    // Equal sorted lists mean the same paths equally often, so a missing, repeated or misnamed
    // removal fails. Unlike in cycles(), duplicates are not tolerated here.
    check(removed == added, "burst: all unplugged at once, a removal for each arrival's path");
}

} // namespace

int main(int argc, char **argv)
{
    // Bad usage exits with 2, apart from the 1 of failed checks.
    if (argc < 2 || (std::strcmp(argv[1], "kernel") != 0 && std::strcmp(argv[1], "udev") != 0)) {
        std::fprintf(stderr, "usage: guest_monitor kernel|udev [cycles]\n");
        return 2;
    }
    expect_rules = std::strcmp(argv[1], "udev") == 0;
    const int n = argc > 2 ? std::atoi(argv[2]) : 50;

    // No wake function is given, so changes can be noticed only through the descriptor that
    // wait_changes polls.
    hid::Monitor *monitor = hid::open_monitor(nullptr, nullptr);
    check(monitor != nullptr, "open_monitor: %s", monitor ? "ok" : hid::last_error());
    // Nothing below can run without a monitor; the reason was printed by the check above.
    if (!monitor)
        return 1;
    // Without this, a run meant for one source could pass on the other.
    check(std::strcmp(hid::linux_monitor_source(monitor), argv[1]) == 0,
          "the monitor follows the %s source (%s)", argv[1], hid::linux_monitor_source(monitor));
    check(hid::monitor_descriptor(monitor) >= 0, "the monitor offers a descriptor");

    // All four share one monitor and run in turn, so each has to take its devices away again
    // before the next counts changes.
    cycles(monitor, n);
    fast_replug(monitor);
    two_devices(monitor);
    burst(monitor, 8);
    hid::close_monitor(monitor);
    std::printf("%s\n", failures ? "guest_monitor: FAILED" : "guest_monitor: all passed");
    return failures ? 1 : 0;
}
