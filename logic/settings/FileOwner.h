#pragma once

#include <filesystem>

namespace ravelkit {

// Whether the current user owns `file`. A ravelkit.ini beside the program, in a folder that
// others may change, is used only when it is the user's own: another user may have put one
// there that the user may write but not replace, or one carrying an account of theirs
// (SettingsLocation.h). One source file per platform (FileOwnerWindows.cpp,
// FileOwnerPosix.cpp).
//
// On Windows: the owner in the file's security descriptor is the user of the process's
// token (a file owned by Administrators, as an elevated program may leave it, is not). A
// file whose owner cannot be read counts as another's. Elsewhere: the file's user id is the
// process's effective one.
bool OwnedByCurrentUser(const std::filesystem::path& file);

}  // namespace ravelkit
