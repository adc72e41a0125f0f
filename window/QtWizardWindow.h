#pragma once

#include <array>

#include "WizardWindow.h"

class QWidget;

namespace ravelkit {

class PictureBox;
class TForm1;

// The wizard logic's view of the window: TForm1's controls, reached by the numbers the
// logic uses (buttons 1..8, pages 1..5). Texts cross as UTF-8.
class QtWizardWindow final : public WizardWindow {
public:
    explicit QtWizardWindow(TForm1& form);
    QtWizardWindow(const QtWizardWindow&) = delete;
    QtWizardWindow& operator=(const QtWizardWindow&) = delete;

    void SetStepPicture(int step, bool current) override;
    void SetButtonEnabled(int button, bool enabled) override;
    void SetButtonVisible(int button, bool visible) override;
    void SetButtonCursor(int button, WizardCursor cursor) override;
    void SetPageVisible(int page, bool visible) override;
    void FocusPage(int page) override;
    void SetWindowCursor(WizardCursor cursor) override;

    std::string AccountNameEntry() const override;
    std::string PasswordEntry() const override;
    std::string EmailEntry() const override;
    int AccountTypeSelection() const override;
    void LockAccountEntries(const WizardSettings& account) override;

    void SetSubjectCaption(const std::string& subject) override;
    void SetInstallSnippet(const std::string& snippet) override;

    void SetLoginEntries(const std::string& accountName, const std::string& password) override;
    std::string LoginNameEntry() const override;
    std::string LoginPasswordEntry() const override;

    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& errorText) override;
    void ProcessPendingMessages() override;
    void RunWhileBusy(const std::function<void()>& work) override;
    void Pause(std::chrono::milliseconds duration) override;
    void OpenInShell(const std::string& link) override;
    void Terminate() override;

private:
    PictureBox& Button(int button) const;
    QWidget& Page(int page) const;

    TForm1& m_form;
    std::array<PictureBox*, 8> m_buttons;          // but1..but8
    std::array<PictureBox*, 6> m_normalPictures;   // i1u..i6u
    std::array<PictureBox*, 6> m_currentPictures;  // i1d..i6d
    std::array<QWidget*, 5> m_pages;               // Panel1..Panel5
};

}  // namespace ravelkit
