#pragma once

// Windows only: included by the Windows sources of logic/settings/ and their test.
#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ravelkit {

// Frees what Windows' security functions hand out from the local heap.
struct LocalRelease {
    void operator()(void* memory) const { LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalRelease>;

// The current user's security identifier in its text form (S-1-5-21-...), empty when the
// process's token cannot be read.
std::wstring CurrentUserSid();

// The parts `what` (owner, access list) of the security descriptor of a file or folder,
// as Windows reports them; null when they cannot be read.
LocalMemory ReadSecurity(const std::filesystem::path& path, SECURITY_INFORMATION what);

// A security descriptor for a file or folder that the current user alone may use: the
// user as its owner, and a protected access list (nothing inherited from the folder
// above) with one entry, full access for the user. No Everyone, no Users, no
// Authenticated Users, no Administrators. A folder's entry is passed on to what is made
// in it.
class OwnerOnlySecurity final {
public:
    enum class Object { File, Folder };

    // For the user of the process's token; empty when Windows cannot say who that is or
    // cannot build the descriptor.
    static std::optional<OwnerOnlySecurity> ForCurrentUser(Object object);

    PSECURITY_DESCRIPTOR Descriptor() const { return m_descriptor.get(); }
    // The access list alone, for a file that exists already (SetSecurityInfo).
    PACL AccessList() const;
    // For CreateFileW and CreateDirectoryW: the descriptor, with a handle that child
    // processes do not inherit.
    SECURITY_ATTRIBUTES* Attributes() { return &m_attributes; }

private:
    explicit OwnerOnlySecurity(PSECURITY_DESCRIPTOR descriptor);

    LocalMemory m_descriptor;
    SECURITY_ATTRIBUTES m_attributes{};
};

}  // namespace ravelkit
