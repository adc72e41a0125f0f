// Windows: whether the user owns a file, read from its security descriptor. The rule is
// checked on descriptors written out here in SDDL, and on files as Windows (here Wine)
// reports their owner back.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SddlDescriptorWindows.h"
#include "TemporaryFolder.h"
#include "settings/FileOwner.h"
#include "settings/FileOwnerWindows.h"
#include "settings/OwnerOnlySecurityWindows.h"

namespace ravelkit {
namespace {

namespace fs = std::filesystem;

using ravelkit::testing::FromSddl;
using Descriptor = ravelkit::testing::SecurityDescriptor;

struct OwnerCase {
    const char* name;
    std::wstring sddl;
    bool ownedByUser;
};

void PrintTo(const OwnerCase& value, std::ostream* out) {
    *out << value.name;
}

class FileOwnerRule : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(FileOwnerRule, IsOwnedBy) {
    const Descriptor descriptor = FromSddl(GetParam().sddl);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(IsOwnedBy(descriptor.get(), CurrentUserSid()), GetParam().ownedByUser);
}

INSTANTIATE_TEST_SUITE_P(, FileOwnerRule,
                         ::testing::Values(
                             // A file the user made: theirs, whatever the access list grants.
                             OwnerCase{"TheUser", L"O:{user}D:P(A;;FA;;;{user})", true},
                             OwnerCase{"TheUserWithOthersAllowed", L"O:{user}D:(A;;FA;;;{user})(A;;FA;;;AU)", true},
                             // Another user's file, even one granting the user full access.
                             OwnerCase{"AnotherUser", L"O:S-1-5-21-1-2-3-1001D:(A;;FA;;;{user})", false},
                             // Groups and the system's accounts: none of them is the user.
                             OwnerCase{"Administrators", L"O:BAD:(A;;FA;;;{user})", false},
                             OwnerCase{"System", L"O:SYD:(A;;FA;;;{user})", false},
                             OwnerCase{"AuthenticatedUsers", L"O:AUD:(A;;FA;;;{user})", false},
                             // A descriptor that names no owner says nothing for the user.
                             OwnerCase{"NoOwnerGiven", L"D:(A;;FA;;;{user})", false}),
                         [](const ::testing::TestParamInfo<OwnerCase>& info) { return std::string(info.param.name); });

TEST(FileOwnerRuleInputs, NoUserOrNoDescriptorIsNoOwner) {
    const Descriptor descriptor = FromSddl(L"O:{user}");
    ASSERT_NE(descriptor, nullptr);
    EXPECT_FALSE(IsOwnedBy(descriptor.get(), L""));
    EXPECT_FALSE(IsOwnedBy(nullptr, CurrentUserSid()));
}

// A file the user makes, as Windows (here Wine) reports its owner back: the user. One that
// is not there has no owner to read.
TEST(FileOwnerOnDisk, AFileTheUserMakesIsTheirs) {
    const ravelkit::testing::TemporaryFolder folder("ravelkit-file-owner");
    const fs::path file = folder.Path() / "ravelkit.ini";
    std::ofstream(file) << "[account]\n";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(OwnedByCurrentUser(file));
    EXPECT_FALSE(OwnedByCurrentUser(folder.Path() / "missing.ini"));
}

}  // namespace
}  // namespace ravelkit
