/*
 * Tests RequestLogLine, which writes the method, target and status as one line. The value of any
 * query key naming a password becomes ***, even when the value is empty or the key is
 * percent-encoded. Control bytes, high bytes and backslashes become \xNN, so one request cannot
 * add a line to the log. An empty target shows as "-", and a longer target is cut after 1000
 * characters with "...".
 */
#include "RequestLog.h"

#include <gtest/gtest.h>

#include <string>

namespace ravelkit::standin {
namespace {

struct LogCase {
    const char* name;
    std::string target;
    std::string expected;
};

void PrintTo(const LogCase& c, std::ostream* out) {
    *out << c.name;
}

class RequestLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(RequestLogTest, ShowsTheTargetWithoutPasswords) {
    // Every case uses GET and 200, so only the target part varies.
    EXPECT_EQ(RequestLogLine("GET", GetParam().target, 200), "GET " + GetParam().expected + " 200");
}

// key_without_value keeps the y=pw that follows, so only the value of a matching key is hidden.
// similar_key_kept shows that the match is on the whole key. value_with_equals hides everything
// after the first "=".
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestLogTest,
    ::testing::Values(LogCase{"no_query", "/index.html", "/index.html"},
                      LogCase{"sign_up",
                              "/bin/adminaccounts.exe?cmd=new_account&account_name=a&account_password=pw1&"
                              "confirm_account_password=pw1&account_email_address=e",
                              "/bin/adminaccounts.exe?cmd=new_account&account_name=a&account_password=***&"
                              "confirm_account_password=***&account_email_address=e"},
                      LogCase{"window_password_last", "/x?window_name=window1&window_password=pw1",
                              "/x?window_name=window1&window_password=***"},
                      LogCase{"empty_password", "/x?account_password=&y=1", "/x?account_password=***&y=1"},
                      LogCase{"encoded_key", "/x?account%5Fpassword=pw1", "/x?account%5Fpassword=***"},
                      LogCase{"value_with_equals", "/x?password=a=b", "/x?password=***"},
                      LogCase{"key_without_value", "/x?account_password&y=pw", "/x?account_password&y=pw"},
                      LogCase{"similar_key_kept", "/x?account_password_hint=h", "/x?account_password_hint=h"},
                      LogCase{"control_bytes", "/x\r\nForged: line\x01\xff", "/x\\x0D\\x0AForged: line\\x01\\xFF"},
                      LogCase{"backslash", "/a\\b", "/a\\x5Cb"}, LogCase{"empty", "", "-"},
                      LogCase{"long_target_is_cut", "/" + std::string(1400, 'a'), "/" + std::string(999, 'a') + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestLogLineTest, APasswordBeyondTheCutIsNeverShownEither) {
    // "password=" starts at character 996 and the cut falls at 1000, so its value lies past the
    // cut and must not appear either way.
    const std::string line = RequestLogLine("GET", "/x?" + std::string(990, 'a') + "=1&password=secretvalue", 400);
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
}  // namespace ravelkit::standin
