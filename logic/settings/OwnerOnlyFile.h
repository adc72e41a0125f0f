#pragma once

#include <filesystem>
#include <string_view>

namespace ravelkit {

// Replaces the file at `path` with `bytes`, atomically, as a file its owner alone may read
// and write: written beside it, brought to disk and renamed over it, so that a crash or
// a full disk leaves either the old file or the new one. The file is made owner-only
// before a byte is written: mode 0600 on POSIX, on Windows a protected access list
// granting the current user alone, given as the file is created. One source file per
// platform (OwnerOnlyFilePosix.cpp, OwnerOnlyFileWindows.cpp).
//
// In a folder the user cannot write, a file there that the user can write is written in
// place instead (not atomic, but the only way to keep the account there). False when
// the file could not be written, and on Windows also when its access list could not be
// given.
bool ReplaceOwnerOnlyFile(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that a save of `path` left beside it when the program ended
// between writing one and renaming it (a crash, a kill, a power cut): they hold what the
// file holds. One of a save under way in another running process is left alone. On Windows
// these are ravelkit.ini.<process id>.<number>.tmp; on POSIX QSaveFile's temporary file is
// one without a name on Linux (O_TMPFILE), linked in place only by the rename, and nothing
// is done.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& path);

}  // namespace ravelkit
