/*
 * Tests the account sign-up logic, first against a scripted fake transport and at the end against
 * the real curl transport aimed at a loopback server. The fixture fills a recording window with
 * entries that pass every rule, builds a settings store over a fresh temporary folder, and wires
 * an AccountCreator to the window, the transport and the store. Each test changes entries or
 * scripts answers, calls CreateAccount, then checks the boxes shown, the requests sent, and the
 * record in memory and on disk. Parameterised suites cover the order of the validation rules,
 * which entry gets the focus, the outcome of each answer pair, how the ui token is taken from the
 * first answer, and how typed e-mail text is escaped on the wire.
 */
#include "AccountCreator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CurlTransport.h"
#include "Endpoints.h"
#include "FakeHttpTransport.h"
#include "FileContents.h"
#include "LoopbackHttpServer.h"
#include "Messages.h"
#include "RecordingWindow.h"
#include "TemporaryFolder.h"
#include "settings/SettingsFileError.h"

namespace ravelkit {
namespace {

using testing::FakeHttpTransport;
using testing::LoopbackHttpServer;
using testing::ReadWholeFile;
using testing::RecordingWindow;
using testing::TemporaryFolder;
using testing::WriteWholeFile;
using namespace std::chrono_literals;

// Prefix of every request URL the creator builds. Expected URLs below are this plus a query, and
// the loopback wrapper swaps the host part of it for the local server.
const std::string ScriptUrl = std::string(Endpoints::ServiceWebHost) + "/bin/adminaccounts.exe?";
// Shown when the second request fails or its answer carries the marker: the could-not-create text
// with the support mailbox appended.
const std::string SupportMessage = std::string(Messages::CouldNotCreate) + Endpoints::SupportMailbox;
// The message names the proxy that refused, as the transport gave it.
const std::string ProxyRefusedMessage =
    "The proxy server proxy.example:3128 refused the connection to the Skeinpost service. Please check your proxy "
    "settings and try again.";

// The query of request 1 for name "Abc_9", password "Secret42", type position 2,
// up to the e-mail address.
const std::string ExampleQueryBeforeEmail =
    "cmd=new_account&account_creator=ravelkit&ui=none&account_paid=false&account_confirmation_enabled=false&"
    "termsofuse=on&account_multiuser_enabled=false&account_ftp_enabled=true&account_max_msg_size=300&"
    "account_max_nr_of_windows=10&account_type=business_m&account_name=Abc_9&account_password=Secret42&"
    "confirm_account_password=Secret42&account_email_address=";

// Expected query of request 2 for the fixture's account. ui is the token from the first answer,
// already escaped. location is "c:\\etc" in the URL handed to the fake transport but "c:/etc" on
// the wire, because the transport sends the backslash as a forward slash.
std::string SignupCloseQuery(const std::string& ui, const std::string& location) {
    return "cmd=signup_close&account_name=Abc_9&ui=" + ui +
           "&window_copy_method=FTP&window_filecopy_location=" + location +
           "&window_output_extension=.js&window_active_state=active&window_confirmation_state=inactive&"
           "window_ftp_state=inactive&window_html_location=&window_name=window1&window_password=Secret42";
}

// A first answer that holds the "<!--message-->" marker, whose absence the conversation cases turn
// into AccountExists, and a hidden ui field valued u7Kx2 that request 2 must carry.
const std::string OpenedPage =
    "<html><!--message--><form><input type=\"hidden\" name=\"ui\" value=\"u7Kx2\"></form></html>";

// A window holding valid entries, a scripted service and a settings file in a fresh folder.
class AccountCreatorTest : public ::testing::Test {
protected:
    // Entries that pass every rule. Type position 2 is recorded as type index 2 and sent as
    // account_type=business_m in the example query.
    AccountCreatorTest() {
        window.accountName = "Abc_9";
        window.password = "Secret42";
        window.email = "jo@example.com";
        window.typeSelection = 2;
        // With no file in the fresh folder, the store holds its defaults, so copies of settings
        // taken before a run start from them.
        store.Load();  // no file: the defaults
    }

    // Members initialise in declaration order: the folder exists before the store takes its path,
    // and the window, transport and store exist before the creator takes them.
    TemporaryFolder folder{"ravelkit-account"};
    RecordingWindow window;
    FakeHttpTransport http;
    AccountStore store{folder.Path()};
    // A reference to the store's live values, so it shows whatever CreateAccount records;
    // comparing it with a copy taken earlier shows whether anything changed.
    const WizardSettings& settings = store.Values();
    AccountCreator creator{window, http, store};
};

// --- Validation: the rules in order, each failing alone and in pairs ---

struct EntriesCase {
    // Becomes the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P, and is what
    // PrintTo prints.
    std::string name;
    std::string accountName;
    std::string password;
    std::string email;
    // Position of the selected account type; -1 means none is selected.
    int type;
    std::string expected;  // empty: all rules pass
};

// gtest calls this overload to print a parameter in failure output, so a failing case is named
// instead of dumped byte by byte.
void PrintTo(const EntriesCase& value, std::ostream* out) {
    *out << value.name;
}

class ValidationTest : public AccountCreatorTest, public ::testing::WithParamInterface<EntriesCase> {};

// Calls the validator alone. It yields the first broken rule or nothing, and nothing is compared
// as an empty message.
TEST_P(ValidationTest, FirstFailingRuleIsReported) {
    const EntriesCase& entries = GetParam();
    // The pair cases below fix the order of the rules: name too short, name starting with a
    // figure, password too short, invalid e-mail, no type, illegal characters.
    const std::optional<BrokenRule> broken =
        ValidateAccountEntries(entries.accountName, entries.password, entries.email, entries.type);
    EXPECT_EQ(broken ? broken->message : "", entries.expected);
}

// Invalid entries end with their message before any request; valid ones reach the
// service (which fails here, as nothing is scripted).
TEST_P(ValidationTest, CreateAccountStopsBeforeTheServiceOnInvalidEntries) {
    const EntriesCase& entries = GetParam();
    window.accountName = entries.accountName;
    window.password = entries.password;
    window.email = entries.email;
    window.typeSelection = entries.type;
    // Copied before the run to prove that a failed run records nothing.
    const WizardSettings before = settings;

    EXPECT_FALSE(creator.CreateAccount());

    const bool valid = entries.expected.empty();
    EXPECT_EQ(window.messages, std::vector<std::string>{valid ? Messages::ServiceUnreachable : entries.expected});
    // Invalid entries send no request. Valid ones send exactly one, because the failure of the
    // first request ends the conversation.
    EXPECT_EQ(http.requests.size(), valid ? 1u : 0u);
    EXPECT_EQ(settings, before);
}

// Alias that keeps the table rows short.
const std::string Illegal = Messages::IllegalCharacters;

INSTANTIATE_TEST_SUITE_P(
    Rules, ValidationTest,
    ::testing::Values(
        EntriesCase{"AllValid", "Abc_9", "Secret42", "jo@example.com", 2, ""},
        EntriesCase{"NameOfThreeCharacters", "abc", "Secret42", "jo@example.com", 0, Messages::NameTooShort},
        EntriesCase{"EmptyName", "", "Secret42", "jo@example.com", 0, Messages::NameTooShort},
        EntriesCase{"NameOfFourCharacters", "abcd", "Secret42", "jo@example.com", 0, ""},
        EntriesCase{"NameStartingWithFigure", "1abc", "Secret42", "jo@example.com", 0, Messages::NameStartsWithFigure},
        EntriesCase{"NameStartingWithNine", "9abc", "Secret42", "jo@example.com", 0, Messages::NameStartsWithFigure},
        EntriesCase{"FigureLaterInName", "a1bc", "Secret42", "jo@example.com", 0, ""},
        EntriesCase{"PasswordOfThreeCharacters", "abcd", "abc", "jo@example.com", 0, Messages::PasswordTooShort},
        EntriesCase{"EmailOfFiveWithAt", "abcd", "Secret42", "a@b.c", 0, Messages::InvalidEmail},
        EntriesCase{"EmailOfSixWithAt", "abcd", "Secret42", "a@b.cd", 0, ""},
        EntriesCase{"LongEmailWithoutAt", "abcd", "Secret42", "jo.example.com", 0, Messages::InvalidEmail},
        EntriesCase{"NoTypeSelected", "abcd", "Secret42", "jo@example.com", -1, Messages::NoAccountType},
        EntriesCase{"HyphenInPassword", "abcd", "Sec-ret", "jo@example.com", 0, Illegal},
        EntriesCase{"BlankInName", "ab cd", "Secret42", "jo@example.com", 0, Illegal},
        EntriesCase{"AmpersandInName", "ab&cd", "Secret42", "jo@example.com", 0, Illegal},
        EntriesCase{"EightBitLetterInPassword", "abcd", "Secr\xE9t", "jo@example.com", 0, Illegal},
        EntriesCase{"UnderscoresOnly", "____", "____", "jo@example.com", 4, ""},
        // UTF-8 entries, as the window hands them over: the rules count characters.
        EntriesCase{"NameOfThreeCharactersOneAccented", "äbc", "Secret42", "jo@example.com", 0, Messages::NameTooShort},
        EntriesCase{"NameOfThreeCharactersOutsideTheBasicPlane", "ab😀", "Secret42", "jo@example.com", 0,
                    Messages::NameTooShort},
        EntriesCase{"NameOfFourAccentedCharacters", "äöüß", "Secret42", "jo@example.com", 0, Illegal},
        EntriesCase{"NameStartingWithAFullwidthDigit", "１abc", "Secret42", "jo@example.com", 0, Illegal},
        EntriesCase{"PasswordOfThreeCharactersOneAccented", "abcd", "päs", "jo@example.com", 0,
                    Messages::PasswordTooShort},
        EntriesCase{"PasswordWithAnAccentedLetter", "abcd", "pässwort", "jo@example.com", 0, Illegal},
        EntriesCase{"EmailOfFiveCharactersOneAccented", "abcd", "Secret42", "é@b.c", 0, Messages::InvalidEmail},
        EntriesCase{"EmailOfFiveCharactersOutsideTheBasicPlane", "abcd", "Secret42", "😀@b.c", 0,
                    Messages::InvalidEmail},
        EntriesCase{"EmailOfSixCharactersOneAccented", "abcd", "Secret42", "é@b.cd", 0, ""},
        EntriesCase{"BytesThatAreNotUtf8CountOneEach", "\xFF\xFE\xFD", "Secret42", "jo@example.com", 0,
                    Messages::NameTooShort},
        // A control character makes no address (a pasted line break would split the
        // settings file), however long the text and wherever the "@" is.
        EntriesCase{"EmailWithAPastedLineBreakAtTheEnd", "abcd", "Secret42", "jo@example.com\n", 0,
                    Messages::InvalidEmail},
        EntriesCase{"EmailWithALineBreakInside", "abcd", "Secret42", "jo@exa\r\nmple.com", 0, Messages::InvalidEmail},
        EntriesCase{"EmailWithATab", "abcd", "Secret42", "jo@example.com\t", 0, Messages::InvalidEmail},
        EntriesCase{"EmailWithANul", "abcd", "Secret42", std::string("jo@exa\0mple.com", 15), 0,
                    Messages::InvalidEmail},
        EntriesCase{"EmailWithDelete", "abcd", "Secret42", "jo@example.com\x7F", 0, Messages::InvalidEmail},
        EntriesCase{"EmailWithANextLineControl", "abcd", "Secret42", "jo@example.com\xC2\x85", 0,
                    Messages::InvalidEmail},
        EntriesCase{"EmailWithALineSeparatorIsNoControl", "abcd", "Secret42", "jo@example.com\xE2\x80\xA8", 0, ""},
        EntriesCase{"ControlCharacterBeatsMissingType", "abcd", "Secret42", "jo@example.com\n", -1,
                    Messages::InvalidEmail},
        // Which rule wins when two fail.
        EntriesCase{"ShortNameBeatsLeadingFigure", "1ab", "Secret42", "jo@example.com", 0, Messages::NameTooShort},
        EntriesCase{"ShortNameBeatsIllegalCharacter", "a-b", "Secret42", "jo@example.com", 0, Messages::NameTooShort},
        EntriesCase{"LeadingFigureBeatsShortPassword", "1abc", "abc", "jo@example.com", 0,
                    Messages::NameStartsWithFigure},
        EntriesCase{"ShortPasswordBeatsBadEmail", "abcd", "abc", "nothing", 0, Messages::PasswordTooShort},
        EntriesCase{"BadEmailBeatsMissingType", "abcd", "Secret42", "a@b", -1, Messages::InvalidEmail},
        EntriesCase{"MissingTypeBeatsIllegalCharacter", "ab-cd", "Secret42", "jo@example.com", -1,
                    Messages::NoAccountType},
        EntriesCase{"ShortPasswordBeatsIllegalCharacter", "abcd", "a-b", "jo@example.com", 0,
                    Messages::PasswordTooShort}),
    [](const ::testing::TestParamInfo<EntriesCase>& info) { return info.param.name; });

// The focus goes to the entry the user must correct, whichever entry was used last.
struct FocusCase {
    std::string name;
    std::string accountName;
    std::string password;
    std::string email;
    int type;
    // The entry that must hold the focus after the box is closed.
    AccountEntry entry;
};

void PrintTo(const FocusCase& value, std::ostream* out) {
    *out << value.name;
}

class ValidationFocusTest : public AccountCreatorTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(ValidationFocusTest, FocusGoesToTheEntryToCorrectAfterTheBox) {
    const FocusCase& entries = GetParam();
    window.accountName = entries.accountName;
    window.password = entries.password;
    window.email = entries.email;
    window.typeSelection = entries.type;
    window.BuildPage(3);

    EXPECT_FALSE(creator.CreateAccount());

    // Whichever rule breaks, the focus lands on its own entry; IllegalInBoth picks the name, which
    // is checked before the password.
    EXPECT_EQ(window.focusedEntry, entries.entry);
    ASSERT_GE(window.calls.size(), 2u);
    // The last recorded call is the focus move, so the box must be the call just before it.
    EXPECT_TRUE(window.calls[window.calls.size() - 2].starts_with("message ")) << "the focus moves after the box";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ValidationFocusTest,
    ::testing::Values(FocusCase{"ShortName", "abc", "Secret42", "jo@example.com", 0, AccountEntry::Name},
                      FocusCase{"NameStartingWithFigure", "1abc", "Secret42", "jo@example.com", 0, AccountEntry::Name},
                      FocusCase{"ShortPassword", "abcd", "abc", "jo@example.com", 0, AccountEntry::Password},
                      FocusCase{"InvalidEmail", "abcd", "Secret42", "a@b.c", 0, AccountEntry::Email},
                      FocusCase{"NoType", "abcd", "Secret42", "jo@example.com", -1, AccountEntry::Type},
                      FocusCase{"IllegalInName", "ab-cd", "Secret42", "jo@example.com", 0, AccountEntry::Name},
                      FocusCase{"IllegalInPassword", "abcd", "Sec-ret", "jo@example.com", 0, AccountEntry::Password},
                      FocusCase{"IllegalInBoth", "ab-cd", "Sec-ret", "jo@example.com", 0, AccountEntry::Name}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

// --- The conversation, with a scripted service ---

struct ConversationCase {
    std::string name;
    // A FetchResult here is built from a page text, a bare FetchFailure, or a FetchError that
    // carries detail such as the proxy's address.
    FetchResult opened;  // answer to request 1
    FetchResult closed;  // answer to request 2
    std::string message;
    // How many requests must go out; 1 means the second request is never made, so its scripted
    // answer goes unused.
    std::size_t requests;
    // Both the expected return of CreateAccount and whether the record must change.
    bool created;
};

void PrintTo(const ConversationCase& value, std::ostream* out) {
    *out << value.name;
}

class ConversationTest : public AccountCreatorTest, public ::testing::WithParamInterface<ConversationCase> {};

TEST_P(ConversationTest, ShowsTheOutcomeAndRecordsOnlyASuccess) {
    const ConversationCase& run = GetParam();
    // Answers are handed out in order, one per request.
    http.answers = {run.opened, run.closed};
    const WizardSettings before = settings;

    EXPECT_EQ(creator.CreateAccount(), run.created);

    EXPECT_EQ(window.messages, std::vector<std::string>{run.message});
    ASSERT_EQ(http.requests.size(), run.requests);
    for (const auto& request : http.requests) {
        // Every request, first or second, must carry the user agent "Ravelkit".
        EXPECT_EQ(request.userAgent, "Ravelkit");
    }
    if (run.created) {
        // Fields in aggregate order: name, password, created flag, type index, e-mail.
        EXPECT_EQ(settings, (WizardSettings{"Abc_9", "Secret42", true, 2, "jo@example.com"}));
    } else {
        EXPECT_EQ(settings, before);
    }
}

// Outcomes: a first answer without the exact lower-case marker, including an empty one, means the
// name is taken, after one request. A second answer that holds the marker, or a second request
// that fails or times out, gives the support message. An empty second answer still counts as
// created.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConversationTest,
    ::testing::Values(
        ConversationCase{"Created", OpenedPage, "<html>Welcome</html>", Messages::AccountCreated, 2, true},
        ConversationCase{"CreatedOnEmptySecondAnswer", OpenedPage, "", Messages::AccountCreated, 2, true},
        ConversationCase{"FirstRequestFindsNoService", FetchFailure::Unreachable, "unused",
                         Messages::ServiceUnreachable, 1, false},
        ConversationCase{"FirstAnswerRefused", FetchFailure::BadAnswer, "unused", Messages::ServiceUnreachable, 1,
                         false},
        ConversationCase{"FirstRequestTimesOut", FetchFailure::TimedOut, "unused", Messages::ServiceTimedOut, 1, false},
        ConversationCase{"FirstRequestCertificateRefused", FetchFailure::CertificateRefused, "unused",
                         Messages::CertificateRefused, 1, false},
        ConversationCase{"FirstRequestProxyRefused", FetchError{FetchFailure::ProxyRefused, "proxy.example:3128"},
                         "unused", ProxyRefusedMessage, 1, false},
        ConversationCase{"FirstAnswerWithoutMarker", "<html>taken</html>", "unused", Messages::AccountExists, 1, false},
        ConversationCase{"FirstAnswerEmpty", "", "unused", Messages::AccountExists, 1, false},
        ConversationCase{"MarkerIsCaseSensitive", "<!--MESSAGE-->", "unused", Messages::AccountExists, 1, false},
        ConversationCase{"SecondAnswerWithMarker", OpenedPage, "<!--message-->failed", SupportMessage, 2, false},
        ConversationCase{"SecondRequestFails", OpenedPage, FetchFailure::Unreachable, SupportMessage, 2, false},
        ConversationCase{"SecondRequestTimesOut", OpenedPage, FetchFailure::TimedOut, SupportMessage, 2, false}),
    [](const ::testing::TestParamInfo<ConversationCase>& info) { return info.param.name; });

// The two requests of a sign-up are one conversation, so that they can share a
// connection; it ends on every path, and entries that break a rule start none.
TEST_F(AccountCreatorTest, BothRequestsOfASignUpAreOneConversation) {
    // The fake records each request as "request " followed by details; those details are cut down
    // to "request" so that only the sequence of calls is compared.
    const std::vector<std::string> bothRequests = {"begin conversation", "request", "request", "end conversation"};
    const std::vector<std::string> firstRequestOnly = {"begin conversation", "request", "end conversation"};
    const struct {
        const char* name;
        std::deque<FetchResult> answers;
        std::string accountName;
        std::vector<std::string> calls;
    } runs[] = {
        {"created", {OpenedPage, ""}, "Abc_9", bothRequests},
        {"second answer with the marker", {OpenedPage, "<!--message-->"}, "Abc_9", bothRequests},
        {"first request timed out", {FetchFailure::TimedOut}, "Abc_9", firstRequestOnly},
        {"name taken", {"<html>taken</html>"}, "Abc_9", firstRequestOnly},
        {"name too short", {}, "abc", {}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        // A fresh fake for each run, so its calls start empty, while the window and the store are
        // shared by all runs.
        FakeHttpTransport service;
        service.answers = run.answers;
        window.accountName = run.accountName;
        AccountCreator signUp{window, service, store};
        // Only the calls are checked here, so the result is dropped on purpose.
        static_cast<void>(signUp.CreateAccount());
        std::vector<std::string> calls;
        for (const std::string& call : service.calls) {
            calls.push_back(call.starts_with("request ") ? "request" : call);
        }
        EXPECT_EQ(calls, run.calls);
    }
}

TEST_F(AccountCreatorTest, BuildsBothRequestsWithTheUiTokenOfTheFirstAnswer) {
    http.answers = {OpenedPage, ""};
    ASSERT_TRUE(creator.CreateAccount());
    ASSERT_EQ(http.requests.size(), 2u);
    // Request 1 sends the name, the password twice, the type's parameters and finally the e-mail
    // address, with the fixed flags first.
    EXPECT_EQ(http.requests[0].url, ScriptUrl + ExampleQueryBeforeEmail + "jo@example.com");
    // The backslash stays in the URL; the transport sends it as a forward slash.
    EXPECT_EQ(http.requests[1].url, ScriptUrl + SignupCloseQuery("u7Kx2", "c:\\etc"));
}

struct UiCase {
    std::string name;
    // First answer scripted for the run; sentUi is the token expected in request 2, already
    // percent-escaped.
    std::string opened;
    std::string sentUi;
};

void PrintTo(const UiCase& value, std::ostream* out) {
    *out << value.name;
}

class UiTokenTest : public AccountCreatorTest, public ::testing::WithParamInterface<UiCase> {};

TEST_P(UiTokenTest, SecondRequestCarriesTheHiddenField) {
    http.answers = {GetParam().opened, ""};
    ASSERT_TRUE(creator.CreateAccount());
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[1].url, ScriptUrl + SignupCloseQuery(GetParam().sentUi, "c:\\etc"));
}

// The field name and attribute are matched without regard to case, but the value keeps its case
// ("AbC9"). The first field wins. A missing or unclosed value sends an empty token. "&", blank,
// "#" and "%" become %26, %20, %23 and %25, so the token cannot add parameters.
INSTANTIATE_TEST_SUITE_P(
    Answers, UiTokenTest,
    ::testing::Values(UiCase{"Lowercase", OpenedPage, "u7Kx2"},
                      UiCase{"WrittenInCapitals", "<!--message--><INPUT NAME=\"UI\" VALUE=\"AbC9\">", "AbC9"},
                      UiCase{"FirstOfTwo", "<!--message-->name=\"ui\" value=\"one\">name=\"ui\" value=\"two\">", "one"},
                      UiCase{"FieldMissing", "<!--message--><form></form>", ""},
                      UiCase{"FieldNotClosed", "<!--message-->name=\"ui\" value=\"open", ""},
                      UiCase{"HostileValueStaysOneValue", "<!--message-->name=\"ui\" value=\"a&b c#d%\">",
                             "a%26b%20c%23d%25"}),
    [](const ::testing::TestParamInfo<UiCase>& info) { return info.param.name; });

// The account is recorded and on disk while the success box is open.
TEST_F(AccountCreatorTest, AccountIsRecordedAndWrittenBeforeTheSuccessBox) {
    http.answers = {OpenedPage, ""};
    std::optional<WizardSettings> recordedWhileOpen;
    std::optional<std::string> fileWhileOpen;
    // Runs while the success box is shown, taking a snapshot of the record and of the file at that
    // moment.
    window.onMessage = [&](const std::string& text) {
        EXPECT_EQ(text, Messages::AccountCreated);
        recordedWhileOpen = settings;
        // If the file is not there yet, fileWhileOpen stays empty and the comparison below fails.
        if (std::filesystem::exists(store.Path())) {
            fileWhileOpen = ReadWholeFile(store.Path());
        }
    };
    ASSERT_TRUE(creator.CreateAccount());
    EXPECT_EQ(recordedWhileOpen, (WizardSettings{"Abc_9", "Secret42", true, 2, "jo@example.com"}));
    // The file holds five lines, each ended by CR LF; the created flag is written as 1.
    EXPECT_EQ(fileWhileOpen, "Abc_9\r\nSecret42\r\n1\r\n2\r\njo@example.com\r\n");
    EXPECT_TRUE(window.errors.empty());
}

// A write that fails takes nothing from the account: the success box comes first, then
// the error box, and the record stays in memory for a later save.
TEST_F(AccountCreatorTest, FailingWriteIsShownAfterTheSuccessBoxAndKeepsTheRecord) {
    http.answers = {OpenedPage, ""};
    // A directory standing at the file's path makes the write fail.
    std::filesystem::create_directory(store.Path());  // the file cannot be created
    ASSERT_TRUE(creator.CreateAccount());
    const std::vector<std::string> boxes = {std::string("message ") + Messages::AccountCreated,
                                            "error Cannot create file " + store.Path().string()};
    std::vector<std::string> shown;
    // Keeps only the message and error boxes, in the order they were shown.
    std::copy_if(window.calls.begin(), window.calls.end(), std::back_inserter(shown), [](const std::string& call) {
        return call.rfind("message ", 0) == 0 || call.rfind("error ", 0) == 0;
    });
    EXPECT_EQ(shown, boxes);
    EXPECT_EQ(settings, (WizardSettings{"Abc_9", "Secret42", true, 2, "jo@example.com"}));
    // The record is marked as held only in memory until a save succeeds.
    EXPECT_TRUE(store.OnlyInMemory());

    // Once the directory is gone, Save returns no error, clears the in-memory mark and writes the
    // same five lines.
    std::filesystem::remove(store.Path());
    EXPECT_EQ(store.Save(), std::nullopt);
    EXPECT_FALSE(store.OnlyInMemory());
    EXPECT_EQ(ReadWholeFile(store.Path()), "Abc_9\r\nSecret42\r\n1\r\n2\r\njo@example.com\r\n");
}

// Nothing is written for an account the service did not create.
TEST_F(AccountCreatorTest, FailedCreationWritesNothing) {
    // The marker in the second answer means the service refused the account.
    http.answers = {OpenedPage, "<!--message-->"};
    ASSERT_FALSE(creator.CreateAccount());
    EXPECT_FALSE(std::filesystem::exists(store.Path()));
}

TEST_F(AccountCreatorTest, RecordsTheSelectedPositionAsTheTypeIndex) {
    // Position 4 is recorded as type index 4 and sent as business_xl.
    window.typeSelection = 4;
    http.answers = {OpenedPage, ""};
    ASSERT_TRUE(creator.CreateAccount());
    EXPECT_EQ(settings.AccountTypeIndex, 4);
    EXPECT_NE(http.requests[0].url.find("account_type=business_xl&"), std::string::npos);
}

// The entries can change while the requests run (an input method, assistive technology):
// what is recorded and written is what was checked and sent.
TEST_F(AccountCreatorTest, RecordsTheEntriesThatWereSentNotTheFieldsAfterwards) {
    http.answers = {OpenedPage, ""};
    // Runs during each fetch and rewrites every field. If the creator read the fields again, the
    // second request or the record would change, and the e-mail with a line break would break a
    // rule.
    http.onFetch = [this] {
        window.accountName = "Other_2";
        window.password = "Changed7";
        window.email = "changed@example.com\nbroken";
        window.typeSelection = 4;
    };
    ASSERT_TRUE(creator.CreateAccount());
    EXPECT_EQ(http.requests.at(1).url, ScriptUrl + SignupCloseQuery("u7Kx2", "c:\\etc"));
    EXPECT_EQ(settings, (WizardSettings{"Abc_9", "Secret42", true, 2, "jo@example.com"}));
    EXPECT_EQ(ReadWholeFile(store.Path()), "Abc_9\r\nSecret42\r\n1\r\n2\r\njo@example.com\r\n");
}

// The transport gets ready on the calling (GUI) thread before the window runs each request
// on a thread of its own: a library's global set-up must not run on that thread.
// A file whose fourth line could not be read keeps its lines on save, until a new
// account makes the record whole again.
class DamagedFileTest : public AccountCreatorTest {
protected:
    DamagedFileTest() {
        // The fourth line is not a number, so loading throws and the store keeps the unread lines.
        WriteWholeFile(store.Path(), "old\r\nsecret\r\n1\r\nbroken\r\nold@example.com\r\n");
        EXPECT_THROW(store.Load(), SettingsFileError);
    }
};

TEST_F(DamagedFileTest, NewAccountReplacesTheWholeRecord) {
    http.answers = {OpenedPage, ""};
    ASSERT_TRUE(creator.CreateAccount());
    // Save returns nullopt on success; the new account's five lines replace the damaged text
    // entirely.
    EXPECT_EQ(store.Save(), std::nullopt);
    EXPECT_EQ(ReadWholeFile(store.Path()), "Abc_9\r\nSecret42\r\n1\r\n2\r\njo@example.com\r\n");
}

TEST_F(DamagedFileTest, FailedCreationKeepsTheUnreadLines) {
    http.answers = {OpenedPage, "<!--message-->"};
    ASSERT_FALSE(creator.CreateAccount());
    // With no new account, saving writes the original lines back unchanged, including the broken
    // fourth line.
    EXPECT_EQ(store.Save(), std::nullopt);
    EXPECT_EQ(ReadWholeFile(store.Path()), "old\r\nsecret\r\n1\r\nbroken\r\nold@example.com\r\n");
}

TEST(AccountRequestTest, TypeOutsideTheTableSendsEmptyParameters) {
    // AccountTypeAt(-1) lies outside the type table, so the four parameters that depend on the
    // type are sent with empty values rather than dropped.
    const std::string url = NewAccountRequest("http://h", "abcd", "pass", "a@b.cd", AccountTypeAt(-1));
    EXPECT_NE(url.find("&account_ftp_enabled=&account_max_msg_size=&account_max_nr_of_windows=&account_type=&"),
              std::string::npos);
}

// --- On the wire: the real transport against a loopback service ---

// Sends what is meant for the built-in service host to a loopback server instead.
class ServiceOnLoopback final : public HttpTransport {
public:
    // Holds a reference to the inner transport, which must outlive this wrapper.
    ServiceOnLoopback(HttpTransport& inner, std::string baseUrl) : m_inner(inner), m_baseUrl(std::move(baseUrl)) {}

    FetchResult FetchPage(const std::string& url, const std::string& userAgent) override {
        const std::string host = Endpoints::ServiceWebHost;
        // Only URLs that start with the service host are forwarded; anything else fails the test
        // and is answered as unreachable.
        if (url.rfind(host, 0) != 0) {
            ADD_FAILURE() << "request outside the service: " << url;
            return FetchFailure::Unreachable;
        }
        // Keeps the path and query: the service host followed by "/bin/adminaccounts.exe?cmd=..."
        // becomes the base URL followed by the same path and query.
        return m_inner.FetchPage(m_baseUrl + url.substr(host.size()), userAgent);
    }
    // Conversation calls are passed through so that the real transport can share one connection
    // between both requests.
    void BeginConversation() override { m_inner.BeginConversation(); }
    void EndConversation() override { m_inner.EndConversation(); }

private:
    HttpTransport& m_inner;
    std::string m_baseUrl;
};

// Short limits, 2 s to connect and 3 s for a whole request, so that a refused or stuck loopback
// connection fails the test quickly.
CurlTransport::Limits WireLimits() {
    CurlTransport::Limits limits;
    limits.connect = 2s;
    limits.whole = 3s;
    return limits;
}

class AccountCreatorWireTest : public AccountCreatorTest {
protected:
    // The exact request head expected on the wire, byte for byte, down to the blank line that ends
    // it; Host carries the server's port.
    std::string Head(const std::string& query) const {
        return "GET /bin/adminaccounts.exe?" + query + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
               "\r\nAccept: text/html, */*\r\nUser-Agent: Ravelkit\r\nContent-Type: text/html\r\n\r\n";
    }

    // Declared before service, which reads the server's base URL when it is built, and before
    // curl, which the service forwards to.
    LoopbackHttpServer server;
    CurlTransport curl{WireLimits()};
    ServiceOnLoopback service{curl, server.baseUrl()};
    AccountCreator wired{window, service, store};
};

TEST_F(AccountCreatorWireTest, BothRequestsArriveByteForByte) {
    server.enqueue(LoopbackHttpServer::Answer::Ok(OpenedPage));
    server.enqueue(LoopbackHttpServer::Answer::Ok("<html>done</html>"));

    ASSERT_TRUE(wired.CreateAccount());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], Head(ExampleQueryBeforeEmail + "jo@example.com"));
    // On the wire the window location arrives as "c:/etc".
    EXPECT_EQ(requests[1], Head(SignupCloseQuery("u7Kx2", "c:/etc")));
    EXPECT_EQ(window.messages, std::vector<std::string>{Messages::AccountCreated});
}

TEST_F(AccountCreatorWireTest, MissingUiFieldSendsAnEmptyValue) {
    // The first answer holds the marker but no ui field.
    server.enqueue(LoopbackHttpServer::Answer::Ok("<!--message-->"));
    ASSERT_TRUE(wired.CreateAccount());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], Head(SignupCloseQuery("", "c:/etc")));
    // The empty token is still sent as a parameter, not left out.
    EXPECT_NE(requests[1].find("&ui=&"), std::string::npos);
}

TEST_F(AccountCreatorWireTest, UnreachableServiceIsReportedAsSuch) {
    // The closed port refuses the connection, which the creator reports as an unreachable service.
    ServiceOnLoopback nowhere{curl, "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort())};
    AccountCreator unreachable{window, nowhere, store};
    EXPECT_FALSE(unreachable.CreateAccount());
    EXPECT_EQ(window.messages, std::vector<std::string>{Messages::ServiceUnreachable});
}

TEST_F(AccountCreatorWireTest, ServerErrorOnTheSecondRequestRecordsNothing) {
    server.enqueue(LoopbackHttpServer::Answer::Ok(OpenedPage));
    // An HTTP 500 on the second request counts as a failed creation, so the support box is shown
    // and the created flag stays false.
    server.enqueue(LoopbackHttpServer::Answer::Status(500, "<html>oops</html>"));
    EXPECT_FALSE(wired.CreateAccount());
    EXPECT_EQ(window.messages, std::vector<std::string>{SupportMessage});
    EXPECT_FALSE(settings.AccountCreated);
}

struct EmailCase {
    std::string name;
    std::string typed;
    std::string sent;
};

void PrintTo(const EmailCase& value, std::ostream* out) {
    *out << value.name;
}

class HostileEmailTest : public AccountCreatorWireTest, public ::testing::WithParamInterface<EmailCase> {};

// Whatever is typed arrives as the one last value of the query, nothing cut off or added.
TEST_P(HostileEmailTest, ArrivesWholeAsOneValue) {
    window.email = GetParam().typed;
    server.enqueue(LoopbackHttpServer::Answer::Ok("<html>taken</html>"));
    // The first answer has no marker, so the run stops after one request, and the e-mail is the
    // last value of that request's query.
    EXPECT_FALSE(wired.CreateAccount());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], Head(ExampleQueryBeforeEmail + GetParam().sent));
}

// Letters, digits, ".", "-", "_", "~" and "@" pass unchanged. "&", "#", blank, "\\", "%", "+", "?"
// and "=" are escaped in upper-case hex. Every byte above 127, whether part of UTF-8 or not, is
// escaped on its own.
INSTANTIATE_TEST_SUITE_P(
    Emails, HostileEmailTest,
    ::testing::Values(EmailCase{"Plain", "first.last-x_y~z@example.com", "first.last-x_y~z@example.com"},
                      EmailCase{"AmpersandHashAndBlank", "a&b#c d@example.com", "a%26b%23c%20d@example.com"},
                      EmailCase{"Backslash", "back\\slash@example.com", "back%5Cslash@example.com"},
                      EmailCase{"Percent", "100%@example.com", "100%25@example.com"},
                      EmailCase{"Plus", "a+b@example.com", "a%2Bb@example.com"},
                      EmailCase{"QueryCharacters", "x@example.com?cmd=drop&y=1", "x@example.com%3Fcmd%3Ddrop%26y%3D1"},
                      EmailCase{"Utf8Letters", "j\xC3\xB6s\xC3\xA9@example.com", "j%C3%B6s%C3%A9@example.com"},
                      EmailCase{"EightBitLetter", "ren\xE9@example.com", "ren%E9@example.com"}),
    [](const ::testing::TestParamInfo<EmailCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ravelkit
