// Linux: requests through the proxy that the system's settings name, here the proxy
// variables as libproxy reads them, with a loopback server standing in for the proxy: it
// sees exactly what a proxy is sent.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <string>
#include <utility>

#include "CurlTransport.h"
#include "LoopbackHttpServer.h"

namespace ravelkit {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;

constexpr const char* Password = "Zq7Secret_Pw";
const std::string SecretQuery = std::string("cmd=new_account&account_name=Abc_9&account_password=") + Password;

CurlTransport::Limits TestLimits() {
    CurlTransport::Limits limits;
    limits.connect = 2s;
    limits.whole = 3s;
    return limits;
}

// A proxy variable set for the length of one test.
class ProxyVariable final {
public:
    ProxyVariable(const char* name, const std::string& value) : m_name(name) {
        qputenv(name, QByteArray::fromStdString(value));
    }
    ~ProxyVariable() { qunsetenv(m_name); }
    ProxyVariable(const ProxyVariable&) = delete;
    ProxyVariable& operator=(const ProxyVariable&) = delete;

private:
    const char* m_name;
};

// `proxy` stands in for the proxy and sees exactly what a proxy is sent; `server`, the
// service, must then see nothing. The service's name is one no resolver knows.
class CurlTransportProxyTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    CurlTransport transport{TestLimits()};
    LoopbackHttpServer proxy;
    const std::string proxyHostPort = "127.0.0.1:" + std::to_string(proxy.port());
    static constexpr const char* ProxyPassword = "Pr0xy_word";
};

TEST_F(CurlTransportProxyTest, PlainHttpGoesAsTheProxysAbsoluteFormRequest) {
    const ProxyVariable named("http_proxy", "http://" + proxyHostPort);
    proxy.enqueue(Answer::Ok("through the proxy"));
    EXPECT_EQ(transport.FetchPage("http://service.invalid:8080/bin/a.exe?cmd=x&y=c:\\etc", "Ravelkit"),
              "through the proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    // Proxy-Connection is for the proxy alone, which drops it: the service gets the rest.
    EXPECT_EQ(proxy.requests()[0],
              "GET http://service.invalid:8080/bin/a.exe?cmd=x&y=c:/etc HTTP/1.1\r\n"
              "Host: service.invalid:8080\r\n"
              "Proxy-Connection: Keep-Alive\r\n"
              "Accept: text/html, */*\r\n"
              "User-Agent: Ravelkit\r\n"
              "Content-Type: text/html\r\n\r\n");
}

// The proxy is asked only to open a tunnel to the host; the request goes inside it.
TEST_F(CurlTransportProxyTest, HttpsGoesThroughATunnelThatShowsTheProxyOnlyTheHost) {
    const ProxyVariable named("https_proxy", "http://" + proxyHostPort);
    proxy.enqueue(Answer::Status(403));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(transport.FetchPage("https://service.invalid/bin/a.exe?" + std::string(SecretQuery), "Ravelkit"),
              (FetchError{FetchFailure::ProxyRefused, proxyHostPort}));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(proxy.requests().size(), 1u);
    const std::string connect = proxy.requests()[0];
    EXPECT_TRUE(connect.starts_with("CONNECT service.invalid:443 HTTP/1.1\r\nHost: service.invalid:443\r\n"))
        << connect;
    EXPECT_EQ(connect.find("adminaccounts"), std::string::npos) << connect;
    EXPECT_EQ(connect.find(Password), std::string::npos) << connect;
}

TEST_F(CurlTransportProxyTest, CredentialsInTheProxysAddressAnswerItsChallenge) {
    const ProxyVariable named("http_proxy", "http://ravel:" + std::string(ProxyPassword) + "@" + proxyHostPort);
    Answer challenge = Answer::Status(407);
    challenge.headers.push_back("Proxy-Authenticate: Basic realm=\"office\"");
    proxy.enqueue(challenge);
    proxy.enqueue(Answer::Ok("let in"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(transport.FetchPage("http://service.invalid/", "Ravelkit"), "let in");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(proxy.requests().size(), 2u);
    // "ravel:Pr0xy_word" in Base64.
    EXPECT_NE(proxy.requests()[1].find("\r\nProxy-Authorization: Basic cmF2ZWw6UHIweHlfd29yZA==\r\n"),
              std::string::npos)
        << proxy.requests()[1];
}

// A proxy that refuses (407 without credentials to answer it) or cannot be reached fails
// the request as the proxy's refusal, which names it, as does the line on standard error;
// its password is named nowhere.
TEST_F(CurlTransportProxyTest, RefusingOrMissingProxyFailsNamingIt) {
    const std::string closed = "127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort());
    Answer challenge = Answer::Status(407);
    challenge.headers.push_back("Proxy-Authenticate: Basic realm=\"office\"");
    proxy.enqueue(challenge);
    for (const auto& [address, status] :
         {std::pair{"http://" + proxyHostPort, std::string("407")},
          std::pair{"http://ravel:" + std::string(ProxyPassword) + "@" + closed, std::string("0")}}) {
        const ProxyVariable named("http_proxy", address);
        ::testing::internal::CaptureStderr();
        const FetchResult result =
            transport.FetchPage("http://service.invalid/?" + std::string(SecretQuery), "Ravelkit");
        const std::string written = ::testing::internal::GetCapturedStderr();
        const std::string hostPort =
            address.substr(address.find('@') == std::string::npos ? address.rfind('/') + 1 : address.find('@') + 1);
        EXPECT_EQ(result, (FetchError{FetchFailure::ProxyRefused, hostPort}));
        EXPECT_NE(written.find("through the proxy " + hostPort + ": "), std::string::npos) << written;
        EXPECT_TRUE(written.ends_with("(HTTP status " + status + ")\n")) << written;
        EXPECT_EQ(written.find(ProxyPassword), std::string::npos) << written;
        EXPECT_EQ(written.find(Password), std::string::npos) << written;
    }
}

// An address the exceptions name goes straight, past a proxy that is not even there.
TEST_F(CurlTransportProxyTest, ExceptedAddressGoesStraight) {
    const ProxyVariable named("http_proxy", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()));
    const ProxyVariable excepted("no_proxy", "example.org,127.0.0.1");
    server.enqueue(Answer::Ok("direct"));
    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/", "Ravelkit"), "direct");
}

}  // namespace
}  // namespace ravelkit
