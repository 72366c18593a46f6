// Runs each export command in turn, many times, from the current folder,
// and prints the wall time of the whole process, spawn to exit, as a
// Markdown table; the ratio is against the last command.
//   export_driver RUNS "NAME=PROGRAM ARG..." "NAME=PROGRAM ARG..." ...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct Subject
{
    std::string name;
    std::vector<std::string> args;
    std::vector<double> ms;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool run_once(Subject &s)
{
    std::vector<char *> argv;
    for (std::string &arg : s.args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    pid_t pid;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: failed (status %d)\n", s.name.c_str(), status);
        return false;
    }
    s.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS \"NAME=PROGRAM ARG...\"...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Subject> subjects;
    for (int i = 2; i < argc; ++i) {
        const char *eq = std::strchr(argv[i], '=');
        if (!eq)
            return 2;
        Subject s {std::string(argv[i], size_t(eq - argv[i])), {}, {}};
        std::istringstream words(eq + 1);
        for (std::string word; words >> word;)
            s.args.push_back(word);
        subjects.push_back(s);
    }
    // One warm-up each for the page cache; then in turn, so that a slow
    // spell of the machine hits every command alike.
    for (Subject &s : subjects) {
        if (!run_once(s))
            return 1;
        s.ms.clear();
    }
    for (int r = 0; r < runs; ++r)
        for (Subject &s : subjects)
            if (!run_once(s))
                return 1;

    const double base = median(subjects.back().ms);
    std::printf("| export | runs | median (ms) | min | max | ratio |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Subject &s : subjects) {
        const double ms = median(s.ms);
        std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f |\n", s.name.c_str(), s.ms.size(), ms,
                    *std::min_element(s.ms.begin(), s.ms.end()),
                    *std::max_element(s.ms.begin(), s.ms.end()), ms / base);
    }
    return 0;
}
