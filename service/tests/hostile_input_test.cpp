// Requests that no client of ours would send: the service answers or refuses each,
// and goes on serving.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "AccountCreator.h"
#include "RawHttp.h"
#include "RunningStandin.h"
#include "SignupQuery.h"
#include "TemporaryFolder.h"

namespace ravelkit::standin::testing {
namespace {

using ravelkit::testing::RawEnding;
using ravelkit::testing::SendRaw;
using ravelkit::testing::StatusOf;
using ravelkit::testing::TemporaryFolder;

using namespace std::string_literals;

// One request sent as raw bytes and the status expected back; name also becomes the test's own
// name.
struct HostileCase {
    const char* name;
    std::string request;
    // The status of the answer; 0 when the connection closes without one.
    int status;
    // Cases that expect status 0 use CloseSending; all the others read one answer.
    RawEnding ending = RawEnding::ReadOneAnswer;
};

// Lets gtest print a failing case by its name instead of dumping its request, which can be 100000
// bytes long.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

// A minimal request with the placeholder host "x", which WithOwnHost swaps out before sending.
std::string Get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n";
}

// Filler of a chosen length, for values above or below the service's size limits.
std::string LongValue(std::size_t length) {
    return std::string(length, 'A');
}

// Each case gets a fresh folder and a service on an accounts file inside it. m_directory is
// declared first because members are built in declaration order and m_standin needs its path.
class HostileInputTest : public ::testing::TestWithParam<HostileCase> {
protected:
    TemporaryFolder m_directory{"skeinpost-standin"};
    RunningStandin m_standin{m_directory.Path() / "accounts.txt"};
};

// The requests name the host "x"; they are sent naming the service's own, which it
// requires of every request (see ForeignHostTest).
std::string WithOwnHost(std::string request, int port) {
    // Only the first match is replaced. Requests without this exact line, such as no_version or
    // long_header, go out with no Host line at all. In pipelined_requests only the first of the
    // three requests gets the real host.
    const std::string placeholder = "\r\nHost: x\r\n";
    const std::size_t at = request.find(placeholder);
    if (at != std::string::npos) {
        request.replace(at, placeholder.size(), "\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n");
    }
    return request;
}

// After every case the same service must still answer GET / with 200, which shows the odd request
// did not stop it.
TEST_P(HostileInputTest, IsAnsweredOrRefusedAndTheServiceGoesOn) {
    const std::string answer =
        SendRaw(m_standin.Port(), WithOwnHost(GetParam().request, m_standin.Port()), GetParam().ending);
    EXPECT_EQ(StatusOf(answer), GetParam().status) << answer.substr(0, 300);
    // The marker is given only to an accepted first sign-up request, so no case here may earn it,
    // and no script tag may come back unescaped.
    EXPECT_FALSE(HasMessageMarker(answer)) << "only a valid first request earns the marker";
    EXPECT_EQ(answer.find("<script>"), std::string::npos);
    const httplib::Result home = m_standin.Get("/");
    ASSERT_TRUE(home);
    EXPECT_EQ(home->status, 200);
}

// The header lines of a form post, left open so each case adds its own length header and body.
const std::string FormPost =
    "POST /standin/publish HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n";

// The expected statuses fix the service's rules. A 100000-byte target gets 414, while a 7000-byte
// value gets 400. 500 extra headers are still answered with 200, and 700 parameters get 400.
// Malformed or encoded log-in values get 403, path tricks get 404, and a 70000-byte body gets 413.
// A negative or unmet Content-Length gets no answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInputTest,
    ::testing::Values(
        HostileCase{"nothing", "", 0, RawEnding::CloseSending},
        HostileCase{"garbage", "\x01\x02\xff\xfe garbage\r\n\r\n", 400},
        HostileCase{"no_version", "GET /\r\n\r\n", 400}, HostileCase{"unknown_method", "BREW / HTTP/1.1\r\n\r\n", 400},
        HostileCase{"long_target", Get("/bin/adminaccounts.exe?cmd=login&account_name=" + LongValue(100000)), 414},
        HostileCase{"long_value_under_limit",
                    Get("/bin/adminaccounts.exe?cmd=new_account&account_email_address=" + LongValue(7000)), 400},
        HostileCase{"long_header", "GET / HTTP/1.1\r\nX: " + LongValue(100000) + "\r\n\r\n", 400},
        HostileCase{"many_headers",
                    [] {
                        // A real Host line, then 500 distinct headers X-0 to X-499.
                        std::string request = "GET / HTTP/1.1\r\nHost: x\r\n";
                        for (int i = 0; i < 500; ++i) {
                            request += "X-" + std::to_string(i) + ": y\r\n";
                        }
                        return request + "\r\n";
                    }(),
                    200},
        HostileCase{"many_parameters",
                    [] {
                        // 700 empty parameters p0 to p699 after cmd=new_account.
                        std::string target = "/bin/adminaccounts.exe?cmd=new_account";
                        for (int i = 0; i < 700; ++i) {
                            target += "&p" + std::to_string(i) + "=";
                        }
                        return Get(target);
                    }(),
                    400},
        HostileCase{"bad_percent_escapes",
                    Get("/bin/adminaccounts.exe?cmd=login&account_name=%&account_password=%zz%4&ui=%%%"), 403},
        HostileCase{"encoded_nul_and_newline",
                    Get("/bin/adminaccounts.exe?cmd=login&account_name=demo%00%0d%0aX:y&account_password=show"), 403},
        HostileCase{"encoded_script_in_name",
                    Get("/bin/adminaccounts.exe?cmd=new_account&account_name=%3Cscript%3Ealert(1)%3C/script%3E"), 400},
        HostileCase{"encoded_script_in_login",
                    Get("/bin/adminaccounts.exe?cmd=login&account_name=%3Cscript%3E&account_password=x"), 403},
        HostileCase{"raw_bytes_in_target",
                    Get("/bin/adminaccounts.exe?cmd=login&account_name=\xc3\x28\x80\x7f&account_password=\x01"), 403},
        HostileCase{"nul_in_request_line", "GET /ind\0ex.html HTTP/1.1\r\nHost: x\r\n\r\n"s, 400},
        HostileCase{"dot_dot_path", Get("/../../etc/passwd"), 404},
        HostileCase{"encoded_slashes_in_script_path", Get("/d/e/demo%2Fsample/sample/sample.js"), 404},
        HostileCase{"only_slashes", Get("//////"), 404},
        HostileCase{"absolute_form_target", Get("http://evil.example/index.html"), 404},
        HostileCase{"body_over_limit", FormPost + "Content-Length: 70000\r\n\r\n" + std::string(70000, 'a'), 413},
        HostileCase{"negative_content_length", FormPost + "Content-Length: -5\r\n\r\n", 0, RawEnding::CloseSending},
        HostileCase{"short_body", FormPost + "Content-Length: 100\r\n\r\naccount=demo", 0, RawEnding::CloseSending},
        HostileCase{"broken_chunks",
                    "POST /standin/publish HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n",
                    400},
        HostileCase{"broken_multipart",
                    "POST /standin/publish HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                    "Content-Length: 25\r\n\r\n--b\r\nbroken part\r\n--b--\r\n",
                    400},
        HostileCase{"odd_range", "GET / HTTP/1.1\r\nHost: x\r\nRange: bytes=999999-1,-0,5-2\r\n\r\n", 416},
        HostileCase{"pipelined_requests", Get("/") + Get("/terms.html") + Get("/nothing"), 200}),
    [](const auto& info) { return std::string(info.param.name); });

// A page in the user's browser that sends a request to the stand-in, across sites or
// through a host name of its own that resolves to 127.0.0.1, names its own host.
struct HostCase {
    // Also serves as the test's own name.
    const char* name;
    // The Host line's value; "PORT" stands for the service's port, nullptr for no line.
    const char* host;
    // Whether every request of the case must be answered with 421.
    bool refused;
};

// Prints the case by its name only.
void PrintTo(const HostCase& c, std::ostream* out) {
    *out << c.name;
}

class ForeignHostTest : public ::testing::TestWithParam<HostCase> {
protected:
    // Returns an empty string when host is nullptr, so the request goes without a Host line.
    // Otherwise the first PORT becomes the live port; with the service on 47630, localhost:PORT
    // becomes localhost:47630.
    std::string HostLine() {
        if (GetParam().host == nullptr) {
            return {};
        }
        std::string host = GetParam().host;
        const std::size_t at = host.find("PORT");
        if (at != std::string::npos) {
            host.replace(at, 4, std::to_string(m_standin.Port()));
        }
        return "Host: " + host + "\r\n";
    }

    TemporaryFolder m_directory{"skeinpost-standin"};
    RunningStandin m_standin{m_directory.Path() / "accounts.txt"};
};

TEST_P(ForeignHostTest, OnlyTheServicesOwnAddressIsAnswered) {
    // A valid first sign-up request; under an accepted host it reaches the account script, so
    // under a refused host it must not earn the marker.
    const std::string target = AccountScriptTarget(NewAccountQuery("Rebind_1", "secret1", "a@b.cd"));
    // A page, the account script and a form post, so the host check is seen on each kind of path
    // and not only on one.
    const std::vector<std::string> requests{
        "GET / HTTP/1.1\r\n" + HostLine() + "\r\n",
        "GET " + target + " HTTP/1.1\r\n" + HostLine() + "\r\n",
        "POST /standin/publish HTTP/1.1\r\n" + HostLine() +
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 12\r\n\r\naccount=demo",
    };
    for (const std::string& request : requests) {
        const std::string answer = SendRaw(m_standin.Port(), request, RawEnding::ReadOneAnswer);
        // A refused host gets 421 on every request. An accepted host may get any real answer
        // except 421, and status 0 would mean the connection closed without one.
        if (GetParam().refused) {
            EXPECT_EQ(StatusOf(answer), 421) << request.substr(0, 60);
        } else {
            EXPECT_NE(StatusOf(answer), 421) << request.substr(0, 60);
            EXPECT_NE(StatusOf(answer), 0) << request.substr(0, 60);
        }
        EXPECT_FALSE(GetParam().refused && HasMessageMarker(answer)) << "a refused request reached the script";
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, ForeignHostTest,
                         ::testing::Values(HostCase{"OwnAddress", "127.0.0.1:PORT", false},
                                           HostCase{"Localhost", "localhost:PORT", false},
                                           HostCase{"LocalhostInCapitals", "LocalHost:PORT", false},
                                           HostCase{"OtherSite", "evil.example", true},
                                           HostCase{"ReboundNameWithOurPort", "evil.example:PORT", true},
                                           HostCase{"OwnAddressWithoutPort", "127.0.0.1", true},
                                           HostCase{"OwnAddressOtherPort", "127.0.0.1:1", true},
                                           HostCase{"LocalhostAsASuffix", "localhost.evil.example:PORT", true},
                                           HostCase{"Empty", "", true}, HostCase{"NoHostLine", nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 400-character address is over the length limit, and its leading <b> must come back escaped,
// which the absence of "<b>xxx" shows.
TEST(HostileValuesTest, AnOverlongEmailIsRefusedAndEchoedEscaped) {
    TemporaryFolder directory{"skeinpost-standin"};
    RunningStandin standin(directory.Path() / "accounts.txt");
    const std::string email = "<b>" + std::string(400, 'x') + "@example.com";
    const httplib::Result answer = standin.Get(AccountScriptTarget(NewAccountQuery("Abc_9", "secret1", email)));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(answer->body.find("<b>xxx"), std::string::npos);
}

// Two first requests for one name both pass; closing with both tokens must create the account
// once.
TEST(HostileValuesTest, TwoOpenSignupsForOneNameCreateOneAccount) {
    TemporaryFolder directory{"skeinpost-standin"};
    RunningStandin standin(directory.Path() / "accounts.txt");
    std::vector<std::string> tokens;
    for (int i = 0; i < 2; ++i) {
        // Both first requests pass while the name is still free; the second replaces the first token.
        tokens.push_back(
            UiTokenIn(standin.Get(AccountScriptTarget(NewAccountQuery("Race_1", "secret1", "a@b.cd")))->body));
    }
    int created = 0;
    for (const std::string& token : tokens) {
        const httplib::Result answer = standin.Get(AccountScriptTarget(SignupCloseQuery("Race_1", token, "secret1")));
        ASSERT_TRUE(answer);
        // An answer without the marker counts as a created account, and only one of the two closes
        // may give one.
        created += HasMessageMarker(answer->body) ? 0 : 1;
    }
    EXPECT_EQ(created, 1);
}

TEST(HostileValuesTest, SignupsFromSeveralClientsAtOnceAreAllKept) {
    // 4 clients with 5 sign-ups each: 20 accounts written to one file while the requests overlap.
    constexpr int Clients = 4;
    constexpr int SignupsEach = 5;
    TemporaryFolder directory{"skeinpost-standin"};
    const std::filesystem::path accounts = directory.Path() / "accounts.txt";
    {
        // The inner scope stops this service before the restart, so the checks below see only what
        // reached the file.
        RunningStandin standin(accounts);
        std::vector<std::thread> clients;
        for (int c = 0; c < Clients; ++c) {
            clients.emplace_back([&standin, c] {
                // Each thread has its own client, and the service is captured by reference; that
                // holds because every thread is joined before the service goes out of scope.
                httplib::Client client("127.0.0.1", standin.Port());
                for (int i = 0; i < SignupsEach; ++i) {
                    const std::string name = "Par_" + std::to_string(c) + "_" + std::to_string(i);
                    const httplib::Result first =
                        client.Get(AccountScriptTarget(NewAccountQuery(name, "secret1", "a@b.cd")).c_str());
                    // A failed first request is skipped, and the log-in check below then reports
                    // the missing name.
                    if (first) {
                        client.Get(
                            AccountScriptTarget(SignupCloseQuery(name, UiTokenIn(first->body), "secret1")).c_str());
                    }
                }
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
    }
    // A second service on the same file must let all 20 names log in, so no overlapping write lost
    // another client's account.
    RunningStandin restarted(accounts);
    for (int c = 0; c < Clients; ++c) {
        for (int i = 0; i < SignupsEach; ++i) {
            const std::string name = "Par_" + std::to_string(c) + "_" + std::to_string(i);
            EXPECT_EQ(restarted.Get(AccountScriptTarget(LoginQuery(name, "secret1")))->status, 200) << name;
        }
    }
}

}  // namespace
}  // namespace ravelkit::standin::testing
