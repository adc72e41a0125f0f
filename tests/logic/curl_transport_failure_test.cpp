#include <curl/curl.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "TransferFailure.h"

namespace ravelkit {
namespace {

constexpr const char* Proxy = "proxy.example:3128";

TransferOutcome Direct(CURLcode performed, long status = 0) {
    TransferOutcome outcome;
    outcome.performed = performed;
    outcome.status = status;
    return outcome;
}

TransferOutcome ThroughProxy(CURLcode performed, long status = 0, long connectStatus = 0) {
    TransferOutcome outcome = Direct(performed, status);
    outcome.proxyConnectStatus = connectStatus;
    outcome.proxy = Proxy;
    return outcome;
}

TransferOutcome CertificateRefusedByThePlatform() {
    TransferOutcome outcome = Direct(CURLE_ABORTED_BY_CALLBACK);
    outcome.certificateRefused = true;
    return outcome;
}

TransferOutcome AnswerRefused(long status) {
    TransferOutcome outcome = Direct(CURLE_OK, status);
    outcome.answerRefused = true;
    return outcome;
}

struct OutcomeCase {
    std::string name;
    TransferOutcome outcome;
    std::optional<FetchError> expected;
};

void PrintTo(const OutcomeCase& value, std::ostream* out) {
    *out << value.name;
}

FetchError Kind(FetchFailure kind) {
    return FetchError{kind, {}};
}

class TransferFailureTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(TransferFailureTest, TellsWhatHappened) {
    EXPECT_EQ(FailureOf(GetParam().outcome), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, TransferFailureTest,
    ::testing::Values(
        OutcomeCase{"Page", Direct(CURLE_OK, 200), std::nullopt},
        OutcomeCase{"NoContent", Direct(CURLE_OK, 204), std::nullopt},
        OutcomeCase{"PageThroughAProxy", ThroughProxy(CURLE_OK, 200, 200), std::nullopt},
        OutcomeCase{"Refused", Direct(CURLE_COULDNT_CONNECT), Kind(FetchFailure::Unreachable)},
        OutcomeCase{"NameNotFound", Direct(CURLE_COULDNT_RESOLVE_HOST), Kind(FetchFailure::Unreachable)},
        OutcomeCase{"ClosedWithoutAnswer", Direct(CURLE_GOT_NOTHING), Kind(FetchFailure::Unreachable)},
        OutcomeCase{"HandshakeFailed", Direct(CURLE_SSL_CONNECT_ERROR), Kind(FetchFailure::Unreachable)},
        OutcomeCase{"TimedOut", Direct(CURLE_OPERATION_TIMEDOUT), Kind(FetchFailure::TimedOut)},
        OutcomeCase{"TimedOutInTheBody", Direct(CURLE_OPERATION_TIMEDOUT, 200), Kind(FetchFailure::TimedOut)},
        OutcomeCase{"TimedOutThroughAProxy", ThroughProxy(CURLE_OPERATION_TIMEDOUT), Kind(FetchFailure::TimedOut)},
        OutcomeCase{"CertificateNotTrusted", Direct(CURLE_PEER_FAILED_VERIFICATION),
                    Kind(FetchFailure::CertificateRefused)},
        OutcomeCase{"CertificateIssuerRefused", Direct(CURLE_SSL_ISSUER_ERROR), Kind(FetchFailure::CertificateRefused)},
        OutcomeCase{"CertificateStatusRefused", Direct(CURLE_SSL_INVALIDCERTSTATUS),
                    Kind(FetchFailure::CertificateRefused)},
        OutcomeCase{"CertificateRefusedByThePlatform", CertificateRefusedByThePlatform(),
                    Kind(FetchFailure::CertificateRefused)},
        OutcomeCase{"ServiceCertificateBehindAProxy", ThroughProxy(CURLE_PEER_FAILED_VERIFICATION, 0, 200),
                    Kind(FetchFailure::CertificateRefused)},
        OutcomeCase{"ProxyAsksForCredentials", ThroughProxy(CURLE_COULDNT_CONNECT, 0, 407),
                    FetchError{FetchFailure::ProxyRefused, Proxy}},
        OutcomeCase{"ProxyRefusesTheTunnel", ThroughProxy(CURLE_RECV_ERROR, 0, 403),
                    FetchError{FetchFailure::ProxyRefused, Proxy}},
        OutcomeCase{"ProxyAsksForCredentialsWithoutATunnel", ThroughProxy(CURLE_OK, 407),
                    FetchError{FetchFailure::ProxyRefused, Proxy}},
        OutcomeCase{"ProxyNotListening", ThroughProxy(CURLE_COULDNT_CONNECT),
                    FetchError{FetchFailure::ProxyRefused, Proxy}},
        OutcomeCase{"ProxyNameNotFound", ThroughProxy(CURLE_COULDNT_RESOLVE_PROXY),
                    FetchError{FetchFailure::ProxyRefused, Proxy}},
        OutcomeCase{"ServiceAnswersNotFoundThroughAProxy", ThroughProxy(CURLE_OK, 404, 200),
                    Kind(FetchFailure::BadAnswer)},
        OutcomeCase{"DirectAnswer407IsTheService", Direct(CURLE_OK, 407), Kind(FetchFailure::BadAnswer)},
        OutcomeCase{"NotFound", Direct(CURLE_OK, 404), Kind(FetchFailure::BadAnswer)},
        OutcomeCase{"Redirect", AnswerRefused(302), Kind(FetchFailure::BadAnswer)},
        OutcomeCase{"OkWithLocation", AnswerRefused(200), Kind(FetchFailure::BadAnswer)},
        OutcomeCase{"BrokenOff", Direct(CURLE_PARTIAL_FILE, 200), Kind(FetchFailure::BadAnswer)},
        OutcomeCase{"ResetInTheBody", Direct(CURLE_RECV_ERROR, 200), Kind(FetchFailure::BadAnswer)},
        OutcomeCase{"AnnouncedTooLarge", Direct(CURLE_FILESIZE_EXCEEDED, 200), Kind(FetchFailure::BadAnswer)}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

struct ProxyAddressCase {
    std::string name;
    std::string address;
    std::string hostPort;
};

void PrintTo(const ProxyAddressCase& value, std::ostream* out) {
    *out << value.name;
}

class ProxyHostPortTest : public ::testing::TestWithParam<ProxyAddressCase> {};

// The user reads where the proxy is, never the credentials written into its address.
TEST_P(ProxyHostPortTest, NamesTheProxyWithoutItsCredentials) {
    EXPECT_EQ(ProxyHostPort(GetParam().address), GetParam().hostPort);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ProxyHostPortTest,
    ::testing::Values(ProxyAddressCase{"WithPort", "http://proxy.example:3128", "proxy.example:3128"},
                      ProxyAddressCase{"WithCredentials", "http://jo:secret@proxy.example:8080/", "proxy.example:8080"},
                      ProxyAddressCase{"WithoutScheme", "proxy.example:3128", "proxy.example:3128"},
                      ProxyAddressCase{"SchemesPort", "http://proxy.example", "proxy.example:80"},
                      ProxyAddressCase{"Address", "http://10.0.0.1:3128", "10.0.0.1:3128"},
                      ProxyAddressCase{"Unreadable", "http://[broken", ""}),
    [](const ::testing::TestParamInfo<ProxyAddressCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ravelkit
