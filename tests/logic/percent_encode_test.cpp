/*
 * Checks PercentEncode against fixed input and expected pairs in two parameterized suites. The
 * first uses only the default plain set (letters, digits and "-._~@"), where every other byte
 * becomes "%" and two uppercase hex digits: blank, NUL, control and eight-bit bytes included. The
 * second also passes characters to leave as they are. Each case's name becomes its test name.
 */
#include "net/PercentEncode.h"

#include <gtest/gtest.h>

#include <string>

namespace ravelkit {
namespace {

struct EncodeCase {
    std::string name;
    std::string value;
    std::string expected;
};

class PercentEncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncodeTest, EncodesEveryByteOutsideThePlainSet) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(PercentEncode(c.value), c.expected);
}

// The NUL case builds its string with an explicit length of 3, so the byte after the NUL stays in
// the input.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentEncodeTest,
    testing::Values(EncodeCase{"Empty", "", ""},
                    EncodeCase{"OrdinaryAddressUnchanged", "jo@example.com", "jo@example.com"},
                    EncodeCase{"WholePlainSetUnchanged",
                               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~@",
                               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~@"},
                    EncodeCase{"AmpersandHashAndBlank", "a&b#c d@example.com", "a%26b%23c%20d@example.com"},
                    EncodeCase{"BlankIsNeverPlus", " ", "%20"}, EncodeCase{"PercentSign", "100%", "100%25"},
                    EncodeCase{"PlusSign", "a+b", "a%2Bb"}, EncodeCase{"Backslash", "c:\\etc", "c%3A%5Cetc"},
                    EncodeCase{"QueryAndPathSeparators", "/?=;,", "%2F%3F%3D%3B%2C"},
                    EncodeCase{"QuotesAndBrackets", "\"'<>", "%22%27%3C%3E"},
                    EncodeCase{"ControlBytes", "\r\n\t\x7F", "%0D%0A%09%7F"},
                    EncodeCase{"NulByteInside", std::string("a\0b", 3), "a%00b"},
                    EncodeCase{"EightBitBytesUppercaseHex", "\xE4\xFF\x80", "%E4%FF%80"},
                    EncodeCase{"Utf8Sequence", "\xC3\xA9", "%C3%A9"}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

struct KeptCase {
    std::string name;
    std::string value;
    // Kept besides the default set, except "%": listing it still encodes it ("5%," with "%," gives
    // "5%25,").
    std::string alsoPlain;
    std::string expected;
};

class PercentEncodeKeepingTest : public testing::TestWithParam<KeptCase> {};

// The caller lets some characters stand as they are (a mailto: link its commas).
TEST_P(PercentEncodeKeepingTest, KeepsOnlyTheNamedCharactersBesides) {
    const KeptCase& c = GetParam();
    EXPECT_EQ(PercentEncode(c.value, c.alsoPlain), c.expected);
}

// For example, ",;&# é" with "," gives ",%3B%26%23%20%C3%A9": only the comma stands, and an empty
// set encodes it too.
INSTANTIATE_TEST_SUITE_P(Cases, PercentEncodeKeepingTest,
                         testing::Values(KeptCase{"CommasOfASubject", "Abc_9, window1, pw", ",",
                                                  "Abc_9,%20window1,%20pw"},
                                         KeptCase{"OnlyTheNamedOnes", ",;&# \xC3\xA9", ",", ",%3B%26%23%20%C3%A9"},
                                         KeptCase{"PercentAlwaysEncoded", "5%,", "%,", "5%25,"},
                                         KeptCase{"NothingNamed", "a,b", "", "a%2Cb"}),
                         [](const testing::TestParamInfo<KeptCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ravelkit
