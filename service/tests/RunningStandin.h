#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "StandinServer.h"

namespace ravelkit::standin::testing {

// The stand-in serving in this process on a free loopback port, with a client for
// it and the log lines it wrote.
class RunningStandin final {
public:
    explicit RunningStandin(const std::filesystem::path& accountsFile)
        : m_server(ConfigFor(accountsFile), [this](const std::string& line) { Record(line); }),
          m_port(m_server.Start()),
          m_client("127.0.0.1", m_port) {
        m_client.set_url_encode(false);  // tests send targets encoded as they want them
        m_client.set_read_timeout(5, 0);
    }

    int Port() const { return m_port; }
    httplib::Client& Client() { return m_client; }
    httplib::Result Get(const std::string& target) { return m_client.Get(target.c_str()); }
    void Stop() { m_server.Stop(); }

    std::vector<std::string> LogLines() {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

    // The log lines once there are `count` of them, or all there are after a few
    // seconds: a request is logged just after its answer has gone out.
    std::vector<std::string> WaitForLogLines(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_logged.wait_for(lock, std::chrono::seconds(5), [&] { return m_lines.size() >= count; });
        return m_lines;
    }

    static StandinConfig ConfigFor(const std::filesystem::path& accountsFile) {
        StandinConfig config = DefaultConfig();
        config.port = 0;
        config.accountsFile = accountsFile;
        config.updateMailbox = "update@skeinpost.example";
        config.demoAccount = "demo";
        config.demoWindow = "sample";
        config.demoPassword = "show";
        return config;
    }

private:
    void Record(const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
        m_logged.notify_all();
    }

    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::condition_variable m_logged;
    StandinServer m_server;
    int m_port;
    httplib::Client m_client;
};

}  // namespace ravelkit::standin::testing
