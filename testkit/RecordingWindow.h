#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "WizardWindow.h"

namespace ravelkit::testing {

// A WizardWindow that keeps what a user of the real window would see and could do: the
// pages and buttons on show, the step pictures, the texts, the focus, the pointer and
// whether the window is busy. It also records the calls in order, for the few rules that
// are about order (a box before the next, a save before the end).
class RecordingWindow final : public WizardWindow {
public:
    struct Button {
        bool enabled = false;
        bool visible = true;
        // "" before any picture, then "normal" or "current"
        std::string picture;
        friend bool operator==(const Button&, const Button&) = default;
    };

    enum class Pointer { Arrow, Hand, Hourglass };

    // What the user sees of the steps at one moment.
    struct Screen {
        std::vector<int> pages;         // the pages on show
        std::vector<int> currentSteps;  // the step buttons showing their current picture
        bool previous = false;          // the previous button on show
        bool next = false;              // the next button on show
        int focus = 0;                  // the page holding the focus, 0 before any
        bool busy = false;
        friend bool operator==(const Screen&, const Screen&) = default;
        friend void PrintTo(const Screen& screen, std::ostream* out);
    };

    RecordingWindow();

    void SetStepPicture(int step, bool current) override;
    void SetButtonEnabled(WizardButton button, bool enabled) override;
    void SetButtonVisible(WizardButton button, bool visible) override;
    void SetPageVisible(int page, bool visible) override;
    void BuildPage(int page) override;
    void FocusPage(int page) override;

    std::string AccountNameEntry() const override { return accountName; }
    std::string PasswordEntry() const override { return password; }
    std::string EmailEntry() const override { return email; }
    int AccountTypeSelection() const override { return typeSelection; }
    void FocusAccountEntry(AccountEntry entry) override;
    void LockAccountEntries(const WizardSettings& account) override;

    void SetSubjectCaption(const std::string& subject) override;
    void SetInstallSnippet(const std::string& snippet) override;
    void SetLoginEntries(const std::string& accountName, const std::string& password) override;
    std::string LoginNameEntry() const override { return loginName; }
    std::string LoginPasswordEntry() const override { return loginPassword; }

    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& errorText) override;
    void ProcessPendingMessages() override;
    std::unique_ptr<BusyScope> BeginBusy() override;
    void Pause(std::chrono::milliseconds duration) override;
    void OpenInShell(const std::string& link) override;
    void Terminate() override;

    Screen Seen() const;
    // The one page on show, 0 when none is.
    int VisiblePage() const;
    // Whether a click on the button reaches the logic: on show, enabled, the window not busy.
    bool Usable(WizardButton button) const;
    // The pointer over the window's background, and over a button, as the window's rules
    // give it: the hourglass everywhere while busy, otherwise the hand over a button that
    // takes clicks.
    Pointer WindowPointer() const;
    Pointer PointerOver(WizardButton button) const;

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
    // The create-account entry the logic last gave the focus to, none before.
    std::optional<AccountEntry> focusedEntry;
    bool busy = false;
    int busyScopes = 0;  // begun so far

    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<std::string> openedLinks;
    std::vector<std::chrono::milliseconds> pauses;
    int terminateCount = 0;

    // The pages the logic asked to be built, in order.
    std::vector<int> builtPages;
    // What the logic did to a page before building it ("page 3 shown", "focus page 3",
    // "subject", ...), or while the window was busy that a busy window refuses.
    std::vector<std::string> misuse;

    // Every call, in order, as a short text such as "enable but3", "hide previous",
    // "page 2 shown", "message <text>", "error <text>", "busy begins".
    std::vector<std::string> calls;

    // Called from ShowMessage, e.g. to look at the window while a box is open.
    std::function<void(const std::string&)> onMessage;

private:
    class Busy;

    void Record(std::string call);
    void RequireBuilt(int page, const std::string& what);
    void FocusBackOnShownPage();
};

}  // namespace ravelkit::testing
