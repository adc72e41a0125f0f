/*
 * Creates a uniquely named temporary folder when constructed and deletes it with its contents when
 * destroyed. Copying is disabled so that only one object removes the folder.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ravelkit::standin::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDirectory final {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skeinpost-standin-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the buffer in place, so pattern then holds the created
        // folder's name.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_path = pattern;
    }
    ~TempDirectory() {
        // The error_code overload keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace ravelkit::standin::testing
