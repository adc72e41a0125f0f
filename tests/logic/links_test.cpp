/*
 * Checks which link each Links handler opens. A LinksTest holds a RecordingWindow, a
 * WizardSettings filled with a created account, and a Links built over both, so that every link a
 * handler opens lands in window.openedLinks. OpenedBy calls one handler and expects exactly one
 * link. The expected URLs are built from the Endpoints constants by the helpers below. Further
 * tests check that the account and the login fields are read at the click, and that stored or
 * typed values are percent-encoded so each stays one query parameter.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Endpoints.h"
#include "Links.h"
#include "RecordingWindow.h"

namespace {

using ravelkit::Links;
using ravelkit::WizardSettings;
using ravelkit::testing::RecordingWindow;
namespace Endpoints = ravelkit::Endpoints;

// The path is appended straight to the host, so it must begin with '/'.
std::string WebPage(const std::string& path) {
    return Endpoints::ServiceWebHost + path;
}

// The subject goes in as given, so callers pass it already encoded.
std::string UpdateMail(const std::string& encodedSubject) {
    return std::string("mailto:") + Endpoints::UpdateMailbox + "?subject=" + encodedSubject;
}

// Both values go in unencoded, so callers pass the encoded forms.
std::string AdminLogin(const std::string& encodedName, const std::string& encodedPassword) {
    return WebPage("/bin/adminaccounts.exe?cmd=login&ui=none&account_name=" + encodedName +
                   "&account_password=" + encodedPassword);
}

// The parts of a URL's query between '&'s.
std::vector<std::string> QueryParameters(const std::string& url) {
    // Each piece runs up to the next '&'. When find gives npos, substr clamps the length to the
    // end, and that piece ends the loop. For example, "h?a=1&b=2" gives {"a=1", "b=2"}.
    std::vector<std::string> parameters;
    std::string::size_type start = url.find('?') + 1;
    while (true) {
        const std::string::size_type end = url.find('&', start);
        parameters.push_back(url.substr(start, end - start));
        if (end == std::string::npos) {
            return parameters;
        }
        start = end + 1;
    }
}

class LinksTest : public ::testing::Test {
protected:
    // The expected subjects, such as "Abc_9,%20window1,%20pw", rely on these values.
    LinksTest() {
        settings.AccountName = "Abc_9";
        settings.Password = "pw";
        settings.AccountCreated = true;
    }

    // EXPECT rather than ASSERT lets the caller's comparison still run. With no link opened it
    // returns an empty string instead of reading past the end.
    std::string OpenedBy(void (Links::*handler)()) {
        (links.*handler)();
        EXPECT_EQ(window.openedLinks.size(), 1u);
        return window.openedLinks.empty() ? std::string() : window.openedLinks.back();
    }

    RecordingWindow window;
    WizardSettings settings;
    // Members are built in declaration order, so window and settings already exist when links is
    // made from them.
    Links links{window, settings};
};

struct LinkCase {
    const char* name;
    // The handler to call, taken as a pointer to a Links member with no arguments.
    void (Links::*handler)();
    std::string expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class EachLinkTest : public LinksTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(EachLinkTest, OpensExactlyItsLinkOnce) {
    EXPECT_EQ(OpenedBy(GetParam().handler), GetParam().expected);
}

// Each row calls one handler through OpenedBy. In the UpdateMail row the stored "Abc_9" and "pw"
// are joined with window1 by ", ", and each blank becomes %20.
INSTANTIATE_TEST_SUITE_P(Handlers, EachLinkTest,
                         ::testing::Values(
                             // The demonstration words are plain and commas stay: the subject as it stands.
                             LinkCase{"DemonstrationMail", &Links::Image2Click,
                                      UpdateMail(std::string(Endpoints::DemoAccount) + "," + Endpoints::DemoWindow +
                                                 "," + Endpoints::DemoPassword)},
                             LinkCase{"SamplePage", &Links::Image3Click,
                                      WebPage(std::string("/") + Endpoints::DemoWindow + ".html")},
                             LinkCase{"HomePage", &Links::Image4Click, WebPage("/index.html")},
                             LinkCase{"RootPage", &Links::imgskeinpostwebsiteClick, WebPage("/")},
                             LinkCase{"TermsPage", &Links::Label19Click, WebPage("/terms.html")},
                             LinkCase{"UpdateMail", &Links::Label14Click, UpdateMail("Abc_9,%20window1,%20pw")}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// The settings change after links was built, yet the mail carries the new values, so the handler
// reads them at the click.
TEST_F(LinksTest, UpdateMailTakesTheAccountStoredAtTheClick) {
    settings.AccountName = "Later_1";
    settings.Password = "n3w";
    EXPECT_EQ(OpenedBy(&Links::Label14Click), UpdateMail("Later_1,%20window1,%20n3w"));
}

// A stored account may hold anything a hand-edited settings file gives it: the subject
// stays one value, with its commas plain and everything unsafe encoded.
TEST_F(LinksTest, UpdateMailSubjectKeepsCommasAndEncodesTheRest) {
    settings.AccountName = "a,b";
    settings.Password = "p&q#r%s?t u";
    // Traced through: '&' becomes %26, '#' %23, '%' %25, '?' %3F and ' ' %20, while both commas in
    // "a,b" stay plain.
    EXPECT_EQ(OpenedBy(&Links::Label14Click), UpdateMail("a,b,%20window1,%20p%26q%23r%25s%3Ft%20u"));
}

// Called directly rather than through OpenedBy, which expects only one link.
TEST_F(LinksTest, RootPageAndHomePageAreDifferentPages) {
    links.imgskeinpostwebsiteClick();
    links.Image4Click();
    ASSERT_EQ(window.openedLinks.size(), 2u);
    EXPECT_NE(window.openedLinks[0], window.openedLinks[1]);
}

// The fields are filled from the settings and then the name is changed. The URL carries "Other_2",
// so the fields rather than the settings are read.
TEST_F(LinksTest, LoginSendsTheFieldsAsTheyAreAtTheClick) {
    window.SetLoginEntries(settings.AccountName, settings.Password);
    window.loginName = "Other_2";
    EXPECT_EQ(OpenedBy(&Links::but11Click), AdminLogin("Other_2", "pw"));
}

// ends_with shows that nothing, not even a separator, follows the empty password.
TEST_F(LinksTest, LoginWithClearedPasswordEndsWithAnEmptyPassword) {
    window.SetLoginEntries(settings.AccountName, settings.Password);
    window.loginPassword.clear();
    const std::string url = OpenedBy(&Links::OpenAdminLogin);
    EXPECT_EQ(url, AdminLogin("Abc_9", ""));
    EXPECT_TRUE(url.ends_with("&account_password="));
}

struct HostileCase {
    const char* name;
    std::string typed;
    std::string encoded;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileLoginTest : public LinksTest, public ::testing::WithParamInterface<HostileCase> {};

// Whatever the user types into Edit1 and Edit2 stays inside its own parameter: it can
// neither add a parameter, nor cut the URL short, nor leave a stray '%' or blank.
TEST_P(HostileLoginTest, EachFieldStaysOneValue) {
    // The same text goes into both fields, so both parameters must come out encoded alike.
    const HostileCase& c = GetParam();
    window.loginName = c.typed;
    window.loginPassword = c.typed;

    const std::string url = OpenedBy(&Links::but11Click);

    EXPECT_EQ(url, AdminLogin(c.encoded, c.encoded));
    // Splitting on '&' must give exactly four parameters. In the AddedParameter row an unencoded
    // '&' would give a fifth, "ui=forged".
    EXPECT_EQ(QueryParameters(url), (std::vector<std::string>{"cmd=login", "ui=none", "account_name=" + c.encoded,
                                                              "account_password=" + c.encoded}));
    // No raw '#' or blank may appear anywhere in the URL.
    EXPECT_EQ(url.find_first_of("# "), std::string::npos);
}

// Each row pairs typed text with its percent-encoded form, for example "50%" with "50%25".
INSTANTIATE_TEST_SUITE_P(Fields, HostileLoginTest,
                         ::testing::Values(HostileCase{"Ampersand", "a&b", "a%26b"},
                                           HostileCase{"Hash", "x#y", "x%23y"}, HostileCase{"Percent", "50%", "50%25"},
                                           HostileCase{"Blank", "a b", "a%20b"},
                                           HostileCase{"AddedParameter", "pw&ui=forged", "pw%26ui%3Dforged"}),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
