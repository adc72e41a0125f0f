/*
 * Test helpers that read and write whole files in binary mode and list the names in a folder,
 * throwing runtime_error when a file cannot be read or written.
 */
#include "FileContents.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ravelkit::testing {

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so a write that fails only at the flush still reaches the
    // check below.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::set<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // Lists only the folder's own level, without "." and "..". The set keeps the names sorted, and
    // a missing folder makes the iterator throw.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace ravelkit::testing
