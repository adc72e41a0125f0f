// Windows: the folder's access list as Windows reports it, read entry by entry.
#include "FolderAccessWindows.h"

#include <memory>

#include "FolderAccess.h"
#include "OwnerOnlySecurityWindows.h"

// windows.h first (in the header above), then what builds on it.
#include <sddl.h>

namespace ravelkit {

namespace {

// The rights through which what lies in a folder, or who may use it, can be changed.
constexpr ACCESS_MASK ChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                                     WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

// SYSTEM, Administrators, TrustedInstaller (the system's own accounts, which may do anything
// on the machine anyway) and CREATOR OWNER, whose entry passes to the one who makes a file.
bool IsTrusted(const std::wstring& sid, const std::wstring& userSid) {
    return sid == userSid || sid == L"S-1-5-18" || sid == L"S-1-5-32-544" ||
           sid == L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464" || sid == L"S-1-3-0";
}

std::wstring SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) {
        return {};
    }
    const LocalMemory release(text);
    return text;
}

}  // namespace

bool GrantsChangeToOthers(PSECURITY_DESCRIPTOR descriptor, const std::wstring& userSid) {
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    if (descriptor == nullptr || userSid.empty() ||
        !GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted)) {
        return true;
    }
    if (!present || list == nullptr) {
        return true;  // no access list: everyone may do anything
    }
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(list, i, &ace)) {
            return true;
        }
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        // Only grants are read: one to others counts even where a denial might narrow it,
        // which errs towards the per-user folder. The callback grant is laid out as the plain.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE) {
            continue;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        if ((allowed->Mask & ChangeRights) != 0 && !IsTrusted(SidText(&allowed->SidStart), userSid)) {
            return true;
        }
    }
    return false;
}

bool OthersMayChangeFolder(const std::filesystem::path& folder) {
    // An access list that cannot be read, or a user unknown, counts as changeable.
    return GrantsChangeToOthers(ReadSecurity(folder, DACL_SECURITY_INFORMATION).get(), CurrentUserSid());
}

}  // namespace ravelkit
