// The public pages, the content-window scripts and the publish form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AccountCreator.h"
#include "RunningStandin.h"
#include "SignupQuery.h"
#include "TemporaryFolder.h"

namespace ravelkit::standin::testing {
namespace {

using ravelkit::testing::TemporaryFolder;

class SitePagesTest : public ::testing::Test {
protected:
    // Sends the four fields as a form-encoded POST to /standin/publish and returns the raw result,
    // so a caller can check both that an answer came and what status it had.
    httplib::Result Publish(const std::string& account, const std::string& window, const std::string& password,
                            const std::string& content) {
        const httplib::Params form{
            {"account", account}, {"window", window}, {"password", password}, {"content", content}};
        return m_standin.Client().Post("/standin/publish", form);
    }

    TemporaryFolder m_directory{"skeinpost-standin"};
    // Members are built in declaration order, so this one must stay after m_directory; it takes
    // its accounts path from that folder.
    RunningStandin m_standin{m_directory.Path() / "accounts.txt"};
};

// One public-page check: name becomes the test's suffix, path is what gets fetched, and shows is
// text that the body must contain.
struct PageCase {
    const char* name;
    const char* path;
    const char* shows;
};

// Gives gtest a readable label for a failing case instead of a byte dump of the struct.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class PublicPageTest : public SitePagesTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PublicPageTest, IsATidyHtmlPage) {
    const httplib::Result answer = m_standin.Get(GetParam().path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // rfind with start position 0 can only match at the very beginning, so it returns 0 exactly
    // when the body begins with the doctype.
    EXPECT_EQ(answer->body.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(answer->body.find("<style>"), std::string::npos);
    EXPECT_NE(answer->body.find(GetParam().shows), std::string::npos);
    EXPECT_FALSE(HasMessageMarker(answer->body));
}

// The lambda turns each case's name into its test suffix, so the names must be unique identifiers.
// The publish-form case checks that the window named in the query string is written back into the
// form's value attribute.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublicPageTest,
    ::testing::Values(PageCase{"root", "/", "Welcome to Skeinpost"},
                      PageCase{"index", "/index.html", "Welcome to Skeinpost"},
                      PageCase{"terms", "/terms.html", "Terms of use"},
                      PageCase{"sample", "/sample.html", "<script src=\"/d/e/demo/sample/sample.js\">"},
                      PageCase{"publish_form", "/standin/publish?account=demo&window=sample", "value=\"sample\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The demo account's sample window is served before anything has been published, and its script
// already carries a default greeting.
TEST_F(SitePagesTest, TheDemoWindowScriptWritesItsContent) {
    const httplib::Result script = m_standin.Get("/d/e/demo/sample/sample.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, 200);
    EXPECT_EQ(script->get_header_value("Content-Type"), "application/javascript; charset=utf-8");
    EXPECT_EQ(script->body.rfind("document.write(\"", 0), 0u);
    EXPECT_NE(script->body.find("Hello from Skeinpost!"), std::string::npos);
}

TEST_F(SitePagesTest, PublishedContentReachesTheScriptEscaped) {
    // The content mixes double quotes, a closing script tag, a backslash, a newline and single
    // quotes, so both the HTML escaping and the JavaScript escaping are exercised at once.
    const httplib::Result published =
        Publish("demo", "sample", "show", "He said \"hi\" </script><b>\\</b>\nline 'two'");
    ASSERT_TRUE(published);
    EXPECT_EQ(published->status, 200);
    EXPECT_NE(published->body.find("He said &quot;hi&quot; &lt;/script&gt;"), std::string::npos);

    const httplib::Result script = m_standin.Get("/d/e/demo/sample/sample.js");
    ASSERT_TRUE(script);
    // The expected body is entity-escaped HTML that has then been escaped again for a JavaScript
    // string. Each <, > and & becomes \x3C, \x3E or \x26, so no closing script tag can appear in
    // the body. The backslash is doubled, the attribute quotes become \", and the newline becomes
    // a br element.
    EXPECT_EQ(script->body,
              "document.write(\"\\x3Cdiv class=\\\"skeinpost-window\\\"\\x3EHe said \\x26quot;hi\\x26quot; "
              "\\x26lt;/script\\x26gt;\\x26lt;b\\x26gt;\\\\\\x26lt;/b\\x26gt;\\x3Cbr\\x3Eline \\x26#39;two\\x26#39;"
              "\\x3C/div\\x3E\");\n");
}

TEST_F(SitePagesTest, ASignedUpAccountsWindowScriptIsServedAtItsPath) {
    // Signup takes two admin requests, and the second one carries the ui token that is read from
    // the first answer's body.
    const httplib::Result first = m_standin.Get(AccountScriptTarget(NewAccountQuery("Abc_9", "secret1", "a@b.cd")));
    ASSERT_TRUE(first);
    m_standin.Get(AccountScriptTarget(SignupCloseQuery("Abc_9", UiTokenIn(first->body), "secret1")));
    ASSERT_TRUE(Publish("Abc_9", "window1", "secret1", "news of the day"));

    // The script path starts with the account's first two characters as directories, here A and b.
    const httplib::Result script = m_standin.Get("/A/b/Abc_9/window1/window1.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, 200);
    EXPECT_NE(script->body.find("news of the day"), std::string::npos);
}

TEST_F(SitePagesTest, PublishingNeedsTheWindowsPassword) {
    struct Attempt {
        const char* account;
        const char* window;
        const char* password;
        int status;
    };
    // Every refused attempt tries to publish "defaced". A wrong password, a window the demo
    // account lacks, an unknown account and an empty password all get 403. An empty account name
    // gets 400 instead.
    for (const Attempt& attempt : {Attempt{"demo", "sample", "wrong", 403}, Attempt{"demo", "other", "show", 403},
                                   Attempt{"nobody", "sample", "show", 403}, Attempt{"demo", "sample", "", 403},
                                   Attempt{"", "sample", "show", 400}}) {
        const httplib::Result answer = Publish(attempt.account, attempt.window, attempt.password, "defaced");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, attempt.status)
            << attempt.account << "/" << attempt.window << "/" << attempt.password;
    }
    // None of the refused attempts may change what the demo script writes.
    EXPECT_EQ(m_standin.Get("/d/e/demo/sample/sample.js")->body.find("defaced"), std::string::npos);
}

TEST_F(SitePagesTest, TooMuchContentIsRefused) {
    // 8001 characters must be refused. The test accepts any status of 400 or above, and the script
    // must keep none of the content.
    const httplib::Result answer = Publish("demo", "sample", "show", std::string(8001, 'x'));
    ASSERT_TRUE(answer);
    EXPECT_GE(answer->status, 400);
    EXPECT_EQ(m_standin.Get("/d/e/demo/sample/sample.js")->body.find("xxxx"), std::string::npos);
}

TEST_F(SitePagesTest, UnknownPathsAreNotFound) {
    // Every path here is close to a real one: a wrong file name, wrong initial directories for
    // demo, a window demo does not have, extra segments after a script or the admin program, and a
    // suffix on the publish path. All of them must get the not-found page.
    for (const char* path : {"/nothing.html", "/sample", "/d/e/demo/sample/other.js", "/x/y/demo/sample/sample.js",
                             "/d/e/demo/window1/window1.js", "/d/e/demo/sample/sample.js/extra", "/bin/",
                             "/bin/adminaccounts.exe/x", "/standin/publish/x"}) {
        const httplib::Result answer = m_standin.Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
        EXPECT_NE(answer->body.find("Page not found"), std::string::npos) << path;
    }
    // A POST to a page that GET serves is still not found, so pages are served only to GET.
    const httplib::Result post = m_standin.Client().Post("/index.html", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);
}

TEST_F(SitePagesTest, EveryRequestIsLoggedWithoutItsPasswords) {
    // The new-account and login requests carry topsecret1 in their query strings. Their log lines
    // must show *** in every password field.
    m_standin.Get(AccountScriptTarget(NewAccountQuery("Abc_9", "topsecret1", "a@b.cd")));
    m_standin.Get(AccountScriptTarget(LoginQuery("Abc_9", "topsecret1")));
    m_standin.Get("/nothing.html");
    Publish("demo", "sample", "show", "x");
    // Each request is logged after its answer has gone out, so the order may vary.
    const std::vector<std::string> lines = m_standin.WaitForLogLines(4);
    ASSERT_EQ(lines.size(), 4u);
    const auto logged = [&lines](const std::string& expected) {
        return std::find(lines.begin(), lines.end(), expected) != lines.end();
    };
    // The expected line is the new-account query as sent, with both password fields masked and 200
    // at the end.
    EXPECT_TRUE(logged(
        "GET /bin/adminaccounts.exe?cmd=new_account&account_creator=ravelkit&ui=none&account_paid=false&"
        "account_confirmation_enabled=false&termsofuse=on&account_multiuser_enabled=false&account_ftp_enabled=false&"
        "account_max_msg_size=65&account_max_nr_of_windows=2&account_type=basic&account_name=Abc_9&"
        "account_password=***&confirm_account_password=***&account_email_address=a@b.cd 200"));
    // After the new-account request alone, without a signup close, this login is logged with 403.
    EXPECT_TRUE(logged("GET /bin/adminaccounts.exe?cmd=login&ui=none&account_name=Abc_9&account_password=*** 403"));
    EXPECT_TRUE(logged("GET /nothing.html 404"));
    // The POST is logged by method and path only, so its form fields, including the password,
    // never reach the log.
    EXPECT_TRUE(logged("POST /standin/publish 200"));
    // Checks the whole of every line as well, which also covers any password field that the exact
    // matches above do not name.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("topsecret1"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace ravelkit::standin::testing
