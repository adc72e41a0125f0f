// The searches the account creation makes in the service's answers, against memmem over
// the same bytes: the message-marker check (std::string::find, as AccountCreator makes it)
// and ExtractBetween cutting out the hidden ui field (case-insensitive), on answers from
// 1 KB to 64 MB whose markers come last.
#include <benchmark/benchmark.h>
#include <string.h>  // memmem

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "AlternatingRuns.h"
#include "ExtractBetween.h"
#include "RatioSummary.h"
#include "ServiceAnswers.h"

namespace {

using ravelkit::bench::FigureResult;
using ravelkit::bench::FormatSeconds;
using ravelkit::bench::RoundTimes;
using ravelkit::bench::RunByTurns;
using ravelkit::bench::SpreadOf;

constexpr std::string_view MessageMarker = "<!--message-->";
constexpr std::string_view UiFieldStart = "name=\"ui\" value=\"";
constexpr std::string_view UiFieldEnd = "\">";
constexpr double MinSecondsPerRun = 0.05;
constexpr double RatioGoal = 3.0;
// Time per byte may grow from a 16 KB answer to the largest by at most this much more
// than memmem's does: linear growth, apart from what the caches do to both. The growth is
// taken from 16 KB, where the cost of a call is already lost in the cost of the bytes; below
// that the time per byte only falls as answers grow.
constexpr double GrowthGoal = 1.5;
constexpr std::size_t GrowthBaseSize = std::size_t{1} << 14;

const std::vector<std::size_t> AnswerSizes{std::size_t{1} << 10, std::size_t{1} << 14, std::size_t{1} << 18,
                                           std::size_t{1} << 22, std::size_t{1} << 26};

std::string SizeName(std::size_t bytes) {
    return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes >> 10) + " KB";
}

const char* MemFind(std::string_view text, std::string_view marker) {
    return static_cast<const char*>(memmem(text.data(), text.size(), marker.data(), marker.size()));
}

void MarkerSearchOurs(benchmark::State& state, const std::string* answer) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(answer->find(MessageMarker));
    }
}

void MarkerSearchFloor(benchmark::State& state, const std::string* answer) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MemFind(*answer, MessageMarker));
    }
}

void ExtractBetweenOurs(benchmark::State& state, const std::string* answer) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ravelkit::ExtractBetween(*answer, UiFieldStart, UiFieldEnd, false));
    }
}

// The same cut with both markers found by memmem, as they are written in the answer.
std::string MemmemBetween(std::string_view text) {
    const char* start = MemFind(text, UiFieldStart);
    if (start == nullptr) {
        return {};
    }
    const std::string_view tail = text.substr(static_cast<std::size_t>(start - text.data()) + UiFieldStart.size());
    const char* end = MemFind(tail, UiFieldEnd);
    return end == nullptr ? std::string() : std::string(tail.data(), end);
}

void ExtractBetweenFloor(benchmark::State& state, const std::string* answer) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MemmemBetween(*answer));
    }
}

// Both sides must find what the answer holds, or the timing means nothing.
bool AnswerIsSound(const std::string& answer) {
    const std::size_t marker = answer.find(MessageMarker);
    return marker != std::string::npos && MemFind(answer, MessageMarker) == answer.data() + marker &&
           ravelkit::ExtractBetween(answer, UiFieldStart, UiFieldEnd, false) == ravelkit::bench::UiToken &&
           MemmemBetween(answer) == ravelkit::bench::UiToken && answer.size() - marker < 1024;
}

struct Search {
    std::string name;
    std::string label;
    void (*ours)(benchmark::State&, const std::string*);
    void (*floor)(benchmark::State&, const std::string*);
};

void Register(const Search& search, const std::map<std::size_t, std::string>& answers) {
    for (const auto& [size, answer] : answers) {
        const std::string suffix = "/" + std::to_string(size);
        benchmark::RegisterBenchmark((search.name + "/ours" + suffix).c_str(), search.ours, &answer)
            ->MinTime(MinSecondsPerRun);
        benchmark::RegisterBenchmark((search.name + "/floor" + suffix).c_str(), search.floor, &answer)
            ->MinTime(MinSecondsPerRun);
    }
}

// Per round: how much ours' time per byte grew from the base size to the largest answer,
// divided by how much memmem's grew.
std::vector<double> RelativeGrowth(const RoundTimes& smallest, const RoundTimes& largest) {
    std::vector<double> growth;
    for (std::size_t round = 0; round < smallest.ours.size(); ++round) {
        growth.push_back((largest.ours[round] / smallest.ours[round]) / (largest.floor[round] / smallest.floor[round]));
    }
    return growth;
}

void Measure(const Search& search, int rounds) {
    std::map<std::size_t, RoundTimes> times;
    for (const std::size_t size : AnswerSizes) {
        const std::string suffix = "/" + std::to_string(size);
        std::fprintf(stderr, "  %s, %s answer\n", search.name.c_str(), SizeName(size).c_str());
        const RoundTimes measured = RunByTurns(search.name + "/ours" + suffix, search.name + "/floor" + suffix, rounds);
        const double ours = SpreadOf(measured.ours).median;
        const double floor = SpreadOf(measured.floor).median;
        ravelkit::bench::PrintResult(FigureResult{
            search.label + ", " + SizeName(size) + " answer",
            "memmem over the same bytes",
            SpreadOf(ravelkit::bench::RatiosByRound(measured.ours, measured.floor)),
            RatioGoal,
            "ours " + FormatSeconds(ours) + ", memmem " + FormatSeconds(floor) + " (medians)",
        });
        times.emplace(size, measured);
    }
    const RoundTimes& smallest = times.at(GrowthBaseSize);
    const RoundTimes& largest = times.at(AnswerSizes.back());
    const double scale = static_cast<double>(AnswerSizes.back()) / static_cast<double>(GrowthBaseSize);
    const auto perByteGrowth = [scale](const std::vector<double>& large, const std::vector<double>& small) {
        return SpreadOf(large).median / SpreadOf(small).median / scale;
    };
    char detail[160];
    std::snprintf(detail, sizeof(detail), "time per byte at %s / at %s: ours %.2f, memmem %.2f (medians)",
                  SizeName(AnswerSizes.back()).c_str(), SizeName(GrowthBaseSize).c_str(),
                  perByteGrowth(largest.ours, smallest.ours), perByteGrowth(largest.floor, smallest.floor));
    ravelkit::bench::PrintResult(FigureResult{
        search.label + ", growth of the time per byte " + SizeName(GrowthBaseSize) + " to " +
            SizeName(AnswerSizes.back()),
        "memmem's growth over the same sizes",
        SpreadOf(RelativeGrowth(smallest, largest)),
        GrowthGoal,
        detail,
    });
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int rounds = ravelkit::bench::RoundsFrom(argc, argv);

    std::map<std::size_t, std::string> answers;
    for (const std::size_t size : AnswerSizes) {
        answers.emplace(size, ravelkit::bench::AnswerOfSize(size));
        if (!AnswerIsSound(answers.at(size))) {
            std::fprintf(stderr, "the %s answer does not hold its markers where expected\n", SizeName(size).c_str());
            return 1;
        }
    }
    const std::vector<Search> searches{
        {"marker_search", "message-marker search (std::string::find)", MarkerSearchOurs, MarkerSearchFloor},
        {"extract_between", "ExtractBetween of the ui field, case-insensitive", ExtractBetweenOurs,
         ExtractBetweenFloor},
    };
    for (const Search& search : searches) {
        Register(search, answers);
    }
    try {
        for (const Search& search : searches) {
            Measure(search, rounds);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "search benchmark failed: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
