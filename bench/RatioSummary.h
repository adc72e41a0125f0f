#pragma once

#include <string>
#include <vector>

namespace ravelkit::bench {

// How a figure spread over the rounds that measured it.
struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

// The median (the mean of the middle two for an even count), the least and the greatest
// value. Empty input gives zeros.
Spread SpreadOf(std::vector<double> values);

// One row of the results table: ours divided by its floor, one ratio per round, both sides
// measured by turns in the same run.
struct FigureResult {
    std::string figure;
    std::string floor;
    Spread ratio;
    // The goal is met when the median ratio is at most this.
    double goal = 0;
    // Absolute values behind the ratio, for the reader ("ours 41 ms, floor 37 ms").
    std::string detail;
};

// Writes the row to standard output as one tab-separated line that starts with "RESULT":
// figure, floor, median, min, max, goal, verdict, detail. scripts/bench.sh gathers these
// lines from every benchmark into its one table.
void PrintResult(const FigureResult& result);

// Divides each value of `ours` by the value of the same round in `floor`.
std::vector<double> RatiosByRound(const std::vector<double>& ours, const std::vector<double>& floor);

// "812 ns", "4.27 us", "38.1 ms", "1.20 s": three significant figures in a fitting unit.
std::string FormatSeconds(double seconds);

}  // namespace ravelkit::bench
