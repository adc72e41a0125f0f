#pragma once

#include <string>
#include <vector>

namespace ravelkit::bench {

// Seconds per iteration of each side, one value per round.
struct RoundTimes {
    std::vector<double> ours;
    std::vector<double> floor;
};

// Runs two registered Google Benchmark benchmarks, named exactly, by turns: ours then the
// floor in even rounds, the floor then ours in odd ones, so that a machine that slows down
// or speeds up during the run weighs on both sides alike. Throws std::runtime_error when a
// benchmark is missing or reports an error.
RoundTimes RunByTurns(const std::string& ours, const std::string& floor, int rounds);

// The number of rounds given as "--rounds N" on the command line, 15 without it.
int RoundsFrom(int argc, char** argv);

}  // namespace ravelkit::bench
