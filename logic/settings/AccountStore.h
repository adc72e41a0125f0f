#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "SettingsFile.h"
#include "WizardSettings.h"

namespace ravelkit {

// The wizard's account: the five values it remembers between runs, and whether they are
// on disk. The one owner of both; the steps, the links and the sign-up read the values
// here, and only a load or a recorded account changes them.
class AccountStore final {
public:
    // The settings file "ravelkit.ini" in `directory`.
    explicit AccountStore(std::filesystem::path directory);
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    const WizardSettings& Values() const { return m_values; }
    std::filesystem::path Path() const { return m_file.Path(); }

    // Reads the settings file (SettingsFile::Load): true when there was one. Throws
    // SettingsFileError on a file that cannot be read or a fourth line that is not an
    // integer, for the application's error box; the values taken before keep their new
    // values.
    bool Load();

    // An account the service has accepted: its entries and the created flag are the values
    // to keep from now on, in memory only until a Save succeeds.
    void Record(const AccountEntries& entries);

    // Writes the values to the settings file. Nothing when they are on disk; otherwise the
    // text for the error box ("Cannot create file <path>").
    [[nodiscard]] std::optional<std::string> Save();

    // An account recorded in this run is on no disk yet: ending the program now would lose it.
    bool OnlyInMemory() const { return m_onlyInMemory; }

private:
    SettingsFile m_file;
    WizardSettings m_values;
    bool m_onlyInMemory = false;
};

}  // namespace ravelkit
