#include "CurlTransport.h"

#include <gtest/gtest.h>

#include <string>

#include "LoopbackHttpServer.h"

namespace ravelkit {
namespace {

using testing::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;
using namespace std::chrono_literals;

const std::string AccountScript = "/bin/adminaccounts.exe?cmd=new_account";

// Answers whose header lines are malformed in ways a broken or hostile server can send.
class CurlTransportHeaderLinesTest : public ::testing::Test {
protected:
    FetchResult Fetch() { return transport.FetchPage(server.baseUrl() + AccountScript, "Ravelkit"); }

    LoopbackHttpServer server;
    CurlTransport transport{CurlTransport::Limits{2s, 3s, 1024}};
};

// A header line whose name merely begins with "HTTP/" is not the status line of a new
// answer: the Location header before it still makes the answer a failure.
TEST_F(CurlTransportHeaderLinesTest, LocationStaysSeenAfterAHeaderNamedLikeAStatusLine) {
    server.enqueue(Answer::Raw("HTTP/1.1 200 OK\r\nLocation: /elsewhere\r\nHTTP/x: y\r\nContent-Length: 2\r\n\r\nok"));
    EXPECT_EQ(Fetch(), FetchFailure::BadAnswer);
}

// A continuation line (one that begins with a blank) as the first header of an answer
// has no header to continue. After an earlier request it must not reach back into the
// earlier answer's headers (under AddressSanitizer: no use of freed memory).
TEST_F(CurlTransportHeaderLinesTest, ContinuationLineFirstAfterAnEarlierAnswerFails) {
    server.enqueue(Answer::Raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    server.enqueue(Answer::Raw("HTTP/1.1 200 OK\r\n X: y\r\nContent-Length: 2\r\n\r\nok"));
    EXPECT_EQ(Fetch(), "ok");
    EXPECT_EQ(Fetch(), FetchFailure::BadAnswer);
}

}  // namespace
}  // namespace ravelkit
