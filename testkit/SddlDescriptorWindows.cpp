/*
 * Turns SDDL text into a Windows security descriptor that LocalFree releases, for tests of rules
 * read from descriptors.
 */
#include "SddlDescriptorWindows.h"

// after windows.h (in the header above), which it builds on
#include <sddl.h>

#include "settings/OwnerOnlySecurityWindows.h"

namespace ravelkit::testing {

SecurityDescriptor FromSddl(std::wstring text) {
    const std::wstring placeholder = L"{user}";
    // Searches again from the start after each replacement, so every {user} in the text is
    // replaced, however many there are.
    for (std::size_t at = text.find(placeholder); at != std::wstring::npos; at = text.find(placeholder)) {
        text.replace(at, placeholder.size(), CurrentUserSid());
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        return nullptr;
    }
    return SecurityDescriptor(descriptor);
}

}  // namespace ravelkit::testing
