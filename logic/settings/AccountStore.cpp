/*
 * Keeps the wizard's values in memory and hands reading and writing to SettingsFile; Record marks
 * them unsaved, and only a Save that throws nothing clears that mark.
 */
#include "AccountStore.h"

#include <utility>

#include "SettingsFileError.h"

namespace ravelkit {

AccountStore::AccountStore(std::filesystem::path directory) : m_file(std::move(directory)) {}

bool AccountStore::Load() {
    return m_file.Load(m_values);
}

void AccountStore::Record(const AccountEntries& entries) {
    m_values.AccountName = entries.name;
    m_values.Password = entries.password;
    m_values.AccountCreated = true;
    m_values.AccountTypeIndex = entries.typePosition;
    m_values.EmailAddress = entries.email;
    // Lets the next Save write these values even over a file that could not be read or had a bad
    // fourth line.
    m_file.AccountRecorded();
    m_onlyInMemory = true;
}

std::optional<std::string> AccountStore::Save() {
    try {
        m_file.Save(m_values);
    } catch (const SettingsFileError& error) {
        return std::string(error.what());
    }
    m_onlyInMemory = false;
    return std::nullopt;
}

}  // namespace ravelkit
