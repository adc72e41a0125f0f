// Windows: the settings file and the per-user folder are their owner's alone, by an access
// list given as they are made. Under Wine, an access list given at creation is what Wine
// reports back (it maps it onto the file's mode bits), while one set on an existing file
// is taken without effect, so these checks look at what is made, not at what is changed.
#include <windows.h>
// after windows.h, which they build on
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FileContents.h"
#include "TemporaryFolder.h"
#include "settings/NativePaths.h"
#include "settings/OwnerOnlyFile.h"
#include "settings/OwnerOnlySecurityWindows.h"
#include "settings/SettingsFile.h"

namespace ravelkit {
namespace {

namespace fs = std::filesystem;

std::string SidText(PSID sid) {
    LPSTR text = nullptr;
    if (!ConvertSidToStringSidA(sid, &text)) {
        return "<unreadable SID>";
    }
    std::string result(text);
    LocalFree(text);
    return result;
}

std::string CurrentUser() {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, user.data(), size, &size));
    CloseHandle(token);
    return SidText(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
}

// One entry of an access list, as the checks below read it.
struct Entry {
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
    std::string sid;
};

std::vector<Entry> Entries(PACL list) {
    std::vector<Entry> entries;
    for (DWORD i = 0; list != nullptr && i < list->AceCount; ++i) {
        void* ace = nullptr;
        EXPECT_TRUE(GetAce(list, i, &ace));
        const auto* header = static_cast<ACE_HEADER*>(ace);
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_DENIED_ACE_TYPE) {
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);  // the denied entry has the same layout
            entries.push_back({header->AceType, header->AceFlags, allowed->Mask, SidText(&allowed->SidStart)});
        } else {
            entries.push_back({header->AceType, header->AceFlags, 0, "<entry of another type>"});
        }
    }
    return entries;
}

// Everyone, Users and Authenticated Users: the groups through which others reach a file.
bool IsSomeoneElse(const std::string& sid) {
    return sid == "S-1-1-0" || sid == "S-1-5-32-545" || sid == "S-1-5-11";
}

// The access list of the file or folder at `path` as Windows reports it, and whether it
// is protected from inheritance.
struct Reported {
    std::vector<Entry> entries;
    bool isProtected = false;
};

Reported ReadBack(const fs::path& path) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                               nullptr, &list, nullptr, &descriptor);
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS)) << path.string();
    const LocalMemory release(descriptor);
    Reported reported;
    reported.entries = Entries(list);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (descriptor != nullptr && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        reported.isProtected = (control & SE_DACL_PROTECTED) != 0;
    }
    return reported;
}

// Nothing granted to anyone but the current user, who may read and write.
void ExpectOwnerAlone(const Reported& reported) {
    const std::string user = CurrentUser();
    bool userMayReadAndWrite = false;
    for (const Entry& entry : reported.entries) {
        if (entry.type != ACCESS_ALLOWED_ACE_TYPE) {
            continue;
        }
        EXPECT_FALSE(IsSomeoneElse(entry.sid)) << entry.sid << " is granted 0x" << std::hex << entry.mask;
        if (entry.sid == user && (entry.mask & (FILE_GENERIC_READ | FILE_GENERIC_WRITE)) != 0) {
            userMayReadAndWrite = true;
        }
    }
    EXPECT_TRUE(userMayReadAndWrite) << "the user " << user << " is not granted the file";
}

// ---- The descriptor the writer and the folder's maker build ----

struct DescriptorCase {
    const char* name;
    OwnerOnlySecurity::Object object;
    BYTE inheritance;
};

class OwnerOnlySecurityTest : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(OwnerOnlySecurityTest, GrantsTheUserAloneAndInheritsNothing) {
    std::optional<OwnerOnlySecurity> security = OwnerOnlySecurity::ForCurrentUser(GetParam().object);
    ASSERT_TRUE(security.has_value());
    PSECURITY_DESCRIPTOR descriptor = security->Descriptor();
    ASSERT_TRUE(IsValidSecurityDescriptor(descriptor));
    EXPECT_EQ(security->Attributes()->lpSecurityDescriptor, descriptor);
    EXPECT_FALSE(security->Attributes()->bInheritHandle);

    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PRESENT);
    EXPECT_TRUE(control & SE_DACL_PROTECTED) << "the folder's entries would be inherited";

    PSID owner = nullptr;
    BOOL ownerDefaulted = FALSE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(SidText(owner), CurrentUser());

    const std::vector<Entry> entries = Entries(security->AccessList());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(entries[0].sid, CurrentUser());
    EXPECT_EQ(entries[0].mask, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
    EXPECT_EQ(entries[0].flags, GetParam().inheritance);
}

INSTANTIATE_TEST_SUITE_P(Objects, OwnerOnlySecurityTest,
                         ::testing::Values(DescriptorCase{"File", OwnerOnlySecurity::Object::File, 0},
                                           DescriptorCase{"Folder", OwnerOnlySecurity::Object::Folder,
                                                          OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE}),
                         [](const ::testing::TestParamInfo<DescriptorCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- What is made with it ----

class OwnerOnlyFilesTest : public ::testing::Test {
protected:
    ravelkit::testing::TemporaryFolder m_folder{"ravelkit-owner-only"};
    fs::path m_directory = m_folder.Path();
};

// The settings file saved in a folder that gives others access (as a folder the user
// made, C:\Ravelkit, does): the file grants them nothing, and no temporary file is left.
TEST_F(OwnerOnlyFilesTest, SavedSettingsFileIsTheUsersAlone) {
    SettingsFile(m_directory).Save({"Abc_9", "secret", true, 2, "jo@example.com"});
    const fs::path file = m_directory / SettingsFile::FileName;
    const Reported reported = ReadBack(file);
    ExpectOwnerAlone(reported);
    EXPECT_EQ(ravelkit::testing::FolderEntries(m_directory), std::set<std::string>{SettingsFile::FileName});
    EXPECT_EQ(ravelkit::testing::ReadWholeFile(file), "Abc_9\r\nsecret\r\n1\r\n2\r\njo@example.com\r\n");
}

// A file from before, made with the folder's access list, is replaced by one of the
// user's alone (the rename keeps the new file's own list, not the old one's).
TEST_F(OwnerOnlyFilesTest, ReplacedFileTakesTheUsersAccessList) {
    const fs::path file = m_directory / "replaced.ini";
    ravelkit::testing::WriteWholeFile(file, "old\r\n");
    ASSERT_TRUE(ReplaceOwnerOnlyFile(file, "new\r\n"));
    ExpectOwnerAlone(ReadBack(file));
    EXPECT_EQ(ravelkit::testing::ReadWholeFile(file), "new\r\n");
}

TEST_F(OwnerOnlyFilesTest, MadeFolderIsTheUsersAlone) {
    const fs::path folder = m_directory / "AppData" / "Ravelkit";
    MakeOwnerOnlyFolder(folder);
    ASSERT_TRUE(fs::is_directory(folder));
    ExpectOwnerAlone(ReadBack(folder));
}

}  // namespace
}  // namespace ravelkit
