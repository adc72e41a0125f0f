#pragma once

#include <filesystem>
#include <memory>

#include "HttpTransport.h"

namespace ravelkit {

// The program's HTTP client: the network module (network/), loaded from its file at
// the first request and kept for the rest of the run. The file is named by its full path,
// in the program's own folder or the package's private library folder, and nothing is
// looked up in the system's library search path. Until a request is made, the program
// maps neither the module nor libcurl and the libraries below it.
//
// A module that cannot be loaded (missing, not a library, lacking its entry point, or
// making no transport) is a failed request, never a crash: one line on standard error
// names the file and why, and the next request tries again.
class NetworkModuleTransport final : public HttpTransport {
public:
    explicit NetworkModuleTransport(std::filesystem::path moduleFile);
    ~NetworkModuleTransport() override;
    NetworkModuleTransport(const NetworkModuleTransport&) = delete;
    NetworkModuleTransport& operator=(const NetworkModuleTransport&) = delete;

    // Loads the module, once, on the thread that calls it (the GUI thread), and prepares
    // its transport there.
    void PrepareOnCallingThread() override;
    // Empty (a failed request) while the module is not loaded.
    std::optional<std::string> FetchPage(const std::string& url, const std::string& userAgent) override;

private:
    std::filesystem::path m_moduleFile;
    std::unique_ptr<HttpTransport> m_loaded;
};

}  // namespace ravelkit
