#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "CurlTransport.h"
#include "net/HttpTransport.h"

namespace ravelkit::testing {

// The real libcurl client, with the service's built-in web host (the test build's
// fixed loopback port) replaced by a loopback server's own address, so that tests never
// bind the fixed port.
class LoopbackTransport final : public HttpTransport {
public:
    explicit LoopbackTransport(std::string serverBaseUrl, CurlTransport::Limits limits = {});
    FetchResult FetchPage(const std::string& url, const std::string& userAgent) override;
    void BeginConversation() override { m_curl.BeginConversation(); }
    void EndConversation() override { m_curl.EndConversation(); }

private:
    std::string m_serverBaseUrl;
    CurlTransport m_curl;
};

// Lets requests through while open (at first); once held, keeps every request waiting
// until the test opens it again, so that a test can act while a request is under way.
// A held request blocks the thread that made it: the window tests make their requests
// through a WorkerThreadTransport (WizardFixture), whose worker thread waits here.
class GatedTransport final : public HttpTransport {
public:
    explicit GatedTransport(HttpTransport& next) : m_next(next) {}
    FetchResult FetchPage(const std::string& url, const std::string& userAgent) override;
    void BeginConversation() override { m_next.BeginConversation(); }
    void EndConversation() override { m_next.EndConversation(); }

    // A request is waiting at the gate.
    bool waiting() const { return m_waiting; }
    void hold();
    void open();

private:
    HttpTransport& m_next;
    std::atomic<bool> m_waiting{false};
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = true;
};

// Hands every request to a transport that the test owns and keeps looking at.
class ForwardingTransport final : public HttpTransport {
public:
    explicit ForwardingTransport(HttpTransport& next) : m_next(next) {}
    FetchResult FetchPage(const std::string& url, const std::string& userAgent) override {
        return m_next.FetchPage(url, userAgent);
    }
    void BeginConversation() override { m_next.BeginConversation(); }
    void EndConversation() override { m_next.EndConversation(); }

private:
    HttpTransport& m_next;
};

}  // namespace ravelkit::testing
