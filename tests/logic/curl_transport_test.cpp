#include "CurlTransport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "LoopbackHttpServer.h"

namespace ravelkit {
namespace {

using testing::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;
using namespace std::chrono_literals;

// Short limits keep the failing cases quick; each test that needs tighter ones says so.
CurlTransport::Limits TestLimits() {
    CurlTransport::Limits limits;
    limits.connect = 2s;
    limits.whole = 3s;
    return limits;
}

std::string ExpectedHead(const std::string& target, int port, const std::string& userAgent) {
    return "GET " + target + " HTTP/1.1\r\n" + "Host: 127.0.0.1:" + std::to_string(port) + "\r\n" +
           "Accept: text/html, */*\r\n" + "User-Agent: " + userAgent + "\r\n" + "Content-Type: text/html\r\n" + "\r\n";
}

// A whole-request limit far below the delay of LateAnswer().
CurlTransport::Limits ImpatientLimits() {
    CurlTransport::Limits limits = TestLimits();
    limits.whole = 300ms;
    return limits;
}

Answer LateAnswer() {
    Answer late = Answer::Ok("too late");
    late.delay = 20s;  // cut short when the server stops
    return late;
}

class CurlTransportTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    CurlTransport transport{TestLimits()};
};

// --- The request on the wire ---

// What FetchPage is given, and the request line and user agent that must go out.
struct WireCase {
    std::string name;
    std::string target;
    std::string userAgent;
    std::string sentTarget;
    std::string sentUserAgent;
};

void PrintTo(const WireCase& wireCase, std::ostream* out) {
    *out << wireCase.name;
}

class CurlTransportWireTest : public CurlTransportTest, public ::testing::WithParamInterface<WireCase> {};

// Exactly the fixed header lines, in their order, and nothing else.
TEST_P(CurlTransportWireTest, SendsExactlyTheFixedHeaderLines) {
    ASSERT_TRUE(transport.FetchPage(server.baseUrl() + GetParam().target, GetParam().userAgent));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], ExpectedHead(GetParam().sentTarget, server.port(), GetParam().sentUserAgent));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CurlTransportWireTest,
    ::testing::Values(WireCase{"AccountScriptQuery", "/bin/adminaccounts.exe?cmd=x&a=1", "Ravelkit",
                               "/bin/adminaccounts.exe?cmd=x&a=1", "Ravelkit"},
                      WireCase{"EmptyUserAgentGoesOutAsTheOldBrowserName", "/", "", "/", "Mozilla/3.0 (compatible)"},
                      WireCase{"BackslashesAreSentAsForwardSlashes", "/a\\b?loc=c:\\etc&x=\\\\", "Ravelkit",
                               "/a/b?loc=c:/etc&x=//", "Ravelkit"},
                      WireCase{"FragmentIsNotSent", "/page?a=1#part", "Ravelkit", "/page?a=1", "Ravelkit"}),
    [](const ::testing::TestParamInfo<WireCase>& info) { return info.param.name; });

TEST_F(CurlTransportTest, WorksFromAWorkerThread) {
    server.enqueue(Answer::Ok("from worker"));
    FetchResult answer = FetchFailure::Unreachable;
    std::thread worker([&] { answer = transport.FetchPage(server.baseUrl() + "/", "Ravelkit"); });
    worker.join();
    EXPECT_EQ(answer, "from worker");
}

// Only http and https: an ftp client would connect and wait for a greeting.
TEST_F(CurlTransportTest, SchemesOtherThanHttpAreRefusedBeforeAnyConnection) {
    EXPECT_FALSE(transport.FetchPage("file:///etc/hostname", "Ravelkit"));
    EXPECT_FALSE(transport.FetchPage("ftp://127.0.0.1:" + std::to_string(server.port()) + "/", "Ravelkit"));
    EXPECT_TRUE(server.requests().empty());
}

// --- Answers: which give a body and which count as failed ---

struct AnswerCase {
    std::string name;
    Answer answer;
    FetchResult expected;
};

void PrintTo(const AnswerCase& answerCase, std::ostream* out) {
    *out << answerCase.name;
}

Answer WithHeader(Answer answer, std::string line) {
    answer.headers.push_back(std::move(line));
    return answer;
}

Answer Cut(std::string body, std::size_t after, bool reset) {
    Answer answer = Answer::Ok(std::move(body));
    answer.cutAfter = after;
    answer.reset = reset;
    return answer;
}

Answer Dripped(std::string body) {
    Answer answer = Answer::Ok(std::move(body));
    answer.drip = 5ms;
    return answer;
}

// `count` header lines of `length` bytes each, CR LF included.
Answer WithHeaderLines(std::size_t count, std::size_t length) {
    Answer answer = Answer::Ok("ok");
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "X-" + std::to_string(i) + ": ";
        answer.headers.push_back(name + std::string(length - name.size() - 2, 'v'));
    }
    return answer;
}

const std::string Hundred(100, 'x');

class CurlTransportAnswerTest : public CurlTransportTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CurlTransportAnswerTest, GivesTheBodyOrFails) {
    server.enqueue(GetParam().answer);
    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/bin/adminaccounts.exe?cmd=new_account", "Ravelkit"),
              GetParam().expected);
    EXPECT_EQ(server.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CurlTransportAnswerTest,
    ::testing::Values(
        AnswerCase{"PageBody", Answer::Ok("<html><!--message--></html>"), "<html><!--message--></html>"},
        AnswerCase{"BytesKeptAsTheyAre", Answer::Ok(std::string("a\0b\xE9\xFF\r\n", 7)),
                   std::string("a\0b\xE9\xFF\r\n", 7)},
        AnswerCase{"EmptyBody", Answer::Ok(""), ""}, AnswerCase{"NoContent", Answer::Status(204), ""},
        AnswerCase{"DrippedBody", Dripped("slowly"), "slowly"},
        AnswerCase{"NotFound", Answer::Status(404, "<html>missing</html>"), FetchFailure::BadAnswer},
        AnswerCase{"ServerError", Answer::Status(500, "<html><!--message--></html>"), FetchFailure::BadAnswer},
        AnswerCase{"Redirect", WithHeader(Answer::Status(302, "moved"), "Location: /elsewhere"),
                   FetchFailure::BadAnswer},
        AnswerCase{"RedirectWithoutLocation", Answer::Status(301), FetchFailure::BadAnswer},
        AnswerCase{"OkWithLocation", WithHeader(Answer::Ok("body"), "Location: http://127.0.0.1/"),
                   FetchFailure::BadAnswer},
        AnswerCase{"OkWithLowerCaseLocation", WithHeader(Answer::Ok("body"), "location: /x"), FetchFailure::BadAnswer},
        AnswerCase{"DroppedWithoutAnswer", Answer::Drop(), FetchFailure::Unreachable},
        AnswerCase{"ClosedInTheMiddleOfTheBody", Cut(Hundred, 10, false), FetchFailure::BadAnswer},
        AnswerCase{"ResetInTheMiddleOfTheBody", Cut(Hundred, 10, true), FetchFailure::BadAnswer},
        AnswerCase{"Http10CloseDelimited", Answer::Raw("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nuntil close"),
                   "until close"},
        AnswerCase{
            "Chunked",
            Answer::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n"),
            "hello world"},
        AnswerCase{"ChunkedCutShort",
                   Answer::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"),
                   FetchFailure::BadAnswer},
        AnswerCase{"InterimContinueThenOk",
                   Answer::Raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"), "ok"},
        AnswerCase{
            "LocationOnlyOnTheInterimAnswer",
            Answer::Raw("HTTP/1.1 100 Continue\r\nLocation: /x\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"),
            "ok"},
        AnswerCase{"BrokenStatusLine", Answer::Raw("HTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"),
                   FetchFailure::BadAnswer},
        AnswerCase{"StatusLineWithoutCode", Answer::Raw("HTTP/1.1 OK\r\nContent-Length: 2\r\n\r\nok"),
                   FetchFailure::BadAnswer},
        AnswerCase{"NoHttpAtAll", Answer::Raw("just some text\n"), FetchFailure::BadAnswer}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// --- Limits ---

TEST_F(CurlTransportTest, RefusedConnectionFails) {
    const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/";
    EXPECT_EQ(transport.FetchPage(url, "Ravelkit"), FetchFailure::Unreachable);
}

TEST_F(CurlTransportTest, ServiceThatNeverAnswersRunsOutOfTime) {
    CurlTransport impatient(ImpatientLimits());
    server.enqueue(LateAnswer());
    EXPECT_EQ(impatient.FetchPage(server.baseUrl() + "/", "Ravelkit"), FetchFailure::TimedOut);
}

// The limit covers the whole request, not only silence: a trickle does not keep it alive.
TEST_F(CurlTransportTest, BodyThatKeepsTricklingRunsOutOfTime) {
    CurlTransport::Limits limits = TestLimits();
    limits.whole = 300ms;
    CurlTransport impatient(limits);
    Answer trickle = Answer::Ok(std::string(200, 'x'));
    trickle.drip = 50ms;
    server.enqueue(trickle);
    EXPECT_EQ(impatient.FetchPage(server.baseUrl() + "/", "Ravelkit"), FetchFailure::TimedOut);
}

struct SizeCase {
    std::string name;
    Answer answer;
    bool accepted;
};

void PrintTo(const SizeCase& sizeCase, std::ostream* out) {
    *out << sizeCase.name;
}

class CurlTransportSizeTest : public CurlTransportTest, public ::testing::WithParamInterface<SizeCase> {};

// The body and the header lines each have a limit, here 1000 bytes.
TEST_P(CurlTransportSizeTest, AnswerAboveALimitFails) {
    CurlTransport::Limits limits = TestLimits();
    limits.maxBodyBytes = 1000;
    limits.maxHeaderBytes = 1000;
    CurlTransport small(limits);
    server.enqueue(GetParam().answer);
    const auto answer = small.FetchPage(server.baseUrl() + "/", "Ravelkit");
    EXPECT_EQ(static_cast<bool>(answer), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(answer, FetchFailure::BadAnswer);
    }
}

std::string Chunked(std::size_t size) {
    std::string answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t sent = 0; sent < size; sent += 100) {
        answer += "64\r\n" + std::string(100, 'y') + "\r\n";
    }
    return answer + "0\r\n\r\n";
}

INSTANTIATE_TEST_SUITE_P(Sizes, CurlTransportSizeTest,
                         ::testing::Values(SizeCase{"AtTheLimit", Answer::Ok(std::string(1000, 'x')), true},
                                           SizeCase{"OneByteOver", Answer::Ok(std::string(1001, 'x')), false},
                                           SizeCase{"ChunkedAtTheLimit", Answer::Raw(Chunked(1000)), true},
                                           SizeCase{"ChunkedWithoutAnnouncedLength", Answer::Raw(Chunked(1100)), false},
                                           SizeCase{"CloseDelimitedMegabytes",
                                                    Answer::Raw("HTTP/1.0 200 OK\r\n\r\n" + std::string(4 << 20, 'z')),
                                                    false}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// --- The line on standard error ---

constexpr const char* Password = "Zq7Secret_Pw";
const std::string SecretQuery = std::string("cmd=new_account&account_name=Abc_9&account_password=") + Password;

// A failed request and the reason and status its line must give.
struct FailureLineCase {
    std::string name;
    Answer answer;
    std::string reason;
    std::string status;
};

void PrintTo(const FailureLineCase& lineCase, std::ostream* out) {
    *out << lineCase.name;
}

class CurlTransportFailureLineTest : public CurlTransportTest, public ::testing::WithParamInterface<FailureLineCase> {};

// One line with libcurl's reason and the status, and not a trace of the password.
TEST_P(CurlTransportFailureLineTest, NamesTheReasonAndStatusButNeverThePassword) {
    CurlTransport::Limits limits = TestLimits();
    limits.maxBodyBytes = 1000;
    CurlTransport small(limits);
    server.enqueue(GetParam().answer);
    ::testing::internal::CaptureStderr();
    const auto answer = small.FetchPage(server.baseUrl() + "/bin/adminaccounts.exe?" + SecretQuery, "Ravelkit");
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answer);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
    EXPECT_TRUE(written.ends_with("(HTTP status " + GetParam().status + ")\n")) << written;
    EXPECT_NE(written.find(GetParam().reason), std::string::npos) << written;
    EXPECT_EQ(written.find(Password), std::string::npos) << written;
    EXPECT_EQ(written.find("adminaccounts"), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CurlTransportFailureLineTest,
    ::testing::Values(
        FailureLineCase{"NotFound", Answer::Status(404, "missing"), "status is not 2xx", "404"},
        FailureLineCase{"Redirect", WithHeader(Answer::Status(302), "Location: /elsewhere"), "Location", "302"},
        FailureLineCase{"AnnouncedTooLarge", Answer::Ok(std::string(1001, 'x')), "Maximum file size exceeded", "200"},
        FailureLineCase{"StreamedTooLarge", Answer::Raw(Chunked(1100)), "larger than 1000 bytes", "200"},
        FailureLineCase{"HeaderLinesTooLarge", WithHeaderLines(70, 1000), "header lines are larger than 65536 bytes",
                        "200"},
        FailureLineCase{"DroppedWithoutAnswer", Answer::Drop(), "Empty reply from server", "0"},
        FailureLineCase{"ClosedInTheMiddleOfTheBody", Cut(Hundred, 10, false), "transfer closed", "200"},
        FailureLineCase{"NoHttpAtAll", Answer::Raw("just some text\n"), "HTTP/0.9", "0"}),
    [](const ::testing::TestParamInfo<FailureLineCase>& info) { return info.param.name; });

// Failures before any answer: the URL, which libcurl may quote, holds the password too.
TEST_F(CurlTransportTest, FailureLineBeforeAnyAnswerHoldsNoPassword) {
    const std::string closed = std::to_string(LoopbackHttpServer::ClosedPort());
    for (const std::string& url : {"http://127.0.0.1:" + closed + "/bin/adminaccounts.exe?" + SecretQuery,
                                   "ftp://127.0.0.1:" + closed + "/?" + SecretQuery,
                                   "http://127.0.0.1:99999999/?" + SecretQuery, "http://[::1/?" + SecretQuery,
                                   std::string("http://") + Password + "@127.0.0.1:" + closed + "/?" + SecretQuery}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(transport.FetchPage(url, "Ravelkit"));
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(written.starts_with("Ravelkit: request to the service failed: ")) << written;
        EXPECT_TRUE(written.ends_with("(HTTP status 0)\n")) << written;
        EXPECT_EQ(written.find(Password), std::string::npos) << written;
    }
}

TEST_F(CurlTransportTest, SuccessWritesNothing) {
    server.enqueue(Answer::Ok("fine"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/?" + SecretQuery, "Ravelkit"), "fine");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// --- One transport for the whole run ---

// The window keeps one transport for every request: a request that failed leaves nothing
// behind that changes the next one, and each request has a connection of its own.
TEST_F(CurlTransportTest, RequestAfterFailuresGoesOutAfresh) {
    CurlTransport::Limits limits = TestLimits();
    limits.maxBodyBytes = 1000;
    CurlTransport reused(limits);
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/";
    EXPECT_EQ(reused.FetchPage(refused, "First"), FetchFailure::Unreachable);
    Answer redirect = Answer::Status(302);
    redirect.headers.push_back("Location: /elsewhere");
    server.enqueue(redirect);
    EXPECT_EQ(reused.FetchPage(server.baseUrl() + "/moved", "Second"), FetchFailure::BadAnswer);
    server.enqueue(Answer::Ok(std::string(1001, 'x')));
    EXPECT_EQ(reused.FetchPage(server.baseUrl() + "/large", "Third"), FetchFailure::BadAnswer);
    server.enqueue(Answer::Status(500, "broken"));
    EXPECT_EQ(reused.FetchPage(server.baseUrl() + "/broken", "Fourth"), FetchFailure::BadAnswer);

    server.enqueue(Answer::Ok("fine"));
    EXPECT_EQ(reused.FetchPage(server.baseUrl() + "/last?x=1", ""), "fine");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0], ExpectedHead("/moved", server.port(), "Second"));
    EXPECT_EQ(requests[3], ExpectedHead("/last?x=1", server.port(), "Mozilla/3.0 (compatible)"));
}

// A request cut short by the time limit leaves the transport ready for the next.
TEST_F(CurlTransportTest, RequestAfterATimeOutGoesThrough) {
    CurlTransport impatient(ImpatientLimits());
    server.enqueue(LateAnswer());
    EXPECT_EQ(impatient.FetchPage(server.baseUrl() + "/slow", "Ravelkit"), FetchFailure::TimedOut);

    LoopbackHttpServer prompt;
    prompt.enqueue(Answer::Ok("in time"));
    EXPECT_EQ(impatient.FetchPage(prompt.baseUrl() + "/quick", "Ravelkit"), "in time");
}

// --- Connections ---

Answer KeptOpen(std::string body) {
    Answer answer = Answer::Ok(std::move(body));
    answer.keepOpen = true;
    return answer;
}

// Within a conversation the next request goes over the connection the last one left open,
// also from another thread (as each of the wizard's requests has its own); a server that
// closes it gets a new one. Outside one each request connects anew.
TEST_F(CurlTransportTest, AConversationKeepsItsConnectionWhereTheServerDoes) {
    const struct {
        const char* name;
        bool conversation;
        bool keepOpen;
        int connections;
    } runs[] = {
        {"conversation, server keeps the connection", true, true, 1},
        {"conversation, server closes it", true, false, 2},
        {"no conversation, server would keep it", false, true, 2},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        LoopbackHttpServer service;
        CurlTransport client(TestLimits());
        for (const char* body : {"one", "two"}) {
            service.enqueue(run.keepOpen ? KeptOpen(body) : Answer::Ok(body));
        }
        if (run.conversation) {
            client.BeginConversation();
        }
        EXPECT_EQ(client.FetchPage(service.baseUrl() + "/a", "Ravelkit"), "one");
        FetchResult second = FetchFailure::Unreachable;
        std::thread worker([&] { second = client.FetchPage(service.baseUrl() + "/b", "Ravelkit"); });
        worker.join();
        EXPECT_EQ(second, "two");
        if (run.conversation) {
            client.EndConversation();
        }
        EXPECT_EQ(service.connections(), run.connections);
        const auto requests = service.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0], ExpectedHead("/a", service.port(), "Ravelkit"));
        EXPECT_EQ(requests[1], ExpectedHead("/b", service.port(), "Ravelkit"));
    }
}

// Requests from two threads through one transport at once each get their own answer.
TEST_F(CurlTransportTest, RequestsFromTwoThreadsAtOnceBothGoThrough) {
    server.enqueue(Answer::Ok("one"));
    server.enqueue(Answer::Ok("two"));
    FetchResult first = FetchFailure::Unreachable;
    FetchResult second = FetchFailure::Unreachable;
    std::thread a([&] { first = transport.FetchPage(server.baseUrl() + "/a", "Ravelkit"); });
    std::thread b([&] { second = transport.FetchPage(server.baseUrl() + "/b", "Ravelkit"); });
    a.join();
    b.join();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(server.requests().size(), 2u);
}

// With the shipped limit of 16 MiB: an answer that announces a gigabyte is refused at
// once, and one that streams past the limit without announcing its length is cut off
// there, so a hostile service can never make the wizard hold more than the limit.
TEST_F(CurlTransportTest, ShippedLimitStopsHugeAnswers) {
    // The shipped body limit; a time limit that 16 MB over loopback never reaches, also
    // on a busy machine and under Wine.
    CurlTransport::Limits limits;
    limits.whole = 60s;
    CurlTransport shipped(limits);

    server.enqueue(Answer::Raw("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n" + std::string(4096, 'g')));
    EXPECT_EQ(shipped.FetchPage(server.baseUrl() + "/", "Ravelkit"), FetchFailure::BadAnswer);

    const std::size_t justOver = limits.maxBodyBytes + 1;
    server.enqueue(Answer::Raw("HTTP/1.0 200 OK\r\n\r\n" + std::string(justOver, 'h')));
    EXPECT_EQ(shipped.FetchPage(server.baseUrl() + "/", "Ravelkit"), FetchFailure::BadAnswer);

    server.enqueue(Answer::Raw("HTTP/1.0 200 OK\r\n\r\n" + std::string(limits.maxBodyBytes, 'h')));
    const auto atTheLimit = shipped.FetchPage(server.baseUrl() + "/", "Ravelkit");
    ASSERT_TRUE(atTheLimit);
    EXPECT_EQ(atTheLimit->size(), limits.maxBodyBytes);
}

// --- Header lines: a cap of our own, as on the body ---

// Forty interim answers (28 bytes each) before the real one.
Answer ManyInterimAnswers() {
    std::string raw;
    for (int i = 0; i < 40; ++i) {
        raw += "HTTP/1.1 100 Continue\r\n\r\n";
    }
    return Answer::Raw(raw + "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
}

INSTANTIATE_TEST_SUITE_P(HeaderSizes, CurlTransportSizeTest,
                         ::testing::Values(SizeCase{"WellUnder", WithHeaderLines(5, 100), true},
                                           SizeCase{"OneLongLine", WithHeaderLines(1, 1500), false},
                                           SizeCase{"ManyShortLines", WithHeaderLines(60, 20), false},
                                           SizeCase{"InterimAnswersCountToo", ManyInterimAnswers(), false}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// With the shipped limit: 200 KB of header lines, each far below libcurl's own limit for
// one line and together below its limit for a whole answer (300 KB from 7.84), are
// refused.
TEST_F(CurlTransportTest, ShippedLimitStopsHugeHeaders) {
    CurlTransport shipped{CurlTransport::Limits{}};
    server.enqueue(WithHeaderLines(200, 1000));
    EXPECT_EQ(shipped.FetchPage(server.baseUrl() + "/", "Ravelkit"), FetchFailure::BadAnswer);
    server.enqueue(WithHeaderLines(20, 1000));
    EXPECT_EQ(shipped.FetchPage(server.baseUrl() + "/", "Ravelkit"), "ok");
}

// --- The options every request's handle gets ---

std::optional<long> OptionValue(const std::vector<CurlTransport::NumberOption>& options, CURLoption option) {
    for (const CurlTransport::NumberOption& number : options) {
        if (number.option == static_cast<long>(option)) {
            return number.value;
        }
    }
    return std::nullopt;
}

// Set on every handle, not left to the defaults of whichever libcurl and TLS library the
// program meets (Schannel on Windows still offers TLS 1.0 and 1.1).
TEST(CurlTransportOptionsTest, TlsOneTwoAtLeastAndBothChecksAreSetExplicitly) {
    const auto options = CurlTransport::NumberOptions(CurlTransport::Limits{});
    EXPECT_EQ(OptionValue(options, CURLOPT_SSLVERSION), static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    EXPECT_EQ(OptionValue(options, CURLOPT_SSL_VERIFYPEER), 1L);
    EXPECT_EQ(OptionValue(options, CURLOPT_SSL_VERIFYHOST), 2L);
    EXPECT_EQ(OptionValue(options, CURLOPT_NOSIGNAL), 1L);
    EXPECT_EQ(OptionValue(options, CURLOPT_FOLLOWLOCATION), 0L);
}

}  // namespace
}  // namespace ravelkit
