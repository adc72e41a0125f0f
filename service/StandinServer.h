#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AccountScript.h"
#include "AccountStore.h"
#include "PendingSignups.h"
#include "PublishForm.h"
#include "SiteContext.h"
#include "SitePages.h"
#include "StandinConfig.h"

namespace httplib {
class Server;
}

namespace ravelkit::standin {

// The stand-in service on 127.0.0.1: its pages, its account script and the
// content-window scripts, served by a pool of worker threads. It answers only requests
// whose Host names it ("127.0.0.1:<port>" or "localhost:<port>"), others with 421.
class StandinServer final {
public:
    // Receives one line per request, and the warnings of loading the accounts.
    using LogSink = std::function<void(const std::string& line)>;

    // Loads the accounts file and adds the demonstration account when it is missing.
    // Throws std::runtime_error when the file exists but cannot be read. Without a
    // sink the lines go to stderr.
    explicit StandinServer(const StandinConfig& config, LogSink log = {});
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds the configured port (0 picks a free one), starts serving and returns the
    // port once connections are accepted. Throws std::runtime_error when it cannot bind.
    int Start();
    // Stops accepting, lets requests under way finish, and returns. Safe to repeat.
    void Stop();

    const std::string& BaseUrl() const { return m_site.baseUrl; }

private:
    void SetUpRoutes();
    bool IsOwnHost(const std::string& host) const;
    void Log(const std::string& line);

    SiteContext m_site;
    AccountStore m_store;
    PendingSignups m_pending;
    AccountScript m_script;
    SitePages m_pages;
    PublishForm m_publish;
    std::unique_ptr<httplib::Server> m_server;
    // The Host values of this service, in lower case; set by Start before any request.
    std::vector<std::string> m_ownHosts;
    std::thread m_listener;
    LogSink m_log;
    std::mutex m_logMutex;
};

}  // namespace ravelkit::standin
