#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Account.h"

namespace ravelkit::standin {

// Sign-ups that passed the first request and wait for the second: the account asked
// for and the token handed out in the ui field. Bounded: past `capacity` the oldest
// sign-up is forgotten. Safe to use from the server's worker threads.
class PendingSignups final {
public:
    static constexpr std::size_t DefaultCapacity = 1000;

    explicit PendingSignups(std::size_t capacity = DefaultCapacity);
    PendingSignups(const PendingSignups&) = delete;
    PendingSignups& operator=(const PendingSignups&) = delete;

    // Remembers the sign-up and returns its fresh token; a pending sign-up for the
    // same name is replaced.
    std::string Open(const Account& account);

    // The pending account when `token` is the one handed out for `name`; the sign-up
    // is then no longer pending. A wrong token leaves it pending.
    std::optional<Account> Take(std::string_view name, std::string_view token);

private:
    struct Entry {
        Account account;
        std::string token;
        std::uint64_t sequence = 0;
    };

    void ForgetOldestLocked();

    std::size_t m_capacity;
    std::mutex m_mutex;
    std::map<std::string, Entry, std::less<>> m_entries;
    std::uint64_t m_nextSequence = 0;
};

}  // namespace ravelkit::standin
