#pragma once

#include <filesystem>

#include "AccountCreator.h"
#include "Links.h"
#include "StepController.h"
#include "WizardWindow.h"
#include "net/HttpTransport.h"
#include "settings/SettingsFile.h"
#include "settings/WizardSettings.h"

namespace ravelkit {

// The wizard's process-wide state and its routines, as the window reaches them.
class Wizard final {
public:
    Wizard(WizardWindow& window, HttpTransport& http, std::filesystem::path settingsDirectory);
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    const WizardSettings& Settings() const { return m_settings; }

    // Reads the settings file; when it exists, opens step buttons 2 to 5. Throws
    // SettingsFileError on an unreadable file or a fourth line that is not an integer.
    void LoadWizardSettings();
    // Writes the settings file. Throws SettingsFileError "Cannot create file <path>".
    void SaveWizardSettings();
    // Writes the settings file before the program ends (exit step, closed window). A
    // failing write is shown in the error box; true when the program may end all the
    // same, which is unless an account created in this run is then on no disk: a user
    // with nothing to lose is never held by a folder that cannot be written.
    bool SaveBeforeEnding();
    // Creates the account (written to the settings file at once, see AccountCreator).
    // True when the account was created.
    bool CreateAccount();

    StepController& Steps() { return m_steps; }
    ravelkit::Links& Links() { return m_links; }

private:
    WizardWindow& m_window;
    WizardSettings m_settings;
    SettingsFile m_file;
    AccountCreator m_creator;
    StepController m_steps;
    ravelkit::Links m_links;
};

}  // namespace ravelkit
