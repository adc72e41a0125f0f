/*
 * Turns the per-round times of both sides into ratios and reduces them to a median with its range.
 * It prints each row as one tab-separated line, while FormatSeconds renders absolute times for a
 * row's detail.
 */
#include "RatioSummary.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ravelkit::bench {

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

// Three significant figures for values from 1 to 999.
std::string ThreeFigures(double value) {
    // For example, 38.06 prints as "38.1", 4.271 as "4.27" and 812 as "812"; 99.96 rounds up to
    // "100.0".
    return Fixed(value, value >= 100 ? 0 : (value >= 10 ? 1 : 2));
}

}  // namespace

Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    // The vector arrives by value, so sorting it leaves the caller's values in their order.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // For example, {3, 1, 2, 4} sorts to 1 2 3 4 with middle 2, giving a median of (2 + 3) / 2 =
    // 2.5.
    const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

void PrintResult(const FigureResult& result) {
    // A lower ratio is better, and a median equal to the goal counts as met.
    const bool met = result.ratio.median <= result.goal;
    std::printf("RESULT\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", result.figure.c_str(), result.floor.c_str(),
                Fixed(result.ratio.median, 2).c_str(), Fixed(result.ratio.min, 2).c_str(),
                Fixed(result.ratio.max, 2).c_str(), Fixed(result.goal, 2).c_str(), met ? "met" : "MISSED",
                result.detail.c_str());
    // Each row is flushed at once, so a reader of a pipe gets it without waiting for the buffer to
    // fill.
    std::fflush(stdout);
}

std::vector<double> RatiosByRound(const std::vector<double>& ours, const std::vector<double>& floor) {
    if (ours.size() != floor.size()) {
        throw std::invalid_argument("both sides need the same number of rounds");
    }
    std::vector<double> ratios;
    ratios.reserve(ours.size());
    for (std::size_t round = 0; round < ours.size(); ++round) {
        ratios.push_back(ours[round] / floor[round]);
    }
    return ratios;
}

std::string FormatSeconds(double seconds) {
    // For example, 0.0381 seconds falls to the millisecond branch: 38.1, printed as "38.1 ms".
    if (seconds >= 1) {
        return ThreeFigures(seconds) + " s";
    }
    if (seconds >= 1e-3) {
        return ThreeFigures(seconds * 1e3) + " ms";
    }
    if (seconds >= 1e-6) {
        return ThreeFigures(seconds * 1e6) + " us";
    }
    return ThreeFigures(seconds * 1e9) + " ns";
}

}  // namespace ravelkit::bench
