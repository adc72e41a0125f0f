// The accounts file: what a restarted service finds, and how the file is written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "AccountCreator.h"
#include "AccountStore.h"
#include "FileContents.h"
#include "RunningStandin.h"
#include "SignupQuery.h"
#include "TemporaryFolder.h"

namespace ravelkit::standin::testing {
namespace {

using ravelkit::testing::FolderEntries;
using ravelkit::testing::ReadWholeFile;
using ravelkit::testing::TemporaryFolder;
using ravelkit::testing::WriteWholeFile;

class PersistenceTest : public ::testing::Test {
protected:
    // Always inside the test's own folder, so every test starts with no accounts file.
    std::filesystem::path AccountsFile() const { return m_directory.Path() / "accounts.txt"; }

    // Runs both sign-up requests with type index 4, stored as business_xl, and fails unless the
    // second is accepted. The fixed e-mail holds an & to check escaping on the way to the file and
    // the page.
    static void SignUp(RunningStandin& standin, const std::string& name, const std::string& password) {
        const httplib::Result first =
            standin.Get(AccountScriptTarget(NewAccountQuery(name, password, "x&y@z.example", 4)));
        ASSERT_TRUE(first);
        const httplib::Result second =
            standin.Get(AccountScriptTarget(SignupCloseQuery(name, UiTokenIn(first->body), password)));
        ASSERT_TRUE(second);
        ASSERT_FALSE(HasMessageMarker(second->body));
    }

    TemporaryFolder m_directory{"skeinpost-standin"};
};

TEST_F(PersistenceTest, AccountsAndContentSurviveARestart) {
    {
        RunningStandin standin(AccountsFile());
        SignUp(standin, "Keep_1", "secret1");
        // The content holds a tab, a newline and a backslash, which would otherwise split a field
        // or a line of the tab-separated file.
        const httplib::Params form{{"account", "Keep_1"},
                                   {"window", "window1"},
                                   {"password", "secret1"},
                                   {"content", "line one\ttabbed\nline \\two"}};
        ASSERT_EQ(standin.Client().Post("/standin/publish", form)->status, 200);
    }
    RunningStandin restarted(AccountsFile());
    const httplib::Result login = restarted.Get(AccountScriptTarget(LoginQuery("Keep_1", "secret1")));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    EXPECT_NE(login->body.find("business_xl"), std::string::npos);
    EXPECT_NE(login->body.find("x&amp;y@z.example"), std::string::npos);
    // After the restart, the tab and the backslash come back as they were and the newline comes
    // back as <br>.
    EXPECT_NE(login->body.find("line one\ttabbed<br>line \\two"), std::string::npos);

    const httplib::Result again = restarted.Get(AccountScriptTarget(NewAccountQuery("Keep_1", "other11", "a@b.cd")));
    ASSERT_TRUE(again);
    // A new first request for the restored name gets no marker.
    EXPECT_FALSE(HasMessageMarker(again->body)) << "the name stays taken";
}

TEST_F(PersistenceTest, TheFileIsReplacedWholeAndReadableByItsOwnerOnly) {
    RunningStandin standin(AccountsFile());
    SignUp(standin, "Keep_1", "secret1");
    SignUp(standin, "Keep_2", "secret2");

    // Only the permission bits are compared: 0600 is read and write for the owner and nothing for
    // anyone else.
    struct stat status {};
    ASSERT_EQ(::stat(AccountsFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // After two writes, the folder must hold nothing but the accounts file.
    EXPECT_EQ(FolderEntries(m_directory.Path()).size(), 1u) << "no temporary file is left behind";
    const std::string text = ReadWholeFile(AccountsFile());
    // One line per account with seven tab-separated fields: name, password, e-mail, type, window,
    // window password and content. The content is empty because nothing was published.
    EXPECT_NE(text.find("Keep_1\tsecret1\tx&y@z.example\tbusiness_xl\twindow1\tsecret1\t\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Keep_2\t"), std::string::npos);
}

TEST_F(PersistenceTest, MalformedAndRepeatedLinesAreSkippedWithAWarning) {
    WriteWholeFile(AccountsFile(),
                   "# comment\n"
                   "Good_1\tpw11\tg@example.com\tbasic\twindow1\tpw11\thello\n"
                   "too\tfew\n"
                   "Bad_1\tpw\te@x.de\tbasic\twindow1\tpw\tbad escape \\q\n"
                   "Good_1\tother\tg@example.com\tbasic\n"
                   "\n");
    RunningStandin standin(AccountsFile());
    const std::vector<std::string> lines = standin.LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("accounts.txt:3: malformed"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("accounts.txt:4: malformed"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("accounts.txt:5: account name seen before"), std::string::npos) << lines[2];
    // The first line for a name wins: Good_1 logs in with pw11 and not with the later password,
    // and its content is served in window1.js.
    EXPECT_EQ(standin.Get(AccountScriptTarget(LoginQuery("Good_1", "pw11")))->status, 200);
    EXPECT_EQ(standin.Get(AccountScriptTarget(LoginQuery("Good_1", "other")))->status, 403);
    EXPECT_NE(standin.Get("/G/o/Good_1/window1/window1.js")->body.find("hello"), std::string::npos);
}

TEST_F(PersistenceTest, AnUnwritableFileRefusesTheSignupAndKeepsNothing) {
    // The parent folder does not exist, so writing the accounts file fails.
    const std::filesystem::path missingFolder = m_directory.Path() / "missing" / "accounts.txt";
    RunningStandin standin(missingFolder);
    const httplib::Result first = standin.Get(AccountScriptTarget(NewAccountQuery("Lost_1", "secret1", "a@b.cd")));
    ASSERT_TRUE(first);
    const httplib::Result second =
        standin.Get(AccountScriptTarget(SignupCloseQuery("Lost_1", UiTokenIn(first->body), "secret1")));
    ASSERT_TRUE(second);
    // The failed write gives 500 with the marker, and the log-in that follows fails, so the
    // account is not kept in memory either.
    EXPECT_EQ(second->status, 500);
    EXPECT_TRUE(HasMessageMarker(second->body));
    EXPECT_EQ(standin.Get(AccountScriptTarget(LoginQuery("Lost_1", "secret1")))->status, 403);
}

TEST_F(PersistenceTest, AnUnreadableFileStopsTheStart) {
    std::filesystem::create_directory(AccountsFile());  // a folder cannot be read as a file
    // Load is called directly, not through RunningStandin, so that its runtime_error can be caught
    // here.
    AccountStore store(AccountsFile());
    EXPECT_THROW(store.Load(), std::runtime_error);
}

}  // namespace
}  // namespace ravelkit::standin::testing
