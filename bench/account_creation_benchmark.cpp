// The CPU time one sign-up costs the wizard: AccountCreator::CreateAccount with the
// entries of a new account, both requests made by the real libcurl client to a loopback
// server that answers as the service does, the answers checked and the account saved to
// the settings file. Google Benchmark times the thread that runs the sign-up, as the
// wizard's worker thread runs it; the server's own thread is not counted.
#include <benchmark/benchmark.h>

#include "AccountCreator.h"
#include "LoopbackHttpServer.h"
#include "RecordingWindow.h"
#include "ServiceAnswers.h"
#include "SettingsFile.h"
#include "TemporaryFolder.h"
#include "Transports.h"
#include "WizardSettings.h"

namespace {

using ravelkit::testing::LoopbackHttpServer;

void Signup(benchmark::State& state) {
    LoopbackHttpServer server;
    ravelkit::testing::LoopbackTransport http(server.baseUrl());
    ravelkit::testing::RecordingWindow window;
    window.accountName = "Abc_9";
    window.password = "secret42";
    window.email = "user@example.org";
    window.typeSelection = 2;
    const ravelkit::testing::TemporaryFolder folder("signup-benchmark");
    ravelkit::WizardSettings settings;
    ravelkit::SettingsFile file(folder.Path());
    ravelkit::AccountCreator creator(window, http, settings, file);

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
    if (!window.errors.empty()) {
        state.SkipWithError(("the wizard showed an error: " + window.errors.front()).c_str());
    }
}

}  // namespace

BENCHMARK(Signup)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

BENCHMARK_MAIN();
