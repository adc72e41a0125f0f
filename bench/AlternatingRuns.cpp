#include "AlternatingRuns.h"

#include <cstdlib>
#include <string_view>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace ravelkit::bench {

namespace {

// Keeps the time per iteration of the one run that a call of RunSpecifiedBenchmarks makes,
// and prints nothing: the table of results is ours to print.
class LastRunReporter final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& /*context*/) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            if (run.error_occurred) {
                m_error = run.benchmark_name() + ": " + run.error_message;
            }
            m_secondsPerIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            ++m_runs;
        }
    }

    // Errors are kept until here: an exception must not unwind through the library.
    double TakeOnlyRun(const std::string& name) {
        if (!m_error.empty()) {
            throw std::runtime_error(m_error);
        }
        if (m_runs != 1) {
            throw std::runtime_error("benchmark " + name + " ran " + std::to_string(m_runs) + " times, not once");
        }
        m_runs = 0;
        return m_secondsPerIteration;
    }

private:
    double m_secondsPerIteration = 0;
    int m_runs = 0;
    std::string m_error;
};

// A filter that matches the one benchmark of this name, with the settings that the library
// appends to it ("/min_time:0.050"). Names are plain words, digits, '_' and '/'.
std::string ExactFilter(const std::string& name) {
    return "^" + name + "(/[a-z_]+:.*)?$";
}

double RunOnce(LastRunReporter& reporter, const std::string& name) {
    benchmark::RunSpecifiedBenchmarks(&reporter, ExactFilter(name));
    return reporter.TakeOnlyRun(name);
}

}  // namespace

RoundTimes RunByTurns(const std::string& ours, const std::string& floor, int rounds) {
    LastRunReporter reporter;
    RoundTimes times;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            times.ours.push_back(RunOnce(reporter, ours));
            times.floor.push_back(RunOnce(reporter, floor));
        } else {
            times.floor.push_back(RunOnce(reporter, floor));
            times.ours.push_back(RunOnce(reporter, ours));
        }
    }
    return times;
}

int RoundsFrom(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--rounds") {
            return std::atoi(argv[i + 1]);
        }
    }
    return 15;
}

}  // namespace ravelkit::bench
