#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "settings/WizardSettings.h"

namespace ravelkit {

// The window's picture buttons that the steps use: the step buttons but1..but6 (one per
// step, numbered as the steps) and the previous (but7) and next (but8) buttons.
enum class WizardButton { Step1 = 1, Step2, Step3, Step4, Step5, Step6, Previous, Next };

// The button of step 1..6.
constexpr WizardButton StepButton(int step) {
    return static_cast<WizardButton>(step);
}

// The entries of the create-account page, in their order on the page.
enum class AccountEntry { Name, Password, Email, Type };

// The window stays busy while the object lives (WizardWindow::BeginBusy).
class BusyScope {
public:
    virtual ~BusyScope() = default;
};

// Everything the wizard logic asks of its window. The Qt window implements it;
// the logic tests use a recording fake. Steps are numbered 1..6 and pages 1..5
// (Panel1..Panel5), a page for each of the first five steps.
class WizardWindow {
public:
    virtual ~WizardWindow() = default;

    // The button of step 1..6 shows its step's normal (i<n>u) or current (i<n>d) picture.
    virtual void SetStepPicture(int step, bool current) = 0;
    virtual void SetButtonEnabled(WizardButton button, bool enabled) = 0;
    virtual void SetButtonVisible(WizardButton button, bool visible) = 0;
    virtual void SetPageVisible(int page, bool visible) = 0;
    // Builds the page 1..5 with its controls if it has not been built yet; nothing of a
    // page may be filled, shown or focused before.
    virtual void BuildPage(int page) = 0;
    // The input focus moves to the page, so that a screen reader reads it: to its first
    // field when that takes input, otherwise to its text.
    virtual void FocusPage(int page) = 0;

    // Create-account page (Panel3): Edit_name, Edit_pass, edit_email, Combo_type.
    virtual std::string AccountNameEntry() const = 0;
    virtual std::string PasswordEntry() const = 0;
    virtual std::string EmailEntry() const = 0;
    // Position selected in the account-type list, -1 when nothing is selected.
    virtual int AccountTypeSelection() const = 0;
    // The input focus moves to the entry, so that the user corrects it there (after a
    // validation box, whichever entry was used last).
    virtual void FocusAccountEntry(AccountEntry entry) = 0;
    // Disables the four entries, makes Edit_pass mask with '*', and fills them with
    // the stored account; a type index outside the list leaves no selection.
    virtual void LockAccountEntries(const WizardSettings& account) = 0;

    // Test-account page (Panel4): Label17's caption and Edit3's text.
    virtual void SetSubjectCaption(const std::string& subject) = 0;
    virtual void SetInstallSnippet(const std::string& snippet) = 0;

    // Manage-account page (Panel5): Edit1 and Edit2.
    virtual void SetLoginEntries(const std::string& accountName, const std::string& password) = 0;
    virtual std::string LoginNameEntry() const = 0;
    virtual std::string LoginPasswordEntry() const = 0;

    // Modal message box titled with the application title, one OK button, no icon;
    // returns when the user has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    // The application's error box (error icon, titled with the application title, one
    // OK button) for a platform error the wizard reports and goes on from; the text as
    // the error words it, with the full stop every error box adds. Returns when the
    // user has closed it.
    virtual void ShowError(const std::string& errorText) = 0;
    // Lets the window handle what is pending (a repaint) before a long step.
    virtual void ProcessPendingMessages() = 0;
    // The window is busy until the returned object goes, and shows it before this returns:
    // the hourglass over the whole window, its buttons and links disabled (they look the
    // same), and no click, key, press of assistive technology or close request taken
    // (they are dropped, not kept for later). It keeps painting, and its message boxes
    // still take the user's answer. Afterwards its buttons take clicks again with the
    // hand pointer over them, the default pointer over the rest, and the focus is back on
    // the page on show.
    [[nodiscard]] virtual std::unique_ptr<BusyScope> BeginBusy() = 0;
    virtual void Pause(std::chrono::milliseconds duration) = 0;
    // Hands a URL or mailto: link to the desktop; does not wait for what it starts.
    virtual void OpenInShell(const std::string& link) = 0;
    // Asks the application to end once the current event has been handled.
    virtual void Terminate() = 0;
};

}  // namespace ravelkit
