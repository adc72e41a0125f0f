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
//
// The module is loaded, and its transport made, where Load is called: the program calls
// it ahead of each request, where its window runs (window/Ravelkit.cpp), since the
// requests themselves are made elsewhere.
class NetworkModuleTransport final : public HttpTransport {
public:
    explicit NetworkModuleTransport(std::filesystem::path moduleFile);
    ~NetworkModuleTransport() override;
    NetworkModuleTransport(const NetworkModuleTransport&) = delete;
    NetworkModuleTransport& operator=(const NetworkModuleTransport&) = delete;

    // Loads the module and makes its transport, unless that is done; true when it is. A
    // failed try is reported on standard error, and the next call tries again.
    bool Load();
    // An unreachable service while the module is not loaded.
    FetchResult FetchPage(const std::string& url, const std::string& userAgent) override;
    // Passed on to the module's transport; a conversation begun before the module is
    // loaded begins there as it loads.
    void BeginConversation() override;
    void EndConversation() override;

private:
    std::filesystem::path m_moduleFile;
    std::unique_ptr<HttpTransport> m_loaded;
    bool m_inConversation = false;
};

}  // namespace ravelkit
