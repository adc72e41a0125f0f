#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"

namespace ravelkit::standin {

// The service's accounts, kept in memory and in the accounts file. Every change is
// written to the file at once, atomically (a temporary file beside it, then a rename),
// so a crash never leaves half a file. Safe to use from the server's worker threads.
class AccountStore final {
public:
    enum class AddResult { Added, NameTaken, NotSaved };
    enum class PublishResult { Published, Refused, NotSaved };

    explicit AccountStore(std::filesystem::path file);
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Reads the file; a missing file leaves the store empty. Returns one warning per
    // line that was skipped (malformed, or a name seen before). Throws
    // std::runtime_error when the file exists but cannot be read.
    std::vector<std::string> Load();

    // Puts the account in memory unless it is there; adds those of its windows that
    // the stored account lacks. Nothing is written until the next change.
    void AddMissing(const Account& account);

    std::optional<Account> Find(std::string_view name) const;
    // The account when the name exists and the password is its password.
    std::optional<Account> Authenticate(std::string_view name, std::string_view password) const;

    // Adds a new account and writes the file; when the file cannot be written the
    // store is left as it was.
    AddResult Add(const Account& account);

    // Replaces a window's content when the password is that window's password.
    PublishResult Publish(std::string_view name, std::string_view window, std::string_view windowPassword,
                          const std::string& content);

private:
    bool SaveLocked() const;

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    std::map<std::string, Account, std::less<>> m_accounts;
};

}  // namespace ravelkit::standin
