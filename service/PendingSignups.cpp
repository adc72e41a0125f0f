/*
 * Holds sign-ups between their first and second request in a map keyed by name and guarded by one
 * mutex. Open hands out a random token and stamps the entry with a rising sequence number, which
 * eviction uses to find the oldest. Take removes an entry only when its token matches.
 */
#include "PendingSignups.h"

#include "Secrets.h"

namespace ravelkit::standin {

PendingSignups::PendingSignups(std::size_t capacity) : m_capacity(capacity == 0 ? 1 : capacity) {}

std::string PendingSignups::Open(const Account& account) {
    std::string token = RandomToken();
    std::lock_guard lock(m_mutex);
    // Erasing the name first means re-opening replaces its entry without evicting another one.
    m_entries.erase(account.name);
    if (m_entries.size() >= m_capacity) {
        ForgetOldestLocked();
    }
    m_entries[account.name] = Entry{account, token, m_nextSequence++};
    return token;
}

std::optional<Account> PendingSignups::Take(std::string_view name, std::string_view token) {
    std::lock_guard lock(m_mutex);
    const auto entry = m_entries.find(name);
    if (entry == m_entries.end() || !SecretsEqual(entry->second.token, token)) {
        return std::nullopt;
    }
    Account account = std::move(entry->second.account);
    m_entries.erase(entry);
    return account;
}

void PendingSignups::ForgetOldestLocked() {
    auto oldest = m_entries.begin();
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->second.sequence < oldest->second.sequence) {
            oldest = entry;
        }
    }
    if (oldest != m_entries.end()) {
        m_entries.erase(oldest);
    }
}

}  // namespace ravelkit::standin
