/*
 * Keeps the accounts in a map keyed by name, guarded by one mutex, and mirrors the map to the
 * accounts file. Load fills the map from the file, and AddMissing merges accounts into memory
 * only. Add and Publish change the map and then call SaveLocked, which rewrites the whole file
 * through ReplaceFileAtomically while the lock is still held. When that write fails, both undo
 * their change, so memory keeps matching the file.
 */
#include "AccountStore.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "AccountFileFormat.h"
#include "Secrets.h"

namespace ravelkit::standin {

namespace {

// write may accept fewer bytes than asked, so the loop goes on from where it stopped. An
// interrupted call is retried, while an error or a zero-byte write fails the whole write.
bool WriteAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes beside the target and renames over it, so readers see the old or the new
// file, never a part. mkstemp creates the file readable by its owner only, which
// suits a file of passwords.
bool ReplaceFileAtomically(const std::filesystem::path& target, const std::string& data) {
    // mkstemp replaces the six X's with a unique suffix in place, which is why the template is a
    // modifiable string.
    std::string temporary = target.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    // fsync before the rename makes the data reach the disk before the target name points to it.
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // On any failure the temporary file is removed and the target is left untouched.
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

AccountStore::AccountStore(std::filesystem::path file) : m_file(std::move(file)) {}

std::vector<std::string> AccountStore::Load() {
    std::lock_guard lock(m_mutex);
    m_accounts.clear();
    std::error_code error;
    if (!std::filesystem::exists(m_file, error)) {
        return {};
    }
    std::ifstream in(m_file, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(m_file, error)) {
        throw std::runtime_error("cannot read the accounts file " + m_file.string() + ": " + std::strerror(errno));
    }
    std::vector<std::string> warnings;
    std::string line;
    int lineNumber = 0;
    // Blank lines and lines starting with '#', such as the header that SaveLocked writes, are
    // skipped without a warning, but they still count toward the line numbers.
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::optional<Account> account = ParseAccountLine(line);
        const std::string where = m_file.string() + ":" + std::to_string(lineNumber);
        if (!account) {
            warnings.push_back(where + ": malformed line skipped");
        } else if (!m_accounts.emplace(account->name, *account).second) {
            warnings.push_back(where + ": account name seen before, line skipped");
        }
    }
    if (in.bad()) {
        throw std::runtime_error("cannot read the accounts file " + m_file.string());
    }
    return warnings;
}

void AccountStore::AddMissing(const Account& account) {
    std::lock_guard lock(m_mutex);
    // An existing account keeps its password, e-mail, type and window contents; only windows whose
    // names it lacks are appended.
    auto [entry, inserted] = m_accounts.emplace(account.name, account);
    if (inserted) {
        return;
    }
    for (const ContentWindow& window : account.windows) {
        if (entry->second.FindWindow(window.name) == nullptr) {
            entry->second.windows.push_back(window);
        }
    }
}

std::optional<Account> AccountStore::Find(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    const auto entry = m_accounts.find(name);
    if (entry == m_accounts.end()) {
        return std::nullopt;
    }
    return entry->second;
}

std::optional<Account> AccountStore::Authenticate(std::string_view name, std::string_view password) const {
    // Find takes the lock and returns a copy, so the password comparison runs outside the lock.
    std::optional<Account> account = Find(name);
    if (!account || !SecretsEqual(account->password, password)) {
        return std::nullopt;
    }
    return account;
}

AccountStore::AddResult AccountStore::Add(const Account& account) {
    std::lock_guard lock(m_mutex);
    // Under the lock, emplace checks and inserts in one step, so two concurrent sign-ups for one
    // name cannot both be added.
    if (!m_accounts.emplace(account.name, account).second) {
        return AddResult::NameTaken;
    }
    if (!SaveLocked()) {
        m_accounts.erase(account.name);
        return AddResult::NotSaved;
    }
    return AddResult::Added;
}

AccountStore::PublishResult AccountStore::Publish(std::string_view name, std::string_view window,
                                                  std::string_view windowPassword, const std::string& content) {
    std::lock_guard lock(m_mutex);
    const auto entry = m_accounts.find(name);
    if (entry == m_accounts.end()) {
        return PublishResult::Refused;
    }
    for (ContentWindow& candidate : entry->second.windows) {
        if (candidate.name != window) {
            continue;
        }
        if (!SecretsEqual(candidate.password, windowPassword)) {
            return PublishResult::Refused;
        }
        // The old content is kept so that it can be restored if the file cannot be written.
        std::string previous = std::exchange(candidate.content, content);
        if (!SaveLocked()) {
            candidate.content = std::move(previous);
            return PublishResult::NotSaved;
        }
        return PublishResult::Published;
    }
    // An unknown account, an unknown window and a wrong password all give the same Refused result.
    return PublishResult::Refused;
}

bool AccountStore::SaveLocked() const {
    std::string data(AccountFileHeader);
    for (const auto& [name, account] : m_accounts) {
        data += FormatAccountLine(account);
        data += '\n';
    }
    return ReplaceFileAtomically(m_file, data);
}

}  // namespace ravelkit::standin
