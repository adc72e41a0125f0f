// Windows: whether others may change the program's folder, read from its access list. The
// rule is checked on descriptors written out here in SDDL, among them the lists Windows
// gives a folder in the user's profile, one made directly under C:\ and Program Files, and
// on a folder the user makes, as Windows reports it back.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SddlDescriptorWindows.h"
#include "TemporaryFolder.h"
#include "settings/FolderAccess.h"
#include "settings/FolderAccessWindows.h"
#include "settings/OwnerOnlySecurityWindows.h"
#include "settings/SettingsLocation.h"

namespace ravelkit {
namespace {

namespace fs = std::filesystem;

using ravelkit::testing::FromSddl;
using Descriptor = ravelkit::testing::SecurityDescriptor;

const std::wstring TrustedInstaller = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

struct AccessCase {
    const char* name;
    std::wstring sddl;
    bool othersMayChange;
};

void PrintTo(const AccessCase& value, std::ostream* out) {
    *out << value.name;
}

class FolderAccessRule : public ::testing::TestWithParam<AccessCase> {};

TEST_P(FolderAccessRule, GrantsChangeToOthers) {
    const Descriptor descriptor = FromSddl(GetParam().sddl);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(GrantsChangeToOthers(descriptor.get(), CurrentUserSid()), GetParam().othersMayChange);
}

INSTANTIATE_TEST_SUITE_P(
    , FolderAccessRule,
    ::testing::Values(
        // A folder in the user's profile: SYSTEM, Administrators and the user.
        AccessCase{"ProfileFolder", L"D:(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;FA;;;{user})", false},
        // A folder made directly under C:\ inherits Modify for Authenticated Users.
        AccessCase{"UnderTheDriveRoot",
                   L"D:(A;ID;FA;;;BA)(A;OICIIOID;GA;;;BA)(A;ID;FA;;;SY)(A;OICIIOID;GA;;;SY)"
                   L"(A;OICIID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)",
                   true},
        // Program Files: others read and run; TrustedInstaller and the creator-owner entry.
        AccessCase{"ProgramFiles",
                   L"D:(A;;FA;;;" + TrustedInstaller + L")(A;CIIO;GA;;;" + TrustedInstaller +
                       L")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)"
                       L"(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)",
                   false},
        AccessCase{"EveryoneMayRead", L"D:(A;OICI;FA;;;{user})(A;OICI;FR;;;WD)", false},
        // Each right through which others change the folder, granted to Users alone.
        AccessCase{"AddFile", L"D:(A;;FA;;;{user})(A;;0x2;;;BU)", true},
        AccessCase{"AddFolderOrAppend", L"D:(A;;FA;;;{user})(A;;0x4;;;BU)", true},
        AccessCase{"DeleteChild", L"D:(A;;FA;;;{user})(A;;0x40;;;BU)", true},
        AccessCase{"Delete", L"D:(A;;FA;;;{user})(A;;SD;;;BU)", true},
        AccessCase{"ChangeTheAccessList", L"D:(A;;FA;;;{user})(A;;WD;;;BU)", true},
        AccessCase{"TakeOwnership", L"D:(A;;FA;;;{user})(A;;WO;;;BU)", true},
        AccessCase{"GenericWrite", L"D:(A;;FA;;;{user})(A;;GW;;;BU)", true},
        AccessCase{"GenericAll", L"D:(A;;FA;;;{user})(A;;GA;;;BU)", true},
        // Passed on to the files made in it (the program's libraries), not the folder itself.
        AccessCase{"InheritedByFilesOnly", L"D:(A;;FA;;;{user})(A;OIIO;FW;;;AU)", true},
        AccessCase{"AnotherUser", L"D:(A;;FA;;;{user})(A;OICI;FA;;;S-1-5-21-1-2-3-1001)", true},
        AccessCase{"CreatorOwner", L"D:(A;;FA;;;{user})(A;OICIIO;FA;;;CO)", false},
        AccessCase{"DenialOnly", L"D:(A;;FA;;;{user})(D;OICI;FA;;;WD)", false}, AccessCase{"NoOneAtAll", L"D:P", false},
        // A descriptor that carries no access list: nothing limits anyone.
        AccessCase{"NoAccessListGiven", L"O:{user}", true}),
    [](const ::testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

// A null access list, as a FAT drive reports: anyone may do anything.
TEST(NullAccessList, GrantsChangeToOthers) {
    SECURITY_DESCRIPTOR descriptor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE));
    EXPECT_TRUE(GrantsChangeToOthers(&descriptor, CurrentUserSid()));
}

// A folder the user makes, as Windows (here Wine) reports its list back, and where the
// portable program keeps its account beside a program in it: beside the program. Wine keeps
// a list given as a folder is made by mapping it onto the folder's mode bits, less the
// process's umask, so a folder others may write cannot be made from here; the end-to-end
// run under Wine makes one (tests/windows/wine_installer.sh).
TEST(ProgramFolderAccess, TheUsersOwnFolderKeepsTheAccountBesideTheProgram) {
    const ravelkit::testing::TemporaryFolder folder("ravelkit-folder-access");
    const fs::path program = folder.Path() / "Ravelkit";
    const Descriptor descriptor = FromSddl(L"D:P(A;OICI;FA;;;{user})(A;OICI;FR;;;WD)");
    ASSERT_NE(descriptor, nullptr);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
    ASSERT_TRUE(CreateDirectoryW(program.c_str(), &attributes)) << "error " << GetLastError();
    EXPECT_FALSE(OthersMayChangeFolder(program));
    EXPECT_EQ(LocateSettingsFolder({program, folder.Path() / "AppData" / "Ravelkit"}, false), program);
}

}  // namespace
}  // namespace ravelkit
