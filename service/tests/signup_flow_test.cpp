// The two-request sign-up as the wizard runs it, the administration log-in, and the
// requests that the account script must refuse.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "AccountCreator.h"
#include "RawHttp.h"
#include "RunningStandin.h"
#include "SignupQuery.h"
#include "TemporaryFolder.h"

namespace ravelkit::standin::testing {
namespace {

using ravelkit::testing::SendRaw;
using ravelkit::testing::StatusOf;
using ravelkit::testing::TemporaryFolder;

class SignupFlowTest : public ::testing::Test {
protected:
    // Every helper request goes to the account script, with the parameters kept in their given
    // order.
    httplib::Result Request(const Query& query) { return m_standin.Get(AccountScriptTarget(query)); }

    // The first request; the ui token of its answer.
    std::string StartSignup(const std::string& name, const std::string& password = "secret1") {
        // Type index 2 is shown later as business_m. A failed start is recorded without stopping
        // the test, and the empty token returned then makes the caller fail further on.
        const httplib::Result answer = Request(NewAccountQuery(name, password, "owner@example.com", 2));
        EXPECT_TRUE(answer && answer->status == 200 && HasMessageMarker(answer->body));
        return answer ? UiTokenIn(answer->body) : std::string();
    }

    // True only for a 200 answer; a wrong name or password gets 403.
    bool CanLogIn(const std::string& name, const std::string& password) {
        const httplib::Result answer = Request(LoginQuery(name, password));
        return answer && answer->status == 200;
    }

    TemporaryFolder m_directory{"skeinpost-standin"};
    RunningStandin m_standin{m_directory.Path() / "accounts.txt"};
};

TEST_F(SignupFlowTest, CompleteSignupCreatesTheAccountThatTheLoginPageShows) {
    // The first answer carries the marker and a 32-character token, and the same token also sits
    // in a hidden form field.
    const httplib::Result first = Request(NewAccountQuery("Abc_9", "secret1", "owner@example.com", 2));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_TRUE(HasMessageMarker(first->body));
    const std::string ui = UiTokenIn(first->body);
    EXPECT_EQ(ui.size(), 32u);
    EXPECT_NE(first->body.find("<input type=\"hidden\" name=\"ui\" value=\"" + ui + "\">"), std::string::npos);

    // The close with that token creates the account, and its answer no longer carries the marker.
    const httplib::Result second = Request(SignupCloseQuery("Abc_9", ui, "secret1"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200);
    EXPECT_FALSE(HasMessageMarker(second->body));
    EXPECT_NE(second->body.find("was created"), std::string::npos);

    const httplib::Result login = Request(LoginQuery("Abc_9", "secret1"));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    // The page shows the name, type, e-mail and window, plus a script path with the first two
    // letters of the name as folders: Abc_9 gives /A/b/Abc_9/window1/window1.js.
    for (const char* shown : {"Abc_9", "business_m", "owner@example.com", "window1", "/A/b/Abc_9/window1/window1.js"}) {
        EXPECT_NE(login->body.find(shown), std::string::npos) << shown;
    }
    EXPECT_EQ(login->body.find("secret1"), std::string::npos) << "the page never shows the password";
}

// The continuation page's form closes the sign-up from a browser: its hidden fields and
// the typed window password are a request the checks accept.
TEST_F(SignupFlowTest, TheContinuationFormAsABrowserSubmitsItCreatesTheAccount) {
    const httplib::Result first = Request(NewAccountQuery("Form_1", "secret1", "owner@example.com", 2));
    ASSERT_TRUE(first);
    Query submitted;
    // Collects each hidden field's name and value in page order, as a browser sends them, then
    // adds the window password the user types.
    const std::regex hiddenInput("<input type=\"hidden\" name=\"([^\"]*)\" value=\"([^\"]*)\">");
    for (auto field = std::sregex_iterator(first->body.begin(), first->body.end(), hiddenInput);
         field != std::sregex_iterator(); ++field) {
        submitted.push_back({(*field)[1], (*field)[2]});
    }
    // typed22 differs from the account password, so the close does not need the two to match.
    submitted.push_back({"window_password", "typed22"});

    const httplib::Result second = Request(submitted);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200) << second->body;
    EXPECT_NE(second->body.find("was created"), std::string::npos) << second->body;
    EXPECT_TRUE(CanLogIn("Form_1", "secret1"));
}

TEST_F(SignupFlowTest, EachSignupGetsItsOwnToken) {
    // Two different names give two different tokens.
    const std::string first = StartSignup("first_one");
    const std::string second = StartSignup("second_one");
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
}

TEST_F(SignupFlowTest, ATakenNameIsAnsweredWithoutTheMarker) {
    const std::string ui = StartSignup("Taken_1");
    ASSERT_TRUE(Request(SignupCloseQuery("Taken_1", ui, "secret1")));

    // The demo account counts as taken even though it is not in the file. A taken name still gets
    // 200 with a message, not 400.
    for (const char* name : {"Taken_1", "demo"}) {
        const httplib::Result again = Request(NewAccountQuery(name, "other11", "x@example.com"));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 200) << name;
        EXPECT_FALSE(HasMessageMarker(again->body)) << name;
        EXPECT_NE(again->body.find("already taken"), std::string::npos) << name;
    }
    EXPECT_TRUE(CanLogIn("Taken_1", "secret1")) << "the first owner keeps the account";
}

TEST_F(SignupFlowTest, AWrongUiIsRefusedWithTheMarkerAndLeavesTheSignupPending) {
    const std::string ui = StartSignup("Pending_1");

    // A token with one extra character is refused, creates nothing, and leaves the real token
    // still usable.
    const httplib::Result wrong = Request(SignupCloseQuery("Pending_1", ui + "0", "secret1"));
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(HasMessageMarker(wrong->body));
    EXPECT_FALSE(CanLogIn("Pending_1", "secret1"));

    const httplib::Result right = Request(SignupCloseQuery("Pending_1", ui, "secret1"));
    ASSERT_TRUE(right);
    EXPECT_FALSE(HasMessageMarker(right->body));
    EXPECT_TRUE(CanLogIn("Pending_1", "secret1"));
}

TEST_F(SignupFlowTest, ATokenCountsOnlyForItsNameAndOnlyOnce) {
    const std::string ui = StartSignup("Owner_1");
    // A token is bound to the name it was issued for.
    const httplib::Result otherName = Request(SignupCloseQuery("Owner_2", ui, "secret1"));
    ASSERT_TRUE(otherName);
    EXPECT_TRUE(HasMessageMarker(otherName->body));

    // The first proper close succeeds, and the same token used again is refused, so a token is
    // spent on use.
    ASSERT_FALSE(HasMessageMarker(Request(SignupCloseQuery("Owner_1", ui, "secret1"))->body));
    const httplib::Result replay = Request(SignupCloseQuery("Owner_1", ui, "secret1"));
    ASSERT_TRUE(replay);
    EXPECT_TRUE(HasMessageMarker(replay->body));
}

TEST_F(SignupFlowTest, ANewTokenForTheSameNameReplacesTheOldOne) {
    const std::string old = StartSignup("Twice_1");
    // A second start for the same name invalidates the first token.
    const std::string fresh = StartSignup("Twice_1");
    EXPECT_TRUE(HasMessageMarker(Request(SignupCloseQuery("Twice_1", old, "secret1"))->body));
    EXPECT_FALSE(HasMessageMarker(Request(SignupCloseQuery("Twice_1", fresh, "secret1"))->body));
}

TEST_F(SignupFlowTest, AnEmailWithSpecialCharactersArrivesWholeAndIsShownEscaped) {
    // The address holds &, +, a blank, # and <i>, which must be percent-encoded in the query to
    // arrive unchanged; the log-in page must show them as entities.
    const std::string email = "a&b+c d#e<i>@x.example";
    const httplib::Result first = Request(NewAccountQuery("Mail_1", "secret1", email));
    ASSERT_TRUE(first);
    ASSERT_TRUE(HasMessageMarker(first->body));
    ASSERT_FALSE(HasMessageMarker(Request(SignupCloseQuery("Mail_1", UiTokenIn(first->body), "secret1"))->body));

    const httplib::Result login = Request(LoginQuery("Mail_1", "secret1"));
    ASSERT_TRUE(login);
    EXPECT_NE(login->body.find("a&amp;b+c d#e&lt;i&gt;@x.example"), std::string::npos);
    EXPECT_EQ(login->body.find("<i>@"), std::string::npos);
}

// The bytes that the wizard's HTTP client puts on the wire, including its odd
// Content-Type on a request without a body.
TEST_F(SignupFlowTest, TheWizardsExactRequestLinesAreUnderstood) {
    // Sends the wizard's exact headers with the service's real Host line, since the host check
    // refuses any other.
    const auto wire = [this](const std::string& target) {
        return SendRaw(m_standin.Port(), "GET " + target +
                                             " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_standin.Port()) +
                                             "\r\nAccept: text/html, */*\r\nUser-Agent: Ravelkit\r\n"
                                             "Content-Type: text/html\r\n\r\n");
    };
    // Every field the wizard sends, with FTP enabled, a size of 300 and 10 windows, values the
    // script accepts for business_m.
    const std::string first = wire(
        "/bin/adminaccounts.exe?cmd=new_account&account_creator=ravelkit&ui=none&account_paid=false&"
        "account_confirmation_enabled=false&termsofuse=on&account_multiuser_enabled=false&account_ftp_enabled=true&"
        "account_max_msg_size=300&account_max_nr_of_windows=10&account_type=business_m&account_name=Wire_9&"
        "account_password=pass1&confirm_account_password=pass1&account_email_address=wire@example.com");
    EXPECT_EQ(StatusOf(first), 200);
    ASSERT_TRUE(HasMessageMarker(first));
    const std::string ui = UiTokenIn(first);

    // The close names window1, leaves the html location empty and uses forward slashes in the copy
    // location; the window password equals the account password here.
    const std::string second = wire("/bin/adminaccounts.exe?cmd=signup_close&account_name=Wire_9&ui=" + ui +
                                    "&window_copy_method=FTP&window_filecopy_location=c:/etc&"
                                    "window_output_extension=.js&window_active_state=active&"
                                    "window_confirmation_state=inactive&window_ftp_state=inactive&"
                                    "window_html_location=&window_name=window1&window_password=pass1");
    EXPECT_EQ(StatusOf(second), 200);
    EXPECT_FALSE(HasMessageMarker(second));
    EXPECT_TRUE(CanLogIn("Wire_9", "pass1"));
}

struct LoginCase {
    const char* name;
    const char* accountName;
    const char* password;
    // The status expected for this name and password.
    int status;
};

void PrintTo(const LoginCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case gets a fresh service from the sign-up fixture and first creates Login_1 with right_pw.
class LoginTest : public SignupFlowTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTest, OnlyTheRightNameAndPasswordOpenTheAdministrationPage) {
    ASSERT_FALSE(
        HasMessageMarker(Request(SignupCloseQuery("Login_1", StartSignup("Login_1", "right_pw"), "right_pw"))->body));
    const httplib::Result answer = Request(LoginQuery(GetParam().accountName, GetParam().password));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, GetParam().status);
    // The administration heading must appear exactly when the status is 200, so a refused log-in
    // shows no account page.
    const bool administrationShown = answer->body.find("Administration of") != std::string::npos;
    EXPECT_EQ(administrationShown, GetParam().status == 200);
}

// Names match with letter case (login_1 fails), a prefix of the password fails, and the demo
// account logs in with show without any sign-up.
INSTANTIATE_TEST_SUITE_P(Cases, LoginTest,
                         ::testing::Values(LoginCase{"right", "Login_1", "right_pw", 200},
                                           LoginCase{"wrong_password", "Login_1", "wrong_pw", 403},
                                           LoginCase{"empty_password", "Login_1", "", 403},
                                           LoginCase{"password_prefix", "Login_1", "right", 403},
                                           LoginCase{"name_in_other_case", "login_1", "right_pw", 403},
                                           LoginCase{"unknown_name", "Nobody_1", "right_pw", 403},
                                           LoginCase{"demo_account", "demo", "show", 200}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadRequestCase {
    const char* name;
    // Takes the valid query and returns it with one defect, so each case states only what it
    // breaks.
    std::function<Query(Query)> change;
};

void PrintTo(const BadRequestCase& c, std::ostream* out) {
    *out << c.name;
}

// Uses the case's name field as the test name.
std::string PrintCaseName(const ::testing::TestParamInfo<BadRequestCase>& info) {
    return info.param.name;
}

// A first request that the script refuses: HTTP 400, no marker, no token, nothing pending.
class BadNewAccountTest : public SignupFlowTest, public ::testing::WithParamInterface<BadRequestCase> {};

// Starts from the same valid query as StartSignup, and every change must also produce an element
// of class error.
TEST_P(BadNewAccountTest, IsRefusedWithoutTheMarker) {
    const Query query = GetParam().change(NewAccountQuery("Abc_9", "secret1", "owner@example.com", 2));
    const httplib::Result answer = Request(query);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_FALSE(HasMessageMarker(answer->body));
    EXPECT_EQ(UiTokenIn(answer->body), "");
    EXPECT_NE(answer->body.find("class=\"error\""), std::string::npos);
}

// The limits marked here: names of 4 to 14 characters that do not start with a figure and hold no
// hyphen or NUL, passwords of at least 4 characters with no blank and a matching confirmation, and
// e-mails with an @ that are longer than 5 and shorter than 255 characters. Types must match their
// named limits, the fixed wizard fields must keep their values, the terms must be accepted, and no
// parameter may repeat or be unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNewAccountTest,
    ::testing::Values(
        BadRequestCase{"name_of_three", [](Query q) { return With(q, "account_name", "abc"); }},
        BadRequestCase{"name_of_fifteen", [](Query q) { return With(q, "account_name", "abcdefghijklmno"); }},
        BadRequestCase{"name_starting_with_figure", [](Query q) { return With(q, "account_name", "1abc"); }},
        BadRequestCase{"name_with_hyphen", [](Query q) { return With(q, "account_name", "ab-cd"); }},
        BadRequestCase{"name_with_nul", [](Query q) { return With(q, "account_name", std::string("abc\0d", 5)); }},
        BadRequestCase{
            "password_of_three",
            [](Query q) { return With(With(q, "account_password", "abc"), "confirm_account_password", "abc"); }},
        BadRequestCase{
            "password_with_blank",
            [](Query q) { return With(With(q, "account_password", "ab cd"), "confirm_account_password", "ab cd"); }},
        BadRequestCase{"confirmation_differs", [](Query q) { return With(q, "confirm_account_password", "other1"); }},
        BadRequestCase{"email_without_at", [](Query q) { return With(q, "account_email_address", "ownerexample"); }},
        BadRequestCase{"email_of_five", [](Query q) { return With(q, "account_email_address", "a@b.c"); }},
        BadRequestCase{"email_too_long",
                       [](Query q) { return With(q, "account_email_address", std::string(250, 'a') + "@b.cd"); }},
        BadRequestCase{"echoed_marker_in_email",
                       [](Query q) { return With(q, "account_email_address", "<!--message-->"); }},
        BadRequestCase{"unknown_type", [](Query q) { return With(q, "account_type", "business_xxl"); }},
        BadRequestCase{"ftp_not_of_type", [](Query q) { return With(q, "account_ftp_enabled", "false"); }},
        BadRequestCase{"size_not_of_type", [](Query q) { return With(q, "account_max_msg_size", "450"); }},
        BadRequestCase{"windows_not_of_type", [](Query q) { return With(q, "account_max_nr_of_windows", "2"); }},
        BadRequestCase{"other_creator", [](Query q) { return With(q, "account_creator", "browser"); }},
        BadRequestCase{"ui_not_none", [](Query q) { return With(q, "ui", "abc"); }},
        BadRequestCase{"paid", [](Query q) { return With(q, "account_paid", "true"); }},
        BadRequestCase{"confirmation_enabled", [](Query q) { return With(q, "account_confirmation_enabled", "true"); }},
        BadRequestCase{"terms_not_accepted", [](Query q) { return Without(q, "termsofuse"); }},
        BadRequestCase{"multiuser", [](Query q) { return With(q, "account_multiuser_enabled", "true"); }},
        BadRequestCase{"email_missing", [](Query q) { return Without(q, "account_email_address"); }},
        BadRequestCase{"name_twice", [](Query q) { return WithExtra(q, "account_name", "Other_1"); }},
        // An e-mail sent without percent-encoding: its '&' starts a parameter of its own.
        BadRequestCase{"stray_parameter", [](Query q) { return WithExtra(q, "b@example.com", ""); }}),
    PrintCaseName);

// A second request that the script refuses: the marker, and no account.
class BadSignupCloseTest : public SignupFlowTest, public ::testing::WithParamInterface<BadRequestCase> {};

// Each case starts a sign-up for Close_1 and sends a close with one defect; afterwards the name
// must still be unable to log in.
TEST_P(BadSignupCloseTest, IsRefusedWithTheMarker) {
    const std::string ui = StartSignup("Close_1");
    const httplib::Result answer = Request(GetParam().change(SignupCloseQuery("Close_1", ui, "secret1")));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(HasMessageMarker(answer->body));
    EXPECT_FALSE(CanLogIn("Close_1", "secret1"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSignupCloseTest,
    ::testing::Values(
        BadRequestCase{"empty_ui", [](Query q) { return With(q, "ui", ""); }},
        BadRequestCase{"ui_missing", [](Query q) { return Without(q, "ui"); }},
        BadRequestCase{"other_window", [](Query q) { return With(q, "window_name", "window2"); }},
        BadRequestCase{"backslash_location", [](Query q) { return With(q, "window_filecopy_location", "c:\\etc"); }},
        BadRequestCase{"other_copy_method", [](Query q) { return With(q, "window_copy_method", "ftp"); }},
        BadRequestCase{"html_location_given", [](Query q) { return With(q, "window_html_location", "x"); }},
        BadRequestCase{"window_password_short", [](Query q) { return With(q, "window_password", "abc"); }},
        BadRequestCase{"window_password_missing", [](Query q) { return Without(q, "window_password"); }},
        BadRequestCase{"stray_parameter", [](Query q) { return WithExtra(q, "extra", "1"); }}),
    PrintCaseName);

// Entries at the edges of the rules pass.
struct AcceptedCase {
    const char* name;
    const char* accountName;
    const char* password;
    const char* email;
    // The account type index passed to NewAccountQuery; the cases cover 0 to 4.
    int typeIndex;
};

void PrintTo(const AcceptedCase& c, std::ostream* out) {
    *out << c.name;
}

class AcceptedNewAccountTest : public SignupFlowTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedNewAccountTest, GetsTheMarkerAndAToken) {
    const AcceptedCase& c = GetParam();
    const httplib::Result answer = Request(NewAccountQuery(c.accountName, c.password, c.email, c.typeIndex));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_TRUE(HasMessageMarker(answer->body));
    EXPECT_FALSE(UiTokenIn(answer->body).empty());
}

// Values that just pass: names of 4 and 14 characters, a leading underscore, a 4-character
// password and a 31-character one, and an e-mail with blanks, which needs only an @ and enough
// length.
INSTANTIATE_TEST_SUITE_P(Cases, AcceptedNewAccountTest,
                         ::testing::Values(AcceptedCase{"name_of_four", "abcd", "pass", "a@b.cd", 0},
                                           AcceptedCase{"name_of_fourteen", "abcdefghijklmn", "pass", "a@b.cd", 1},
                                           AcceptedCase{"name_starting_with_underscore", "_abc", "_1_2", "a@b.cd", 2},
                                           AcceptedCase{"long_password", "Abc_9", "p123456789012345678901234567890",
                                                        "owner@example.com", 3},
                                           AcceptedCase{"email_with_blank", "Abc_9", "pass", "a b@c d", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignupFlowTest, AnUnknownOrMissingCommandIsABadRequest) {
    // A missing cmd, an unknown cmd and cmd given twice are each answered 400 without the marker.
    for (const char* target : {"/bin/adminaccounts.exe", "/bin/adminaccounts.exe?cmd=delete_account",
                               "/bin/adminaccounts.exe?cmd=login&cmd=new_account"}) {
        const httplib::Result answer = m_standin.Get(target);
        ASSERT_TRUE(answer) << target;
        EXPECT_EQ(answer->status, 400) << target;
        EXPECT_FALSE(HasMessageMarker(answer->body)) << target;
    }
}

}  // namespace
}  // namespace ravelkit::standin::testing
