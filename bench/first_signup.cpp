// The CPU time of the first sign-up of a run, as the wizard makes it: the network module
// loaded from its file (with libcurl and everything below it) on this thread, then both
// requests to a loopback server that answers as the service does, the answers checked and
// the account saved. One sign-up per process, since only the first of a run loads the
// module: scripts/bench.sh starts it once a round and prints
//   <CPU time of this thread for the whole sign-up, us> <of it, the module's loading, us>
// The program links no libcurl of its own; it refuses to measure when libcurl is mapped
// before the module is loaded.
#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "LoopbackHttpServer.h"
#include "NewAccountSignup.h"
#include "ServiceAnswers.h"
#include "net/NetworkModuleTransport.h"

namespace {

using ravelkit::testing::LoopbackHttpServer;

long long ThreadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool LibcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libcurl") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The transport of the wizard, with the service's built-in web host replaced by the
// loopback server's address.
class ToLoopback final : public ravelkit::HttpTransport {
public:
    ToLoopback(ravelkit::HttpTransport& next, std::string baseUrl) : m_next(next), m_baseUrl(std::move(baseUrl)) {}
    ravelkit::FetchResult FetchPage(const std::string& url, const std::string& userAgent) override {
        const std::size_t path = url.find('/', url.find("://") + 3);
        return m_next.FetchPage(m_baseUrl + url.substr(path), userAgent);
    }
    void BeginConversation() override { m_next.BeginConversation(); }
    void EndConversation() override { m_next.EndConversation(); }

private:
    ravelkit::HttpTransport& m_next;
    std::string m_baseUrl;
};

}  // namespace

int main() {
    if (LibcurlMapped()) {
        std::fputs("libcurl is mapped before the network module is loaded\n", stderr);
        return 1;
    }
    LoopbackHttpServer server;
    server.enqueue(LoopbackHttpServer::Answer::Ok(ravelkit::bench::ContinueSignupPage()));
    server.enqueue(LoopbackHttpServer::Answer::Ok(ravelkit::bench::AccountCreatedPage()));
    ravelkit::NetworkModuleTransport module(RAVELKIT_NETWORK_MODULE_FILE);
    ToLoopback http(module, server.baseUrl());
    ravelkit::bench::NewAccountSignup signup(http);

    const long long start = ThreadMicroseconds();
    module.Load();  // what the program does before the first request; the next ones find it loaded
    const long long loaded = ThreadMicroseconds();
    const bool created = signup.Creator().CreateAccount();
    const long long end = ThreadMicroseconds();
    if (!created || !signup.Window().errors.empty()) {
        std::fputs("the sign-up against the loopback server failed\n", stderr);
        return 1;
    }
    std::printf("%lld %lld\n", end - start, loaded - start);
    return 0;
}
