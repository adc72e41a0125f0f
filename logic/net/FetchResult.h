#pragma once

#include <string>
#include <utility>
#include <variant>

namespace ravelkit {

// Why a request failed outright, as far as the user can act on it.
enum class FetchFailure {
    // No connection to the service: refused, no route, a name not found, or no client to
    // make one (the network module not loaded).
    Unreachable,
    // Connected (or connecting), but the connection or the answer took longer than the
    // request's time limit.
    TimedOut,
    // The proxy the request was to go through refused it: it could not be reached, asked
    // for credentials it did not get (407), or would not open the tunnel.
    ProxyRefused,
    // The server's certificate was refused (not trusted, not for this host, expired): the
    // network may be one that catches connections for a sign-in page.
    CertificateRefused,
    // The service answered, but not with a page to take: a status other than 2xx, a
    // redirect, an answer too large or broken off.
    BadAnswer,
};

struct FetchError {
    FetchFailure kind = FetchFailure::Unreachable;
    // With ProxyRefused: the proxy as "host:port", never with its credentials; empty
    // otherwise.
    std::string proxy;

    friend bool operator==(const FetchError&, const FetchError&) = default;
};

// The answer's body, or why there is none.
class FetchResult final {
public:
    // The body of an answer that was taken.
    FetchResult(std::string page) : m_value(std::move(page)) {}        // NOLINT(google-explicit-constructor)
    FetchResult(const char* page) : m_value(std::string(page)) {}      // NOLINT(google-explicit-constructor)
    FetchResult(FetchError error) : m_value(std::move(error)) {}       // NOLINT(google-explicit-constructor)
    FetchResult(FetchFailure kind) : m_value(FetchError{kind, {}}) {}  // NOLINT(google-explicit-constructor)

    // True when there is a page.
    explicit operator bool() const { return std::holds_alternative<std::string>(m_value); }
    // The page; only when there is one.
    const std::string& operator*() const { return std::get<std::string>(m_value); }
    std::string& operator*() { return std::get<std::string>(m_value); }
    const std::string* operator->() const { return &std::get<std::string>(m_value); }
    // Why there is no page; only when there is none.
    const FetchError& Error() const { return std::get<FetchError>(m_value); }

    friend bool operator==(const FetchResult&, const FetchResult&) = default;
    friend bool operator==(const FetchResult& result, FetchFailure kind) {
        return !result && result.Error().kind == kind;
    }

private:
    std::variant<std::string, FetchError> m_value;
};

}  // namespace ravelkit
