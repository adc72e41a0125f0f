#pragma once

#include <filesystem>

namespace ravelkit {

// Whether someone other than the current user and the system's own accounts may change what
// lies in `folder`: add, replace or delete its files, or change who may. Another user who
// may do that in the program's folder can replace the program's libraries or plant a
// ravelkit.ini there, so the account is not kept there (SettingsLocation.h). One source file
// per platform (FolderAccessWindows.cpp, FolderAccessPosix.cpp).
//
// On Windows: an access list granting any change (write, append, add a file or a folder,
// delete, delete a child, change the access list or the owner, generic write or all) to
// anyone but the user, SYSTEM, Administrators, TrustedInstaller and the creator-owner
// placeholder, in an entry for the folder itself or one passed on to what is made in it; a
// folder without an access list (FAT) or whose list cannot be read counts as changeable.
// Elsewhere: false; POSIX modes are left to the user, as for the rest of their files.
bool OthersMayChangeFolder(const std::filesystem::path& folder);

}  // namespace ravelkit
