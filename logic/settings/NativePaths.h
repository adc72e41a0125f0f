#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace ravelkit {

// Paths and folders as this platform names and makes them. The conversions and the
// folder's making have one source file per platform, chosen by CMake
// (NativePathsWindows.cpp, NativePathsPosix.cpp).

// A path as Qt names it, and back, without passing through a narrow code page: from
// and to UTF-16 on Windows (so that a folder named outside the ANSI code page works),
// from and to the file system's bytes on POSIX (QFile::decodeName, QFile::encodeName).
QString ToQString(const std::filesystem::path& path);
std::filesystem::path FromQString(const QString& path);

// A path as the text of a message the window shows: in the platform's own form
// (backslashes on Windows), as UTF-8, the encoding in which the window reads every
// message text.
std::string PathForMessage(const std::filesystem::path& path);

// Makes `folder` with its missing parents, the folder itself for its owner only (mode 700
// on POSIX; on Windows a protected access list for the current user alone, given as it is
// made). A folder that is there already is left as it is; failing to make one is not
// reported here (it shows as the file that cannot be created in it).
void MakeOwnerOnlyFolder(const std::filesystem::path& folder);

}  // namespace ravelkit
