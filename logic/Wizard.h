#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "AccountCreator.h"
#include "Links.h"
#include "StepController.h"
#include "WizardWindow.h"
#include "net/HttpTransport.h"
#include "settings/AccountStore.h"
#include "settings/WizardSettings.h"

namespace ravelkit {

// The wizard's process-wide state and its routines, as the window reaches them.
class Wizard final {
public:
    Wizard(WizardWindow& window, HttpTransport& http, std::filesystem::path settingsDirectory);
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    const WizardSettings& Settings() const { return m_account.Values(); }

    // Reads the settings file; when it exists, opens step buttons 2 to 5. Throws
    // SettingsFileError on an unreadable file or a fourth line that is not an integer.
    void LoadWizardSettings();
    // Writes the settings file before the program ends (exit step, closed window, end of
    // the desktop session): the one place where a failed save becomes the error box and
    // the answer whether the program may end all the same, which it may unless an account
    // created in this run is then on no disk (a user with nothing to lose is never held by
    // a folder that cannot be written). `mayShowBox` is asked only when there is a failure
    // to show; without its yes the failure is not shown.
    bool SaveBeforeEnding(const std::function<bool()>& mayShowBox = [] { return true; });
    // Creates the account (written to the settings file at once, see AccountCreator).
    // True when the account was created.
    bool CreateAccount();

    StepController& Steps() { return m_steps; }
    ravelkit::Links& Links() { return m_links; }

private:
    // Writes the settings file: nothing when it is written, otherwise the error box's text.
    [[nodiscard]] std::optional<std::string> SaveWizardSettings();

    WizardWindow& m_window;
    AccountStore m_account;
    AccountCreator m_creator;
    StepController m_steps;
    ravelkit::Links m_links;
};

}  // namespace ravelkit
