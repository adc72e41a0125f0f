#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "WizardWindow.h"

namespace ravelkit::testing {

// A WizardWindow that keeps the state a real window would show and records every
// call in order, so that tests can check both the end state and the sequence.
class RecordingWindow final : public WizardWindow {
public:
    struct Button {
        bool enabled = false;
        bool visible = true;
        // "" before any picture, then "normal" or "current"
        std::string picture;
        WizardCursor cursor = WizardCursor::HandPoint;
        friend bool operator==(const Button&, const Button&) = default;
    };

    RecordingWindow();

    void SetStepPicture(int step, bool current) override;
    void SetButtonEnabled(WizardButton button, bool enabled) override;
    void SetButtonVisible(WizardButton button, bool visible) override;
    void SetButtonCursor(WizardButton button, WizardCursor cursor) override;
    void SetPageVisible(int page, bool visible) override;
    void BuildPage(int page) override { builtPages.push_back(page); }
    void FocusPage(int page) override;
    void SetWindowCursor(WizardCursor cursor) override;

    std::string AccountNameEntry() const override { return accountName; }
    std::string PasswordEntry() const override { return password; }
    std::string EmailEntry() const override { return email; }
    int AccountTypeSelection() const override { return typeSelection; }
    void LockAccountEntries(const WizardSettings& account) override;

    void SetSubjectCaption(const std::string& subject) override;
    void SetInstallSnippet(const std::string& snippet) override;
    void SetLoginEntries(const std::string& accountName, const std::string& password) override;
    std::string LoginNameEntry() const override { return loginName; }
    std::string LoginPasswordEntry() const override { return loginPassword; }

    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& errorText) override;
    void ProcessPendingMessages() override;
    void BlockInput(bool blocked) override;
    void RunWhileBusy(const std::function<void()>& work) override;
    void Pause(std::chrono::milliseconds duration) override;
    void OpenInShell(const std::string& link) override;
    void Terminate() override;

    // The one page on show, 0 when none is.
    int VisiblePage() const;

    // Entries of the create-account page, as the user typed them.
    std::string accountName;
    std::string password;
    std::string email;
    int typeSelection = 0;
    // The account the entries were last locked on, as the logic passed it; empty while
    // they are open. What the locked entries show is the window's work.
    std::optional<WizardSettings> lockedAccount;

    std::string subjectCaption = "account_name, window_name, password";
    std::string installSnippet;
    std::string loginName;
    std::string loginPassword;

    std::map<WizardButton, Button> buttons;
    std::map<int, bool> pageVisible;  // 1..5
    int focusedPage = 0;
    WizardCursor windowCursor = WizardCursor::Default;

    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<std::string> openedLinks;
    std::vector<std::chrono::milliseconds> pauses;
    int terminateCount = 0;
    bool inputBlocked = false;
    int busyDepth = 0;  // inside RunWhileBusy
    int busyRuns = 0;

    // The pages the logic asked to be built, in order (not among the calls below).
    std::vector<int> builtPages;

    // Every call, in order, as a short text such as "enable but3", "hide previous",
    // "page 2 shown", "message <text>", "error <text>", "busy begin".
    std::vector<std::string> calls;
    // Called with each call's text as it is recorded.
    std::function<void(const std::string&)> onCall;

    // Called from ShowMessage, e.g. to click something while a box is open.
    std::function<void(const std::string&)> onMessage;

private:
    void Record(std::string call);
};

}  // namespace ravelkit::testing
