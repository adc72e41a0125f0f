#include "TemporaryFolder.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace ravelkit::testing {

// create_directory fails when the name is taken, so a folder made here is ours alone.
TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::random_device entropy;
    std::mt19937_64 random(entropy());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder for " + prefix);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace ravelkit::testing
