#pragma once

#include <string>

#include "WizardWindow.h"

namespace ravelkit::bench {

// A window that never blocks and draws nothing: the create-account entries are fixed,
// message boxes return at once (the last text is kept), and busy work runs directly. It
// lets the account creation be timed without the window's own costs.
class QuietWindow final : public WizardWindow {
public:
    QuietWindow(std::string accountName, std::string password, std::string email, int typeSelection);

    void SetStepPicture(int /*step*/, bool /*current*/) override {}
    void SetButtonEnabled(WizardButton /*button*/, bool /*enabled*/) override {}
    void SetButtonVisible(WizardButton /*button*/, bool /*visible*/) override {}
    void SetButtonCursor(WizardButton /*button*/, WizardCursor /*cursor*/) override {}
    void SetPageVisible(int /*page*/, bool /*visible*/) override {}
    void FocusPage(int /*page*/) override {}
    void SetWindowCursor(WizardCursor /*cursor*/) override {}

    std::string AccountNameEntry() const override { return m_accountName; }
    std::string PasswordEntry() const override { return m_password; }
    std::string EmailEntry() const override { return m_email; }
    int AccountTypeSelection() const override { return m_typeSelection; }
    void LockAccountEntries(const WizardSettings& /*account*/) override {}

    void SetSubjectCaption(const std::string& /*subject*/) override {}
    void SetInstallSnippet(const std::string& /*snippet*/) override {}
    void SetLoginEntries(const std::string& /*accountName*/, const std::string& /*password*/) override {}
    std::string LoginNameEntry() const override { return {}; }
    std::string LoginPasswordEntry() const override { return {}; }

    void ShowMessage(const std::string& text) override { m_lastMessage = text; }
    void ShowError(const std::string& errorText) override { m_lastMessage = errorText; }
    void ProcessPendingMessages() override {}
    void BlockInput(bool /*blocked*/) override {}
    void RunWhileBusy(const std::function<void()>& work) override { work(); }
    void Pause(std::chrono::milliseconds /*duration*/) override {}
    void OpenInShell(const std::string& /*link*/) override {}
    void Terminate() override {}

    const std::string& LastMessage() const { return m_lastMessage; }

private:
    std::string m_accountName;
    std::string m_password;
    std::string m_email;
    int m_typeSelection;
    std::string m_lastMessage;
};

}  // namespace ravelkit::bench
