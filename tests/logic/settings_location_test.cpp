#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "FileContents.h"
#include "OrdinaryUser.h"
#include "TemporaryFolder.h"

namespace ravelkit {
namespace {

namespace fs = std::filesystem;
using ravelkit::testing::FolderEntries;
using ravelkit::testing::OrdinaryUser;
using ravelkit::testing::TemporaryFolder;

unsigned Mode(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A program folder and a home folder with its per-user configuration folder (not yet
// made), under a fresh folder that everyone may enter. The rule runs as an ordinary user,
// since root may write every folder.
class SettingsLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto user = OrdinaryUser::Find();
        if (!user) {
            GTEST_SKIP() << "running as root, and there is no user \"nobody\" to act as";
        }
        m_user = *user;
        m_folder.emplace("ravelkit-location");
        m_root = m_folder->Path();
        fs::permissions(m_root, fs::perms(0755));
        m_program = m_root / "program";
        fs::create_directory(m_program);
        m_user.Own(m_program);
        const fs::path home = m_root / "home";
        fs::create_directory(home);
        m_user.Own(home);
        m_perUser = home / ".config" / "Ravelkit";
    }

    void TearDown() override {
        if (!m_root.empty()) {
            fs::permissions(m_program, fs::perms::owner_all);
        }
    }

    void PutFileBesideTheProgram() const { ravelkit::testing::WriteWholeFile(m_program / "ravelkit.ini", "jo\r\n"); }
    void ForbidWritingTheProgramFolder() const { fs::permissions(m_program, fs::perms(0555)); }

    // The folder the rule picks, as the ordinary user: "program", "per-user" or the path.
    std::string Locate(bool installed, bool perUserKnown = true) const {
        const SettingsFolders folders{m_program, perUserKnown ? m_perUser : fs::path()};
        return m_user.Run([&] {
            const fs::path folder = LocateSettingsFolder(folders, installed);
            return folder == m_program   ? std::string("program")
                   : folder == m_perUser ? std::string("per-user")
                                         : folder.string();
        });
    }

    OrdinaryUser m_user;
    std::optional<TemporaryFolder> m_folder;
    fs::path m_root;
    fs::path m_program;
    fs::path m_perUser;
};

struct LocationCase {
    std::string name;
    bool installed;
    bool fileBesideTheProgram;
    bool programFolderWritable;
    std::string expected;
};

void PrintTo(const LocationCase& location, std::ostream* out) {
    *out << location.name;
}

class SettingsLocationRuleTest : public SettingsLocationTest, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(SettingsLocationRuleTest, PicksTheFolder) {
    const LocationCase& c = GetParam();
    if (c.fileBesideTheProgram) {
        PutFileBesideTheProgram();
    }
    if (!c.programFolderWritable) {
        ForbidWritingTheProgramFolder();
    }

    EXPECT_EQ(Locate(c.installed), c.expected);

    // The probe leaves nothing behind; only a folder that is used is made.
    const std::set<std::string> expectedBeside =
        c.fileBesideTheProgram ? std::set<std::string>{"ravelkit.ini"} : std::set<std::string>{};
    EXPECT_EQ(FolderEntries(m_program), expectedBeside);
    EXPECT_EQ(fs::exists(m_perUser), c.expected == "per-user");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsLocationRuleTest,
    ::testing::Values(LocationCase{"InstalledWithFileBesideIt", true, true, true, "program"},
                      LocationCase{"InstalledWithFileInAReadOnlyFolder", true, true, false, "program"},
                      LocationCase{"InstalledWithoutFile", true, false, true, "per-user"},
                      LocationCase{"InstalledWithoutFileInAReadOnlyFolder", true, false, false, "per-user"},
                      LocationCase{"PortableWithFileBesideIt", false, true, true, "program"},
                      LocationCase{"PortableWithFileInAReadOnlyFolder", false, true, false, "program"},
                      LocationCase{"PortableWithoutFile", false, false, true, "program"},
                      LocationCase{"PortableWithoutFileInAReadOnlyFolder", false, false, false, "per-user"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

// Made with the folders above it, and for its owner only: the file in it holds a password.
TEST_F(SettingsLocationTest, PerUserFolderIsMadeForItsOwnerOnly) {
    EXPECT_EQ(Locate(true), "per-user");
    EXPECT_EQ(Mode(m_perUser), 0700u);
}

// A folder the user already has keeps the mode the user gave it.
TEST_F(SettingsLocationTest, PerUserFolderThatExistsIsLeftAsItIs) {
    fs::create_directories(m_perUser);
    fs::permissions(m_perUser, fs::perms(0750));
    m_user.Own(m_perUser);
    EXPECT_EQ(Locate(true), "per-user");
    EXPECT_EQ(Mode(m_perUser), 0750u);
}

// Without a home folder there is no per-user folder: the program's folder is all there is,
// and a save there fails visibly where it cannot write.
TEST_F(SettingsLocationTest, WithoutPerUserFolderTheProgramFolderIsUsed) {
    ForbidWritingTheProgramFolder();
    EXPECT_EQ(Locate(true, false), "program");
    EXPECT_EQ(Locate(false, false), "program");
}

}  // namespace
}  // namespace ravelkit
