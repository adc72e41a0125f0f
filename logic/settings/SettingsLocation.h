#pragma once

#include <filesystem>

namespace ravelkit {

// Where ravelkit.ini lives, in this order:
//  1. a ravelkit.ini beside the executable is the file, whatever the build (a portable
//     copy, and every file from before this rule, keeps working), but in a folder that
//     others may change (FolderAccess.h) only when the user owns it (FileOwner.h): one
//     another user put there may be one the user cannot replace at a save, or carry an
//     account of theirs;
//  2. otherwise an installed build keeps it in the per-user configuration folder;
//  3. otherwise (a portable build) beside the executable when a new file can be made
//     there and no one else may change that folder (FolderAccess.h), and in the per-user
//     folder when not (unpacked somewhere read-only, or on Windows into a folder that other
//     users may write, such as one made directly under C:\).
struct SettingsFolders {
    // The folder of the running executable.
    std::filesystem::path program;
    // The per-user configuration folder Qt names for the application; empty when the
    // user has none (no home folder), and the program's folder is used then.
    std::filesystem::path perUser;
};

// The folder of ravelkit.ini by the rules above. When that is the per-user folder and it
// is missing, it is made, for its owner only; a folder that cannot be made shows at the
// first save as the file that cannot be created.
std::filesystem::path LocateSettingsFolder(const SettingsFolders& folders, bool installed);

// QStandardPaths' application configuration folder: ~/.config/Ravelkit on Linux, the
// local application-data folder's Ravelkit on Windows (the application is named
// "Ravelkit" and has no organisation name).
std::filesystem::path PerUserSettingsFolder();

// Whether a new file can be made in `folder`: one is made and removed again.
bool CanCreateFileIn(const std::filesystem::path& folder);

}  // namespace ravelkit
