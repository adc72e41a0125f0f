// The CPU time one sign-up costs the wizard: AccountCreator::CreateAccount with the
// entries of a new account, both requests made by the real libcurl client to a loopback
// server that answers as the service does, the answers checked and the account saved to
// the settings file. Google Benchmark times the thread that runs the sign-up, as the
// wizard's worker thread runs it; the server's own thread is not counted. Beside it, the
// sign-up's two parts alone: the write of the settings file, and the two requests with
// and without a shared connection.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "Endpoints.h"
#include "LoopbackHttpServer.h"
#include "NewAccountSignup.h"
#include "ServiceAnswers.h"
#include "TemporaryFolder.h"
#include "Transports.h"
#include "net/Conversation.h"
#include "settings/AccountStore.h"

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

// The part of a sign-up that writes the account to the settings file, alone: the durable
// replace of the file (a new file beside it, written, flushed to the disk with
// fdatasync, renamed over the old one), nearly all of it the kernel's work.
void SaveAccount(benchmark::State& state) {
    const ravelkit::testing::TemporaryFolder folder("save-benchmark");
    ravelkit::AccountStore store(folder.Path());
    store.Record({"Abc_9", "secret42", "user@example.org", 2});
    for (auto _ : state) {
        if (const std::optional<std::string> failure = store.Save()) {
            state.SkipWithError(("the save failed: " + *failure).c_str());
            break;
        }
    }
}

// The two requests of a sign-up alone, to a server that keeps its connections open: with
// the argument 1 in one conversation, as the wizard makes them (one connection), with 0
// each on a connection of its own.
void SignupRequests(benchmark::State& state) {
    const bool shared = state.range(0) == 1;
    LoopbackHttpServer server;
    ravelkit::testing::LoopbackTransport http(server.baseUrl());
    LoopbackHttpServer::Answer opened = LoopbackHttpServer::Answer::Ok(ravelkit::bench::ContinueSignupPage());
    LoopbackHttpServer::Answer closed = LoopbackHttpServer::Answer::Ok(ravelkit::bench::AccountCreatedPage());
    opened.keepOpen = true;
    closed.keepOpen = true;
    for (benchmark::IterationCount i = 0; i < state.max_iterations; ++i) {
        server.enqueue(opened);
        server.enqueue(closed);
    }
    const std::string request = std::string(ravelkit::Endpoints::ServiceWebHost) + "/bin/adminaccounts.exe?cmd=";
    for (auto _ : state) {
        std::optional<ravelkit::Conversation> conversation;
        if (shared) {
            conversation.emplace(http);
        }
        if (!http.FetchPage(request + "new_account", "Ravelkit") ||
            !http.FetchPage(request + "signup_close", "Ravelkit")) {
            state.SkipWithError("a request to the loopback server failed");
            break;
        }
    }
}

}  // namespace

BENCHMARK(Signup)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(SaveAccount)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(SignupRequests)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

BENCHMARK_MAIN();
