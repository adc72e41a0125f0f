#include "Wizard.h"

#include <utility>

#include "SettingsFileError.h"

namespace ravelkit {

Wizard::Wizard(WizardWindow& window, HttpTransport& http, std::filesystem::path settingsDirectory)
    : m_window(window),
      m_file(std::move(settingsDirectory)),
      m_creator(window, http, m_settings, m_file),
      m_steps(
          window, m_settings, [this] { return CreateAccount(); }, [this] { SaveWizardSettings(); }),
      m_links(window, m_settings) {}

void Wizard::LoadWizardSettings() {
    if (!m_file.Load(m_settings)) {
        return;  // no file: the step buttons keep the states the window gave them
    }
    for (const WizardButton button :
         {WizardButton::Step2, WizardButton::Step3, WizardButton::Step4, WizardButton::Step5}) {
        m_window.SetButtonEnabled(button, true);
    }
}

void Wizard::SaveWizardSettings() {
    m_file.Save(m_settings);
}

bool Wizard::CreateAccount() {
    if (!m_creator.CreateAccount()) {
        return false;
    }
    SaveCreatedAccount();
    return true;
}

// From here on the account exists on the service, and its password nowhere but in
// memory: it is written at once, so that no crash, power cut or killed process can lose
// it. A failing write is shown as every failing save is, but the account was created all
// the same: the wizard goes on to step 4, and the saves on exit and on close try again.
void Wizard::SaveCreatedAccount() {
    try {
        m_file.Save(m_settings);
    } catch (const SettingsFileError& error) {
        m_window.ShowError(error.what());
    }
}

}  // namespace ravelkit
