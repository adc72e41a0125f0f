// Starts the wizard's start-up program and the empty window by turns and compares them:
// the time from just before the process is spawned to its first painted frame, and the
// peak resident memory at that frame, both as each program's FirstFrameProbe reports them.
//   startup_launcher [--rounds N] [--warmup N] <empty window program> <wizard program>
// Both run with this launcher's environment (DISPLAY of the X server to draw on).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "RatioSummary.h"

extern char** environ;

namespace {

using ravelkit::bench::FigureResult;
using ravelkit::bench::SpreadOf;

constexpr double StartupGoal = 1.15;
constexpr double MemoryGoal = 1.25;
constexpr int FrameTimeoutMs = 30000;

struct Startup {
    double seconds = 0;
    double peakKilobytes = 0;
    // User and system time of all its threads: less swayed than the wall-clock time by
    // other work on the machine, so the table shows it beside the figure.
    double cpuSeconds = 0;
};

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Everything the child writes to the pipe until it closes it; throws when that takes
// longer than the time-out, after ending the child.
std::string ReadUntilClosed(int fd, pid_t child, const std::string& program) {
    std::string output;
    char buffer[256];
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, FrameTimeoutMs);
        if (ready == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            throw std::runtime_error(program + " painted no frame within " + std::to_string(FrameTimeoutMs) + " ms");
        }
        const ssize_t count = ::read(fd, buffer, sizeof(buffer));
        if (count <= 0) {
            return output;
        }
        output.append(buffer, static_cast<std::size_t>(count));
    }
}

long long ValueAfter(const std::string& text, std::string_view key, const std::string& program) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) {
        throw std::runtime_error(program + " reported no " + std::string(key) + " (it wrote: " + text + ")");
    }
    return std::atoll(text.c_str() + at + key.size());
}

Startup RunOnce(const std::string& program) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    const long long spawnedAt = MonotonicNanoseconds();
    const int spawnError = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawnError != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot start " + program);
    }
    std::string report;
    try {
        report = ReadUntilClosed(pipeFds[0], child, program);
    } catch (...) {
        ::close(pipeFds[0]);
        throw;
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program + " did not end normally after its first frame");
    }
    const long long paintedAt = ValueAfter(report, "first_frame_ns=", program);
    return {static_cast<double>(paintedAt - spawnedAt) / 1e9,
            static_cast<double>(ValueAfter(report, "peak_rss_kb=", program)),
            static_cast<double>(ValueAfter(report, "cpu_us=", program)) / 1e6};
}

struct Sides {
    std::vector<Startup> ours;
    std::vector<Startup> floor;
};

// Even rounds start the empty window first, odd rounds the wizard first.
Sides RunByTurns(const std::string& floorProgram, const std::string& ourProgram, int rounds) {
    Sides sides;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            sides.floor.push_back(RunOnce(floorProgram));
            sides.ours.push_back(RunOnce(ourProgram));
        } else {
            sides.ours.push_back(RunOnce(ourProgram));
            sides.floor.push_back(RunOnce(floorProgram));
        }
    }
    return sides;
}

std::vector<double> Field(const std::vector<Startup>& runs, double Startup::*field) {
    std::vector<double> values;
    for (const Startup& run : runs) {
        values.push_back(run.*field);
    }
    return values;
}

void Report(const Sides& sides) {
    const auto ratio = [&sides](double Startup::*field) {
        return SpreadOf(ravelkit::bench::RatiosByRound(Field(sides.ours, field), Field(sides.floor, field)));
    };
    const auto median = [](const std::vector<Startup>& runs, double Startup::*field) {
        return SpreadOf(Field(runs, field)).median;
    };
    const auto megabytes = [](double kilobytes) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f MB", kilobytes / 1024);
        return std::string(text);
    };
    ravelkit::bench::PrintResult(FigureResult{
        "start-up: process start to first painted frame, Xvfb",
        "empty Qt Widgets window, 706x586 fixed",
        ratio(&Startup::seconds),
        StartupGoal,
        "ours " + ravelkit::bench::FormatSeconds(median(sides.ours, &Startup::seconds)) + ", empty window " +
            ravelkit::bench::FormatSeconds(median(sides.floor, &Startup::seconds)) + "; CPU time ours " +
            ravelkit::bench::FormatSeconds(median(sides.ours, &Startup::cpuSeconds)) + ", empty window " +
            ravelkit::bench::FormatSeconds(median(sides.floor, &Startup::cpuSeconds)) + " (medians)",
    });
    ravelkit::bench::PrintResult(FigureResult{
        "peak resident memory (VmHWM) at the first frame",
        "the same empty window",
        ratio(&Startup::peakKilobytes),
        MemoryGoal,
        "ours " + megabytes(median(sides.ours, &Startup::peakKilobytes)) + ", empty window " +
            megabytes(median(sides.floor, &Startup::peakKilobytes)) + " (medians)",
    });
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    int warmup = 2;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (argument == "--warmup" && i + 1 < argc) {
            warmup = std::atoi(argv[++i]);
        } else {
            programs.emplace_back(argument);
        }
    }
    if (programs.size() != 2 || rounds < 1 || warmup < 0) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--warmup N] <empty window program> <wizard program>\n", argv[0]);
        return 2;
    }
    try {
        // Warm-up rounds fill the page cache and the font caches for both; they are not counted.
        std::fprintf(stderr, "  start-up: %d warm-up and %d measured rounds\n", warmup, rounds);
        RunByTurns(programs[0], programs[1], warmup);
        Report(RunByTurns(programs[0], programs[1], rounds));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "start-up benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
