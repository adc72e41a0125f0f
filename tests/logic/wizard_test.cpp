#include "Wizard.h"

#include <gtest/gtest.h>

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

class SaveBeforeEndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(SaveBeforeEndingTest, ShowsTheFailureWhereAllowedAndKeepsOnlyANewAccount) {
    const EndingCase& c = GetParam();
    const TemporaryFolder temporary("ravelkit-wizard");
    const std::filesystem::path folder = temporary.Path() / "settings";
    std::filesystem::create_directory(folder);
    RecordingWindow window;
    FakeHttpTransport http;
    Wizard wizard(window, http, folder);
    wizard.LoadWizardSettings();
    if (c.accountThisRun) {
        window.accountName = "Abc_9";
        window.password = "Secret42";
        window.email = "jo@example.com";
        window.typeSelection = 2;
        http.answers = {OpenedPage, ""};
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

}  // namespace
}  // namespace ravelkit
