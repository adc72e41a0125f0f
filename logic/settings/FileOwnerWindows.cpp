// Windows: the owner in the file's security descriptor, against the process's user.
#include "FileOwnerWindows.h"

#include <memory>

#include "FileOwner.h"
#include "OwnerOnlySecurityWindows.h"

// windows.h first (in the header above), then what builds on it.
#include <sddl.h>

namespace ravelkit {

bool IsOwnedBy(PSECURITY_DESCRIPTOR descriptor, const std::wstring& userSid) {
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (descriptor == nullptr || userSid.empty() || !GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) ||
        owner == nullptr) {
        return false;
    }
    PSID user = nullptr;
    if (!ConvertStringSidToSidW(userSid.c_str(), &user)) {
        return false;
    }
    const LocalMemory release(user);
    return EqualSid(owner, user) != FALSE;
}

bool OwnedByCurrentUser(const std::filesystem::path& file) {
    return IsOwnedBy(ReadSecurity(file, OWNER_SECURITY_INFORMATION).get(), CurrentUserSid());
}

}  // namespace ravelkit
