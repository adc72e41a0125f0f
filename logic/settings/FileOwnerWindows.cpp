// Windows: the owner in the file's security descriptor, against the process's user.
#include "FileOwnerWindows.h"

#include <memory>

#include "FileOwner.h"
#include "OwnerOnlySecurityWindows.h"

// windows.h first (in the header above), then what builds on it.
#include <aclapi.h>
#include <sddl.h>

namespace ravelkit {

namespace {

struct LocalRelease {
    void operator()(void* memory) const { LocalFree(memory); }
};

}  // namespace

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
    const std::unique_ptr<void, LocalRelease> release(user);
    return EqualSid(owner, user) != FALSE;
}

bool OwnedByCurrentUser(const std::filesystem::path& file) {
    const std::wstring user = CurrentUserSid();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (user.empty() || GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, nullptr,
                                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    const std::unique_ptr<void, LocalRelease> release(descriptor);
    return IsOwnedBy(descriptor, user);
}

}  // namespace ravelkit
