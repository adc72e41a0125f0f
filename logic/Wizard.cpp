/*
 * Joins one AccountStore to the account creator, the step controller and the links, which read its
 * values, and routes the steps' create and end requests back here. CreateAccount flags m_creating
 * while the creator runs, so SaveBeforeEnding, reachable from a session end while the requests
 * wait, refuses to end and writes nothing.
 */
#include "Wizard.h"

#include <utility>

#include "Messages.h"

namespace ravelkit {

// m_account is declared before the members that take it or its values, so it is built first.
Wizard::Wizard(WizardWindow& window, HttpTransport& http, std::filesystem::path settingsDirectory)
    : m_window(window),
      m_account(std::move(settingsDirectory)),
      m_creator(window, http, m_account),
      m_steps(
          window, m_account.Values(), [this] { return CreateAccount(); }, [this] { return SaveBeforeEnding(); }),
      m_links(window, m_account.Values()) {}

void Wizard::LoadWizardSettings() {
    if (!m_account.Load()) {
        return;  // no file: the step buttons keep the states the window gave them
    }
    for (const WizardButton button :
         {WizardButton::Step2, WizardButton::Step3, WizardButton::Step4, WizardButton::Step5}) {
        m_window.SetButtonEnabled(button, true);
    }
}

std::optional<std::string> Wizard::SaveWizardSettings() {
    return m_account.Save();
}

bool Wizard::SaveBeforeEnding(const std::function<bool()>& mayShowBox) {
    if (m_creating) {
        if (mayShowBox()) {
            m_window.ShowMessage(Messages::SessionEndWhileCreating);
        }
        return false;
    }
    const std::optional<std::string> failure = SaveWizardSettings();
    if (!failure) {
        return true;
    }
    if (mayShowBox()) {
        m_window.ShowError(*failure);
    }
    // A failed save still allows ending, unless the account is then only in memory.
    return !m_account.OnlyInMemory();
}

void Wizard::SaveAtSessionEnd(SessionEnd& session) {
    bool interacting = false;
    const bool mayEnd =
        SaveBeforeEnding([&session, &interacting] { return interacting = session.AllowsInteraction(); });
    // Still false when the save succeeded or the session allows no interaction; then the session
    // is neither released nor cancelled.
    if (!interacting) {
        return;
    }
    if (mayEnd) {
        session.Release();
    } else {
        session.Cancel();
    }
}

bool Wizard::CreateAccount() {
    // Clears the flag on every way out of the creator, an exception included.
    struct Creating final {
        explicit Creating(bool& flag) : m_flag(flag) { m_flag = true; }
        ~Creating() { m_flag = false; }
        Creating(const Creating&) = delete;
        Creating& operator=(const Creating&) = delete;
        bool& m_flag;
    };
    const Creating creating(m_creating);
    return m_creator.CreateAccount();
}

}  // namespace ravelkit
