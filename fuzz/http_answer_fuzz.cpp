// Any bytes as the service's raw HTTP answer, served on loopback to the real libcurl
// transport: the result is a body or a failure, never a crash or a hang. Where the
// answer's form is plain enough to judge, the result must also be the right one: a
// status other than 1xx or 2xx, a Location header or a body over the limit fail, and
// a plain "200 OK" with a matching Content-Length gives its body. Each answer comes
// between two plain ones, as the wizard's second request follows its first: whatever
// the earlier request left in the transport must not harm this one, and this one must
// not harm the next. So a finding also shows again when its input is run alone.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CurlTransport.h"
#include "Endpoints.h"
#include "FuzzCheck.h"
#include "LoopbackHttpServer.h"

namespace ravelkit {
namespace {

constexpr std::size_t MaxBodyBytes = 1024;  // small, so that inputs can reach it
constexpr std::string_view PlainAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
constexpr std::string_view PlainBody = "ok";

CurlTransport::Limits FuzzLimits() {
    CurlTransport::Limits limits;
    limits.connect = std::chrono::seconds(1);
    limits.whole = std::chrono::seconds(2);
    limits.maxBodyBytes = MaxBodyBytes;
    return limits;
}

bool StartsWithCaseless(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

// The status of an answer that begins "HTTP/1.0 " or "HTTP/1.1 " with three digits and
// then a blank or CR; nothing for any other beginning.
std::optional<int> PlainStatus(std::string_view answer) {
    if (!answer.starts_with("HTTP/1.0 ") && !answer.starts_with("HTTP/1.1 ")) {
        return std::nullopt;
    }
    const std::string_view rest = answer.substr(9);
    if (rest.size() < 4 || rest.substr(0, 3).find_first_not_of("0123456789") != std::string_view::npos ||
        (rest[3] != ' ' && rest[3] != '\r')) {
        return std::nullopt;
    }
    return (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
}

// The header lines of an answer whose head uses CR LF throughout, up to the first
// empty line; nothing when the head holds a lone CR or LF, a NUL (libcurl ends the head
// at a line that begins with one) or has no end.
std::optional<std::string_view> PlainHead(std::string_view answer) {
    const std::size_t end = answer.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view head = answer.substr(0, end + 2);
    for (std::size_t i = 0; i < head.size(); ++i) {
        const bool crBeforeLf = head[i] == '\r' && i + 1 < head.size() && head[i + 1] == '\n';
        const bool lfAfterCr = head[i] == '\n' && i > 0 && head[i - 1] == '\r';
        if ((head[i] == '\r' && !crBeforeLf) || (head[i] == '\n' && !lfAfterCr) || head[i] == '\0') {
            return std::nullopt;
        }
    }
    return head;
}

bool HeadHasLocation(std::string_view head) {
    for (std::size_t lineStart = head.find("\r\n"); lineStart != std::string_view::npos;
         lineStart = head.find("\r\n", lineStart + 2)) {
        if (StartsWithCaseless(head.substr(lineStart + 2), "Location:")) {
            return true;
        }
    }
    return false;
}

// The body of an answer of exactly the form "HTTP/1.1 200 OK", one Content-Length line,
// the empty line and that many bytes, within the body limit.
std::optional<std::string_view> PlainOkBody(std::string_view answer) {
    constexpr std::string_view Start = "HTTP/1.1 200 OK\r\nContent-Length: ";
    if (!answer.starts_with(Start)) {
        return std::nullopt;
    }
    const std::string_view rest = answer.substr(Start.size());
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0 || digits > 4 || digits == std::string_view::npos || (rest[0] == '0' && digits > 1) ||
        !rest.substr(digits).starts_with("\r\n\r\n")) {
        return std::nullopt;
    }
    const std::size_t length = std::stoul(std::string(rest.substr(0, digits)));
    const std::string_view body = rest.substr(digits + 4);
    if (body.size() != length || length > MaxBodyBytes) {
        return std::nullopt;
    }
    return body;
}

void CheckOutcome(std::string_view answer, const FetchResult& result) {
    if (const std::optional<std::string_view> body = PlainOkBody(answer)) {
        Require(result && *result == *body, "a plain 200 answer does not give its body");
    }
    if (!result) {
        return;
    }
    Require(result->size() <= MaxBodyBytes, "a body over the limit was accepted");
    Require(result->size() <= answer.size(), "the body is longer than the whole answer");
    const std::optional<int> status = PlainStatus(answer);
    if (!status || *status / 100 == 1) {
        return;  // an interim answer: the final one follows, in a form judged by libcurl alone
    }
    Require(*status / 100 == 2, "an answer whose status is not 2xx was accepted");
    if (const std::optional<std::string_view> head = PlainHead(answer)) {
        Require(!HeadHasLocation(*head), "an answer with a Location header was accepted");
    }
}

}  // namespace
}  // namespace ravelkit

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ravelkit;
    using testing::LoopbackHttpServer;
    // Answers every request with the bytes last set, verbatim, then closes the connection.
    static LoopbackHttpServer server(LoopbackHttpServer::Keep::Nothing);
    static CurlTransport transport(FuzzLimits());
    static const std::string url = server.baseUrl() + Endpoints::AccountScriptPath + "?cmd=new_account";
    const auto fetchPlain = [] {
        server.setDefault(LoopbackHttpServer::Answer::Raw(std::string(PlainAnswer)));
        return transport.FetchPage(url, "Ravelkit");
    };
    static const bool warmedUp = fetchPlain() == std::string(PlainBody);
    Require(warmedUp, "a plain answer fails on the first request");

    const std::string answer(reinterpret_cast<const char*>(data), size);
    server.setDefault(LoopbackHttpServer::Answer::Raw(answer));
    CheckOutcome(answer, transport.FetchPage(url, "Ravelkit"));
    Require(fetchPlain() == std::string(PlainBody), "a plain answer fails after this answer");
    return 0;
}
