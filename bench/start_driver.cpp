// Starts each subject in turn, many times, from the current folder, and
// prints medians of the time from spawn to first painted window and of the
// peak resident memory at that moment.
//   start_driver RUNS NAME=PROGRAM NAME=PROGRAM ...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// steady_clock is CLOCK_MONOTONIC here: one clock for both processes.
long long monotonic_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Subject
{
    std::string name, program;
    std::vector<double> ms, hwm_kb;
    std::string window;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long long field(const std::string &out, const char *key)
{
    const std::string k = std::string(key) + "=";
    const size_t at = out.find(k);
    return at == std::string::npos ? -1 : std::atoll(out.c_str() + at + k.size());
}

bool run_once(Subject &s)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *argv[] = {const_cast<char *>(s.program.c_str()), nullptr};
    pid_t pid;
    const long long start = monotonic_ns();
    if (posix_spawn(&pid, s.program.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::perror(s.program.c_str());
        return false;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const long long shown = field(out, "shown_ns");
    const long long hwm = field(out, "hwm_kb");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || shown < start || hwm <= 0) {
        std::fprintf(stderr, "%s: no first-frame report (status %d): %s\n", s.name.c_str(), status,
                     out.c_str());
        return false;
    }
    s.ms.push_back((shown - start) / 1e6);
    s.hwm_kb.push_back(double(hwm));
    const size_t w = out.find("window=");
    if (w != std::string::npos)
        s.window = out.substr(w + 7, out.find('\n', w) - w - 7);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS NAME=PROGRAM NAME=PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Subject> subjects;
    for (int i = 2; i < argc; ++i) {
        const char *eq = std::strchr(argv[i], '=');
        if (!eq)
            return 2;
        subjects.push_back({std::string(argv[i], size_t(eq - argv[i])), eq + 1, {}, {}, {}});
    }
    // One warm-up each, so that the first measured run does not pay for a cold page cache.
    for (Subject &s : subjects) {
        if (!run_once(s))
            return 1;
        s.ms.clear();
        s.hwm_kb.clear();
    }
    // In turn, so that a slow spell of the machine hits every subject alike.
    for (int r = 0; r < runs; ++r)
        for (Subject &s : subjects)
            if (!run_once(s))
                return 1;

    const Subject &base = subjects.back();
    const double base_ms = median(base.ms), base_kb = median(base.hwm_kb);
    std::printf("| program | window | runs | start-up median (ms) | min | max | ratio | peak RSS "
                "median (KiB) | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const Subject &s : subjects) {
        const double ms = median(s.ms), kb = median(s.hwm_kb);
        std::printf("| %s | %s | %zu | %.2f | %.2f | %.2f | %.2f | %.0f | %.2f |\n", s.name.c_str(),
                    s.window.c_str(), s.ms.size(), ms, *std::min_element(s.ms.begin(), s.ms.end()),
                    *std::max_element(s.ms.begin(), s.ms.end()), ms / base_ms, kb, kb / base_kb);
    }
    return 0;
}
