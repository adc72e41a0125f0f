#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <string>

namespace ravelkit::testing {

// A fresh, empty folder under the system's temporary folder (on Windows the user's
// %TEMP%), named after `prefix` and made unique; removed with everything in it. Qt's
// QTemporaryDir does the work; this gives its path as the logic takes paths, and fails
// the test at once when the folder cannot be made. Every test, Qt's included, takes its
// folders from here.
class TemporaryFolder final {
public:
    explicit TemporaryFolder(const std::string& prefix);
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    std::filesystem::path m_path;
};

}  // namespace ravelkit::testing
