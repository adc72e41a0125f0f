#include "StandinServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <stdexcept>

#include "PageLayout.h"
#include "RequestLog.h"

namespace ravelkit::standin {

namespace {

constexpr const char* LoopbackAddress = "127.0.0.1";
constexpr std::size_t MaxRequestBodyBytes = 64 * 1024;
// Short, so that Stop does not wait long for an idle kept-alive connection.
constexpr time_t KeepAliveSeconds = 1;
constexpr auto StartTimeout = std::chrono::seconds(5);

Account DemoAccount(const StandinConfig& config) {
    const std::string subject = config.demoAccount + "," + config.demoWindow + "," + config.demoPassword;
    return {config.demoAccount,
            config.demoPassword,
            "demo@skeinpost.example",
            "basic",
            {{config.demoWindow, config.demoPassword,
              "Hello from Skeinpost!\nThis text arrived by e-mail. Send a mail with the subject " + subject +
                  " to replace it."}}};
}

// A plain HTTP server, or an HTTPS one when the configuration names a certificate.
std::unique_ptr<httplib::Server> MakeServer(const StandinConfig& config) {
    if (config.tlsCertificate.empty()) {
        return std::make_unique<httplib::Server>();
    }
    auto server = std::make_unique<httplib::SSLServer>(config.tlsCertificate.c_str(), config.tlsKey.c_str());
    if (!server->is_valid()) {
        throw std::runtime_error("cannot load the TLS certificate " + config.tlsCertificate.string() + " or its key " +
                                 config.tlsKey.string());
    }
    return server;
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

StandinServer::StandinServer(const StandinConfig& config, LogSink log)
    : m_site{config, {}},
      m_store(config.accountsFile),
      m_script(m_store, m_pending, m_site),
      m_pages(m_store, m_site),
      m_publish(m_store, m_site),
      m_server(MakeServer(config)),
      m_log(std::move(log)) {
    for (const std::string& warning : m_store.Load()) {
        Log("warning: " + warning);
    }
    if (!config.demoAccount.empty() && !config.demoWindow.empty()) {
        m_store.AddMissing(DemoAccount(config));
    }
    SetUpRoutes();
}

StandinServer::~StandinServer() {
    Stop();
}

int StandinServer::Start() {
    if (m_listener.joinable()) {
        throw std::runtime_error("the service is running already");
    }
    const int requestedPort = m_site.config.port;
    const int port = requestedPort == 0 ? m_server->bind_to_any_port(LoopbackAddress)
                                        : (m_server->bind_to_port(LoopbackAddress, requestedPort) ? requestedPort : -1);
    if (port <= 0) {
        throw std::runtime_error("cannot listen on " + std::string(LoopbackAddress) + ":" +
                                 std::to_string(requestedPort));
    }
    m_site.baseUrl = std::string(m_site.config.tlsCertificate.empty() ? "http" : "https") + "://" +
                     std::string(LoopbackAddress) + ":" + std::to_string(port);
    m_ownHosts = {std::string(LoopbackAddress) + ":" + std::to_string(port), "localhost:" + std::to_string(port)};
    m_listener = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only takes effect once the listener runs; wait for it so that an early
    // Stop cannot be lost.
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    while (!m_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the service did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port;
}

void StandinServer::Stop() {
    if (!m_listener.joinable()) {
        return;
    }
    m_server->stop();
    m_listener.join();
}

void StandinServer::SetUpRoutes() {
    using httplib::Server;
    // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, which would let a
    // second stand-in share the port with a running one.
    m_server->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    m_server->set_keep_alive_timeout(KeepAliveSeconds);
    m_server->set_payload_max_length(MaxRequestBodyBytes);

    // GET and HEAD are routed here by plain comparisons, keeping request paths away
    // from the regular expressions of the library's own routing. Every request, whatever
    // its method, must first name this service's own address as its host.
    m_server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (!IsOwnHost(request.get_header_value("Host"))) {
            ReplyWithPage(response, 421, "Request refused",
                          "<div class=\"error\">This service answers only requests sent to its own address.</div>");
            return Server::HandlerResponse::Handled;
        }
        if (request.method != "GET" && request.method != "HEAD") {
            return Server::HandlerResponse::Unhandled;
        }
        if (request.path == AccountScript::Path) {
            m_script.Handle(request, response);
        } else if (request.path == PublishForm::Path) {
            m_publish.ShowForm(request, response);
        } else if (!m_pages.Handle(request, response)) {
            SitePages::NotFound(response);
        }
        return Server::HandlerResponse::Handled;
    });
    m_server->Post(PublishForm::Path, [this](const httplib::Request& request, httplib::Response& response) {
        m_publish.Publish(request, response);
    });

    m_server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) {
            return;
        }
        if (response.status == 404) {
            SitePages::NotFound(response);
        } else {
            ReplyWithPage(response, response.status, "Request refused",
                          "<div class=\"error\">The service could not handle this request (HTTP " +
                              std::to_string(response.status) + ").</div>");
        }
    });
    m_server->set_exception_handler([this](const httplib::Request&, httplib::Response& response,
                                           std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            Log(std::string("error: ") + error.what());
        } catch (...) {
            Log("error: unknown exception");
        }
        ReplyWithPage(response, 500, "Service error", "<div class=\"error\">The service met an internal error.</div>");
    });
    m_server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        Log(RequestLogLine(request.method, request.target, response.status));
    });
}

// A web page in the user's browser can send requests to a loopback port (a form posted
// across sites), and read the answers once its own host name resolves to 127.0.0.1 (DNS
// rebinding); either way the browser names the page's host, not ours. Only the two names
// of this address and port are ours; a request without a host name is refused as well.
bool StandinServer::IsOwnHost(const std::string& host) const {
    return std::find(m_ownHosts.begin(), m_ownHosts.end(), LowerCase(host)) != m_ownHosts.end();
}

void StandinServer::Log(const std::string& line) {
    std::lock_guard lock(m_logMutex);
    if (m_log) {
        m_log(line);
    } else {
        std::cerr << line << std::endl;
    }
}

}  // namespace ravelkit::standin
