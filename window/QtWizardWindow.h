#pragma once

#include <memory>

#include "WizardWindow.h"

class QWidget;

namespace ravelkit {

class PictureButton;
class TForm1;

// The wizard logic's view of the window: TForm1's controls, reached by the names and
// numbers the logic uses (buttons but1..but8, steps 1..6, pages 1..5). Texts cross as UTF-8.
class QtWizardWindow final : public WizardWindow {
public:
    explicit QtWizardWindow(TForm1& form);
    ~QtWizardWindow() override;
    QtWizardWindow(const QtWizardWindow&) = delete;
    QtWizardWindow& operator=(const QtWizardWindow&) = delete;

    void SetStepPicture(int step, bool current) override;
    void SetButtonEnabled(WizardButton button, bool enabled) override;
    void SetButtonVisible(WizardButton button, bool visible) override;
    void SetPageVisible(int page, bool visible) override;
    void BuildPage(int page) override;
    void FocusPage(int page) override;

    std::string AccountNameEntry() const override;
    std::string PasswordEntry() const override;
    std::string EmailEntry() const override;
    int AccountTypeSelection() const override;
    void FocusAccountEntry(AccountEntry entry) override;
    void LockAccountEntries(const WizardSettings& account) override;

    void SetSubjectCaption(const std::string& subject) override;
    void SetInstallSnippet(const std::string& snippet) override;

    void SetLoginEntries(const std::string& accountName, const std::string& password) override;
    std::string LoginNameEntry() const override;
    std::string LoginPasswordEntry() const override;

    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& errorText) override;
    void ProcessPendingMessages() override;
    std::unique_ptr<BusyScope> BeginBusy() override;
    void Pause(std::chrono::milliseconds duration) override;
    void OpenInShell(const std::string& link) override;
    void Terminate() override;

private:
    PictureButton& Button(WizardButton button) const;
    QWidget& Page(int page) const;
    // Once the current event has been handled: the focus goes to the page on show, unless
    // it is in that page already. For a message box that has closed, or busy ended.
    void ReturnFocusToShownPage();

    TForm1& m_form;
};

}  // namespace ravelkit
