// The wall time of one sign-up over a slow network, and the round trips it takes: the
// wizard's sign-up (AccountCreator over the real libcurl client) to a loopback server that
// answers as the service does and keeps its connections open, through the test kit's
// delaying relay. Each sign-up is made twice by turns: as the wizard makes it (both
// requests in one conversation, over one connection) and with every request on a
// connection of its own (the conversation not passed on, as before connections were
// shared). Prints one line per way:
//   <way> <one-way delay, ms> <median wall time of a sign-up, ms> <round trips> <connections per sign-up>
// where the round trips are the wall time over the round-trip time (twice the delay),
// rounded. Plain HTTP: the stand-in of the benchmarks speaks no TLS.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DelayingRelay.h"
#include "LoopbackHttpServer.h"
#include "NewAccountSignup.h"
#include "ServiceAnswers.h"
#include "Transports.h"

namespace {

using ravelkit::testing::DelayingRelay;
using ravelkit::testing::LoopbackHttpServer;
using namespace std::chrono_literals;

constexpr auto OneWay = 50ms;
constexpr int Rounds = 7;

// The requests alone, each on a connection of its own: the conversation is not passed on.
class EveryRequestApart final : public ravelkit::HttpTransport {
public:
    explicit EveryRequestApart(ravelkit::HttpTransport& next) : m_next(next) {}
    ravelkit::FetchResult FetchPage(const std::string& url, const std::string& userAgent) override {
        return m_next.FetchPage(url, userAgent);
    }

private:
    ravelkit::HttpTransport& m_next;
};

struct Way {
    const char* name;
    std::vector<double> milliseconds;
    int connections = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    LoopbackHttpServer server;
    DelayingRelay relay(server.port(), OneWay);
    ravelkit::testing::LoopbackTransport direct(relay.baseUrl());
    EveryRequestApart apart(direct);
    ravelkit::bench::NewAccountSignup shared(direct);
    ravelkit::bench::NewAccountSignup separate(apart);
    Way ways[] = {{"one-connection", {}, 0}, {"connection-per-request", {}, 0}};

    for (int round = 0; round < Rounds; ++round) {
        for (int which = 0; which < 2; ++which) {
            LoopbackHttpServer::Answer opened = LoopbackHttpServer::Answer::Ok(ravelkit::bench::ContinueSignupPage());
            LoopbackHttpServer::Answer closed = LoopbackHttpServer::Answer::Ok(ravelkit::bench::AccountCreatedPage());
            opened.keepOpen = true;
            closed.keepOpen = true;
            server.enqueue(opened);
            server.enqueue(closed);
            const int connectionsBefore = relay.connections();
            const auto start = std::chrono::steady_clock::now();
            const bool created = (which == 0 ? shared : separate).Creator().CreateAccount();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            if (!created) {
                std::fprintf(stderr, "the sign-up through the relay failed\n");
                return EXIT_FAILURE;
            }
            ways[which].milliseconds.push_back(took.count());
            ways[which].connections = relay.connections() - connectionsBefore;
        }
    }
    const double roundTrip = 2.0 * static_cast<double>(OneWay.count());
    for (const Way& way : ways) {
        const double median = Median(way.milliseconds);
        std::printf("%s %lld %.1f %ld %d\n", way.name, static_cast<long long>(OneWay.count()), median,
                    std::lround(median / roundTrip), way.connections);
    }
    return EXIT_SUCCESS;
}
