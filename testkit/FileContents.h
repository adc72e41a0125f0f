#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace ravelkit::testing {

// A file's bytes as they are on the disk, without any conversion of line ends. Throws
// std::runtime_error, naming the file, when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// Makes `bytes` the file's whole content, creating or truncating it. Throws
// std::runtime_error, naming the file, when it cannot be written.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// The names of the files and folders in `folder`, to see what a save left behind.
std::set<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace ravelkit::testing
