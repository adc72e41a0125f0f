/*
 * Checks the account-line format in both directions. Each sample account must format to one line
 * with no CR or LF and parse back equal, and each malformed line must parse to nothing.
 */
#include "AccountFileFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace ravelkit::standin {
namespace {

using namespace std::string_literals;

struct RoundTripCase {
    const char* name;
    Account account;
};

// Lets googletest print a failing case by its name instead of dumping its bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class AccountLineRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(AccountLineRoundTripTest, ParsesBackToTheSameAccountOnOneLine) {
    const std::string line = FormatAccountLine(GetParam().account);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    const std::optional<Account> parsed = ParseAccountLine(line);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, GetParam().account);
}

// The s suffix builds std::string values, so a NUL inside a value and the bytes after it are kept;
// a plain literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountLineRoundTripTest,
    ::testing::Values(
        RoundTripCase{"plain", {"Abc_9", "secret1", "a@b.cd", "basic", {{"window1", "secret1", "hello"}}}},
        RoundTripCase{"no_window", {"Abc_9", "secret1", "a@b.cd", "basic", {}}},
        RoundTripCase{"empty_fields", {"Abc_9", "", "", "", {{"window1", "", ""}}}},
        RoundTripCase{"separators_and_escapes",
                      {"Abc_9", "p", "a\tb\\c@d", "basic", {{"window1", "p", "line\r\nnext\\n\\\ttab\\"}}}},
        RoundTripCase{"odd_bytes", {"Abc_9", "p", "\xff\xfe@\x01"s, "basic", {{"window1", "p", "nul\0inside"s}}}},
        RoundTripCase{"two_windows",
                      {"Abc_9", "p", "a@b.cd", "business_s", {{"window1", "p", "one"}, {"window2", "q", "two"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

class MalformedAccountLineTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MalformedAccountLineTest, IsRejected) {
    EXPECT_FALSE(ParseAccountLine(GetParam()));
}

// Each rejected line departs from the tab-separated layout of the valid ones in one way: too few
// fields, a window lacking its password or content, an empty name or window name, or an unknown or
// unfinished backslash escape.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedAccountLineTest,
                         ::testing::Values("", "name", "name\tpw\tmail", "name\tpw\tmail\ttype\twindow1",
                                           "name\tpw\tmail\ttype\twindow1\tpw", "\tpw\tmail\ttype",
                                           "name\tpw\tmail\ttype\t\tpw\tcontent", "name\tpw\tmail\\x\ttype",
                                           "name\tpw\tmail\ttype\\"),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

}  // namespace
}  // namespace ravelkit::standin
