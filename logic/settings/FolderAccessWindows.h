#pragma once

// Windows only: included by FolderAccessWindows.cpp and its test.
#include <windows.h>

#include <string>

namespace ravelkit {

// The rule of OthersMayChangeFolder (FolderAccess.h) on a folder's security descriptor, for
// the user whose security identifier is `userSid` in its text form (S-1-5-21-...).
bool GrantsChangeToOthers(PSECURITY_DESCRIPTOR descriptor, const std::wstring& userSid);

}  // namespace ravelkit
