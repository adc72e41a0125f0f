#pragma once

// Windows only: included by FileOwnerWindows.cpp and its test.
#include <windows.h>

#include <string>

namespace ravelkit {

// The rule of OwnedByCurrentUser (FileOwner.h) on a file's security descriptor: its owner
// is the user whose security identifier is `userSid` in its text form (S-1-5-21-...).
bool IsOwnedBy(PSECURITY_DESCRIPTOR descriptor, const std::wstring& userSid);

}  // namespace ravelkit
