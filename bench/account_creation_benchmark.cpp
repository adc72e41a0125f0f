// The account creation's two requests made in-process by the wizard's own code
// (CurlTransport under AccountCreator::CreateAccount, with a window that never blocks),
// against a plain-socket client that sends the same bytes and reads the same answers from
// the same loopback server.
#include <benchmark/benchmark.h>
#include <string.h>  // memmem

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "AccountCreator.h"
#include "AlternatingRuns.h"
#include "CurlTransport.h"
#include "LoopbackHttpServer.h"
#include "Messages.h"
#include "PlainSocketClient.h"
#include "QuietWindow.h"
#include "RatioSummary.h"
#include "ServiceAnswers.h"
#include "ServiceHostRedirect.h"
#include "SettingsFile.h"

namespace {

using ravelkit::testing::LoopbackHttpServer;

constexpr std::string_view MessageMarker = "<!--message-->";
constexpr double MinSecondsPerRun = 0.2;
constexpr double RatioGoal = 1.5;

bool HasMarker(const std::string& answer) {
    return memmem(answer.data(), answer.size(), MessageMarker.data(), MessageMarker.size()) != nullptr;
}

// The loopback service and the wizard's side of the conversation, set up once.
class SignupBench final {
public:
    SignupBench()
        : m_http(m_curl, m_server.baseUrl()),
          m_window("Abc_9", "secret42", "user@example.org", 2),
          m_file(std::filesystem::temp_directory_path()),
          m_creator(m_window, m_http, m_settings, m_file) {}

    // One whole sign-up by the wizard, keeping the bytes of its two requests for the
    // floor to send. False when the sign-up did not go as the service scripted it.
    bool RecordWizardRequests() {
        QueueSignups(1);
        if (!m_creator.CreateAccount() || m_window.LastMessage() != ravelkit::Messages::AccountCreated) {
            return false;
        }
        const std::vector<std::string> requests = m_server.requests();
        if (requests.size() != 2 || requests[0].find("cmd=new_account") == std::string::npos ||
            requests[1].find("cmd=signup_close") == std::string::npos) {
            return false;
        }
        m_request1 = requests[0];
        m_request2 = requests[1];
        return true;
    }

    // The answers of `count` sign-ups: the page that lets the sign-up go on, then the page
    // that ends it.
    void QueueSignups(benchmark::IterationCount count) {
        for (benchmark::IterationCount i = 0; i < count; ++i) {
            m_server.enqueue(LoopbackHttpServer::Answer::Ok(m_continuePage));
            m_server.enqueue(LoopbackHttpServer::Answer::Ok(m_createdPage));
        }
    }

    bool WizardSignup() { return m_creator.CreateAccount(); }

    bool PlainSignup() const {
        const ravelkit::bench::PlainSocketClient client(m_server.port());
        const auto opened = client.Exchange(m_request1);
        if (!opened || !HasMarker(*opened)) {
            return false;
        }
        const auto closed = client.Exchange(m_request2);
        return closed && !HasMarker(*closed);
    }

    const std::string& Request1() const { return m_request1; }
    const std::string& Request2() const { return m_request2; }

private:
    LoopbackHttpServer m_server;
    const std::string m_continuePage = ravelkit::bench::ContinueSignupPage();
    const std::string m_createdPage = ravelkit::bench::AccountCreatedPage();
    ravelkit::CurlTransport m_curl;
    ravelkit::bench::ServiceHostRedirect m_http;
    ravelkit::bench::QuietWindow m_window;
    ravelkit::WizardSettings m_settings;
    ravelkit::SettingsFile m_file;
    ravelkit::AccountCreator m_creator;
    std::string m_request1;
    std::string m_request2;
};

void WizardSignups(benchmark::State& state, SignupBench* bench) {
    bench->QueueSignups(state.max_iterations);
    for (auto _ : state) {
        if (!bench->WizardSignup()) {
            state.SkipWithError("the wizard's sign-up failed");
            break;
        }
    }
}

void PlainSignups(benchmark::State& state, SignupBench* bench) {
    bench->QueueSignups(state.max_iterations);
    for (auto _ : state) {
        if (!bench->PlainSignup()) {
            state.SkipWithError("the plain-socket sign-up failed");
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int rounds = ravelkit::bench::RoundsFrom(argc, argv);

    SignupBench bench;
    if (!bench.RecordWizardRequests()) {
        std::fprintf(stderr, "the wizard's sign-up against the loopback server did not succeed\n");
        return 1;
    }
    std::fprintf(stderr, "  request 1: %zu bytes, request 2: %zu bytes\n", bench.Request1().size(),
                 bench.Request2().size());
    benchmark::RegisterBenchmark("signup/ours", WizardSignups, &bench)->MinTime(MinSecondsPerRun)->UseRealTime();
    benchmark::RegisterBenchmark("signup/floor", PlainSignups, &bench)->MinTime(MinSecondsPerRun)->UseRealTime();

    try {
        std::fprintf(stderr, "  account creation, two requests\n");
        const auto times = ravelkit::bench::RunByTurns("signup/ours", "signup/floor", rounds);
        const double ours = ravelkit::bench::SpreadOf(times.ours).median;
        const double floor = ravelkit::bench::SpreadOf(times.floor).median;
        ravelkit::bench::PrintResult(ravelkit::bench::FigureResult{
            "account creation, both requests against a loopback server",
            "plain-socket client sending the same bytes",
            ravelkit::bench::SpreadOf(ravelkit::bench::RatiosByRound(times.ours, times.floor)),
            RatioGoal,
            "ours " + ravelkit::bench::FormatSeconds(ours) + ", floor " + ravelkit::bench::FormatSeconds(floor) +
                " per sign-up (medians)",
        });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "account creation benchmark failed: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
