#include "CurlLibrary.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CurlTransport.h"
#include "LoopbackHttpServer.h"

namespace ravelkit {
namespace {

using testing::LoopbackHttpServer;
using namespace std::chrono_literals;

CurlTransport::Limits ShortLimits() {
    CurlTransport::Limits limits;
    limits.connect = 2s;
    limits.whole = 3s;
    return limits;
}

// The system's libcurl is found under its usual name and carries every function.
TEST(CurlLibraryTest, SystemLibraryLoadsWithEveryFunction) {
    const CurlLibrary::FunctionTable* curl = CurlLibrary::System().Functions();
    ASSERT_NE(curl, nullptr);
    EXPECT_NE(curl->easyInit, nullptr);
    EXPECT_NE(curl->slistFreeAll, nullptr);
    EXPECT_EQ(CurlLibrary::System().Functions(), curl);  // loaded once
}

TEST(CurlLibraryTest, LaterCandidateIsTriedWhenTheFirstIsMissing) {
    CurlLibrary library({{"ravelkit-no-such-library", 4}, {"curl", 4}});
    LoopbackHttpServer server;
    server.enqueue(LoopbackHttpServer::Answer::Ok("found"));
    CurlTransport transport(ShortLimits(), library);

    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/", "Ravelkit"), "found");
}

struct UnusableCase {
    std::string name;
    std::vector<CurlLibrary::LibraryFile> candidates;
};

void PrintTo(const UnusableCase& unusable, std::ostream* out) {
    *out << unusable.name;
}

class CurlLibraryUnusableTest : public ::testing::TestWithParam<UnusableCase> {};

// Without a usable libcurl every request fails, none reaches the service, and the
// library is not tried again for each request.
TEST_P(CurlLibraryUnusableTest, EveryRequestFailsWithoutConnecting) {
    CurlLibrary library(GetParam().candidates);
    LoopbackHttpServer server;
    server.enqueue(LoopbackHttpServer::Answer::Ok("never fetched"));
    CurlTransport transport(ShortLimits(), library);

    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/", "Ravelkit"), std::nullopt);
    EXPECT_EQ(transport.FetchPage(server.baseUrl() + "/again", "Ravelkit"), std::nullopt);

    EXPECT_EQ(library.Functions(), nullptr);
    EXPECT_TRUE(server.requests().empty());
}

// zlib is in every Qt program, and has none of libcurl's functions.
INSTANTIATE_TEST_SUITE_P(Libraries, CurlLibraryUnusableTest,
                         ::testing::Values(UnusableCase{"NoSuchFile", {{"ravelkit-no-such-library", 4}}},
                                           UnusableCase{"NotLibcurl", {{"z", 1}}}, UnusableCase{"NoCandidates", {}}),
                         [](const ::testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ravelkit
