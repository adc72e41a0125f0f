#include "Wizard.h"

#include <utility>

#include "settings/SettingsFileError.h"

namespace ravelkit {

Wizard::Wizard(WizardWindow& window, HttpTransport& http, std::filesystem::path settingsDirectory)
    : m_window(window),
      m_file(std::move(settingsDirectory)),
      m_creator(window, http, m_settings, m_file),
      m_steps(
          window, m_settings, [this] { return CreateAccount(); }, [this] { return SaveBeforeEnding(); }),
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

bool Wizard::SaveBeforeEnding() {
    try {
        SaveWizardSettings();
    } catch (const SettingsFileError& error) {
        m_window.ShowError(error.what());
        return !m_file.AccountOnlyInMemory();
    }
    return true;
}

bool Wizard::CreateAccount() {
    return m_creator.CreateAccount();
}

}  // namespace ravelkit
