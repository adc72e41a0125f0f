#include "Wizard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeHttpTransport.h"
#include "Messages.h"
#include "RecordingWindow.h"
#include "TemporaryFolder.h"

namespace ravelkit {
namespace {

using testing::FakeHttpTransport;
using testing::RecordingWindow;
using testing::TemporaryFolder;

const std::string OpenedPage =
    "<html><!--message--><form><input type=\"hidden\" name=\"ui\" value=\"u7Kx2\"></form></html>";

std::filesystem::path MadeFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder);
    return folder;
}

// A wizard with a settings folder of its own, loaded, and a fake service; for a table of
// ways the program ends.
template <typename Case>
class WizardEndingTest : public ::testing::TestWithParam<Case> {
protected:
    WizardEndingTest() { wizard.LoadWizardSettings(); }

    // The entries of a new account, typed in, and the service's answers that create it.
    void TypeNewAccount() {
        window.accountName = "Abc_9";
        window.password = "Secret42";
        window.email = "jo@example.com";
        window.typeSelection = 2;
        http.answers = {OpenedPage, ""};
    }

    const TemporaryFolder temporary{"ravelkit-wizard"};
    const std::filesystem::path folder = MadeFolder(temporary.Path() / "settings");
    RecordingWindow window;
    FakeHttpTransport http;
    Wizard wizard{window, http, folder};
};

// The save before the program ends (exit step, closed window, end of the desktop session),
// the one place where a failed save becomes the error box and the answer whether the
// program may end.
struct EndingCase {
    const char* name;
    bool folderExists;    // the settings file can be written
    bool accountThisRun;  // an account was created in this run
    bool boxAllowed;      // what the caller says when asked whether a box may show
    bool boxShown;        // the error box after the save
    bool mayEnd;          // the answer
    int timesAsked;       // how often the caller was asked
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

using SaveBeforeEndingTest = WizardEndingTest<EndingCase>;

TEST_P(SaveBeforeEndingTest, ShowsTheFailureWhereAllowedAndKeepsOnlyANewAccount) {
    const EndingCase& c = GetParam();
    if (c.accountThisRun) {
        TypeNewAccount();
        std::filesystem::remove(folder);  // the new account's own save fails too
        ASSERT_TRUE(wizard.CreateAccount());
        window.errors.clear();
    }
    if (c.folderExists) {
        std::filesystem::create_directories(folder);
    } else {
        std::filesystem::remove_all(folder);
    }

    int asked = 0;
    const bool mayEnd = wizard.SaveBeforeEnding([&] {
        ++asked;
        return c.boxAllowed;
    });

    EXPECT_EQ(mayEnd, c.mayEnd);
    EXPECT_EQ(asked, c.timesAsked);
    // The path as the platform writes it (backslashes on Windows).
    const std::string path = std::filesystem::path(folder / "ravelkit.ini").make_preferred().string();
    const std::vector<std::string> expectedErrors =
        c.boxShown ? std::vector<std::string>{"Cannot create file " + path} : std::vector<std::string>{};
    EXPECT_EQ(window.errors, expectedErrors);
    EXPECT_EQ(std::filesystem::exists(folder / "ravelkit.ini"), c.folderExists);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SaveBeforeEndingTest,
    ::testing::Values(EndingCase{"Saved", true, false, true, false, true, 0},
                      EndingCase{"NewAccountSaved", true, true, true, false, true, 0},
                      EndingCase{"FailedNothingToLose", false, false, true, true, true, 1},
                      EndingCase{"FailedNothingToLoseNoBoxAllowed", false, false, false, false, true, 1},
                      EndingCase{"FailedNewAccountKeepsTheProgram", false, true, true, true, false, 1},
                      EndingCase{"FailedNewAccountNoBoxAllowed", false, true, false, false, false, 1}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// What the session manager was told as the desktop session ended.
class RecordingSessionEnd final : public SessionEnd {
public:
    explicit RecordingSessionEnd(bool allows) : m_allows(allows) {}
    bool AllowsInteraction() override { return m_allows; }
    void Release() override { ++released; }
    void Cancel() override { ++cancelled; }

    int released = 0;
    int cancelled = 0;

private:
    bool m_allows;
};

// The end of the desktop session (a logout), which the program cannot refuse as it refuses
// a close: where the session manager lets it talk to the user, it cancels the end after the
// box whenever it may not end, and otherwise releases the session to its end; asked for
// nothing, it has nothing to release.
struct SessionEndCase {
    const char* name;
    bool folderExists;        // the settings file can be written
    bool accountThisRun;      // an account was created in this run (its own save failed)
    bool duringCreation;      // the session ends while the account is being created
    bool interactionAllowed;  // the session manager lets the program show a box
    const char* boxShown;     // "error", "refusal" or ""
    const char* told;         // what the session manager was told after the box: "cancel", "release" or ""
};

void PrintTo(const SessionEndCase& c, std::ostream* out) {
    *out << c.name;
}

using SessionEndTest = WizardEndingTest<SessionEndCase>;

TEST_P(SessionEndTest, CancelsTheEndAfterTheBoxWhereTheProgramMayNotEnd) {
    const SessionEndCase& c = GetParam();
    RecordingSessionEnd session(c.interactionAllowed);
    bool fileAtTheEnd = false;
    const auto endSession = [&] {
        wizard.SaveAtSessionEnd(session);
        fileAtTheEnd = std::filesystem::exists(folder / "ravelkit.ini");
    };
    if (c.accountThisRun || c.duringCreation) {
        TypeNewAccount();
        if (c.duringCreation) {
            // The session manager's request arrives while the second request, which makes
            // the account on the service, waits for its answer.
            http.onFetch = [&] {
                if (http.requests.size() == 2) {
                    endSession();
                }
            };
        } else {
            std::filesystem::remove(folder);  // the new account's own save fails
        }
        ASSERT_TRUE(wizard.CreateAccount());
        window.errors.clear();
        window.messages.erase(std::remove(window.messages.begin(), window.messages.end(), Messages::AccountCreated),
                              window.messages.end());
    }
    if (!c.duringCreation) {
        if (c.folderExists) {
            std::filesystem::create_directories(folder);
        } else {
            std::filesystem::remove_all(folder);
        }
        endSession();
    }

    const std::string shown = !window.errors.empty() ? "error" : !window.messages.empty() ? "refusal" : "";
    EXPECT_EQ(shown, c.boxShown);
    if (shown == "refusal") {
        EXPECT_EQ(window.messages, std::vector<std::string>{Messages::SessionEndWhileCreating});
    }
    EXPECT_EQ(session.cancelled, std::string(c.told) == "cancel" ? 1 : 0);
    EXPECT_EQ(session.released, std::string(c.told) == "release" ? 1 : 0);
    if (c.duringCreation) {
        // Nothing was written at the end: the file is the new account's, written once the
        // service had answered.
        EXPECT_FALSE(fileAtTheEnd);
        EXPECT_TRUE(std::filesystem::exists(folder / "ravelkit.ini"));
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, SessionEndTest,
                         ::testing::Values(
                             // Nothing to show: the session may end at once.
                             SessionEndCase{"Saved", true, false, false, true, "", ""},
                             SessionEndCase{"FailedNothingToLose", false, false, false, true, "error", "release"},
                             SessionEndCase{"FailedNothingToLoseNoInteraction", false, false, false, false, "", ""},
                             // The new account on no disk: the end is cancelled after the box.
                             SessionEndCase{"FailedNewAccount", false, true, false, true, "error", "cancel"},
                             SessionEndCase{"FailedNewAccountNoInteraction", false, true, false, false, "", ""},
                             // The service may hold the account before the program does.
                             SessionEndCase{"DuringCreation", true, false, true, true, "refusal", "cancel"},
                             SessionEndCase{"DuringCreationNoInteraction", true, false, true, false, "", ""}),
                         [](const ::testing::TestParamInfo<SessionEndCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ravelkit
