#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AccountTexts.h"
#include "Endpoints.h"

namespace {

using ravelkit::WizardSettings;

struct AccountTextCase {
    const char* name;
    std::string accountName;
    std::string password;
    std::string subject;
    // The snippet's address after the content host.
    std::string addressPart;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const AccountTextCase& c, std::ostream* os) {
    *os << c.name;
}

class AccountTextsTest : public ::testing::TestWithParam<AccountTextCase> {};

TEST_P(AccountTextsTest, SubjectAndSnippetFollowTheStoredAccount) {
    const AccountTextCase& c = GetParam();
    WizardSettings account;
    account.AccountName = c.accountName;
    account.Password = c.password;
    account.AccountCreated = true;

    EXPECT_EQ(ravelkit::UpdateMailSubject(account), c.subject);
    const std::string snippet = ravelkit::InstallSnippet(account);
    EXPECT_EQ(snippet,
              std::string("<script src=\"") + ravelkit::Endpoints::ServiceContentHost + c.addressPart + "\"></script>");
    // A short name must not pull in a terminating NUL or any byte from beyond the name.
    EXPECT_EQ(snippet.find('\0'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AccountTextsTest,
    ::testing::Values(
        AccountTextCase{"Ordinary", "Abc_9", "pw12", "Abc_9, window1, pw12", "/A/b/Abc_9/window1/window1.js"},
        AccountTextCase{"CaseKept", "aBcd", "Secret", "aBcd, window1, Secret", "/a/B/aBcd/window1/window1.js"},
        AccountTextCase{"TwoCharacters", "xy", "p", "xy, window1, p", "/x/y/xy/window1/window1.js"},
        AccountTextCase{"OneCharacter", "Q", "pw12", "Q, window1, pw12", "/Q//Q/window1/window1.js"},
        AccountTextCase{"EmptyNameAndPassword", "", "", ", window1, ", "////window1/window1.js"}),
    [](const ::testing::TestParamInfo<AccountTextCase>& info) { return std::string(info.param.name); });

}  // namespace
