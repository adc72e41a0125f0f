#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "AccountCreator.h"
#include "Links.h"
#include "SessionEnd.h"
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
    // a folder that cannot be written). `mayShowBox` is asked only when there is something
    // to show; without its yes nothing is shown.
    // While an account is being created the program may not end: the service may already
    // hold the new account, which is recorded only once the service has answered. The user
    // is told so (where `mayShowBox` says yes) and nothing is written.
    bool SaveBeforeEnding(const std::function<bool()>& mayShowBox = [] { return true; });
    // The end of the desktop session: the save before ending, its box where the session
    // manager allows one, and the session's end cancelled when the program may not end
    // (only then, and only after the box: without a word to the user it cannot be held).
    void SaveAtSessionEnd(SessionEnd& session);
    // Creates the account (written to the settings file at once, see AccountCreator).
    // True when the account was created. While the requests wait, the window's events
    // run, the session manager's among them.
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
    bool m_creating = false;  // an account creation is running
};

}  // namespace ravelkit
