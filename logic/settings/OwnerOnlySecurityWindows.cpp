/*
 * Reads the current user's identifier from the process token, turns it into an owner-only
 * descriptor from SDDL text, and reads a file's existing descriptor; every descriptor here is
 * freed through LocalMemory.
 */
#include "OwnerOnlySecurityWindows.h"

// windows.h first (in the header), then what builds on it.
#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <vector>

namespace ravelkit {

std::wstring CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    // This first call only asks for the size that the TokenUser data needs, so its failure is
    // expected and ignored.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    // A size of zero means that the size query failed, so the second call is skipped.
    const bool read = size != 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    LPWSTR text = nullptr;
    if (!read || !ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid, &text)) {
        return {};
    }
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

LocalMemory ReadSecurity(const std::filesystem::path& path, SECURITY_INFORMATION what) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, what, nullptr, nullptr, nullptr, nullptr, &descriptor) !=
        ERROR_SUCCESS) {
        return nullptr;
    }
    return LocalMemory(descriptor);
}

OwnerOnlySecurity::OwnerOnlySecurity(PSECURITY_DESCRIPTOR descriptor) : m_descriptor(descriptor) {
    m_attributes.nLength = sizeof m_attributes;
    // The attributes point into the descriptor that m_descriptor owns, so they are valid only
    // while this object holds it.
    m_attributes.lpSecurityDescriptor = descriptor;
    m_attributes.bInheritHandle = FALSE;
}

std::optional<OwnerOnlySecurity> OwnerOnlySecurity::ForCurrentUser(Object object) {
    const std::wstring user = CurrentUserSid();
    if (user.empty()) {
        return std::nullopt;
    }
    // Owner: the user. Access list: protected (P), one entry allowing (A) full file access
    // (FA) to the user, inherited by files and folders made inside (OICI) for a folder.
    const std::wstring inheritance = object == Object::Folder ? L"OICI" : L"";
    // For user S-1-5-21-1 and a folder this gives O:S-1-5-21-1D:P(A;OICI;FA;;;S-1-5-21-1); for a
    // file the inheritance field is empty.
    const std::wstring text = L"O:" + user + L"D:P(A;" + inheritance + L";FA;;;" + user + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        return std::nullopt;
    }
    return OwnerOnlySecurity(descriptor);
}

PACL OwnerOnlySecurity::AccessList() const {
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    // The list points into m_descriptor and is not freed on its own.
    if (!GetSecurityDescriptorDacl(m_descriptor.get(), &present, &list, &defaulted) || !present) {
        return nullptr;
    }
    return list;
}

}  // namespace ravelkit
