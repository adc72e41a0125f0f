#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace ravelkit {

// A path as Qt names it, and back, without passing through a narrow code page: from
// and to UTF-16 on Windows (so that a folder named outside the ANSI code page works),
// from and to the file system's bytes on POSIX (QFile::decodeName, QFile::encodeName).
QString ToQString(const std::filesystem::path& path);
std::filesystem::path FromQString(const QString& path);

// A path as the text of a message the window shows: UTF-8, the encoding in which the
// window reads every message text.
std::string PathForMessage(const std::filesystem::path& path);

}  // namespace ravelkit
