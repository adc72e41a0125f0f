#pragma once

// Windows only: for the tests of rules read from security descriptors.
#include <windows.h>

#include <memory>
#include <string>

namespace ravelkit::testing {

struct LocalRelease {
    void operator()(void* memory) const { LocalFree(memory); }
};
using SecurityDescriptor = std::unique_ptr<void, LocalRelease>;

// The descriptor of an SDDL text in which {user} stands for the current user's SID; null
// when Windows cannot build it.
SecurityDescriptor FromSddl(std::wstring text);

}  // namespace ravelkit::testing
