// The CPU time one sign-up costs the wizard: AccountCreator::CreateAccount with the
// entries of a new account, both requests made by the real libcurl client to a loopback
// server that answers as the service does, the answers checked and the account saved to
// the settings file. Google Benchmark times the thread that runs the sign-up, as the
// wizard's worker thread runs it; the server's own thread is not counted.
#include <benchmark/benchmark.h>

#include "LoopbackHttpServer.h"
#include "NewAccountSignup.h"
#include "ServiceAnswers.h"
#include "Transports.h"

namespace {

using ravelkit::testing::LoopbackHttpServer;

void Signup(benchmark::State& state) {
    LoopbackHttpServer server;
    ravelkit::testing::LoopbackTransport http(server.baseUrl());
    ravelkit::bench::NewAccountSignup signup(http);
    ravelkit::AccountCreator& creator = signup.Creator();

    // Every answer is queued before the timing starts: the page that lets the sign-up go
    // on, then the page that ends it.
    const std::string continuePage = ravelkit::bench::ContinueSignupPage();
    const std::string createdPage = ravelkit::bench::AccountCreatedPage();
    for (benchmark::IterationCount i = 0; i < state.max_iterations; ++i) {
        server.enqueue(LoopbackHttpServer::Answer::Ok(continuePage));
        server.enqueue(LoopbackHttpServer::Answer::Ok(createdPage));
    }
    for (auto _ : state) {
        if (!creator.CreateAccount()) {
            state.SkipWithError("the sign-up against the loopback server failed");
            break;
        }
    }
    if (!signup.Window().errors.empty()) {
        state.SkipWithError(("the wizard showed an error: " + signup.Window().errors.front()).c_str());
    }
}

}  // namespace

BENCHMARK(Signup)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

BENCHMARK_MAIN();
