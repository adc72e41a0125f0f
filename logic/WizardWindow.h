#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "WizardSettings.h"

namespace ravelkit {

enum class WizardCursor { Default, Hourglass, HandPoint };

// Everything the wizard logic asks of its window. The Qt window implements it;
// the logic tests use a recording fake. Buttons are numbered as the controls:
// 1..6 the step buttons but1..but6, 7 the previous button but7, 8 the next button
// but8. Pages 1..5 are Panel1..Panel5.
class WizardWindow {
public:
    virtual ~WizardWindow() = default;

    // Step buttons 1..6 show their step's normal (i<n>u) or current (i<n>d) picture.
    virtual void SetStepPicture(int step, bool current) = 0;
    virtual void SetButtonEnabled(int button, bool enabled) = 0;
    virtual void SetButtonVisible(int button, bool visible) = 0;
    virtual void SetButtonCursor(int button, WizardCursor cursor) = 0;
    virtual void SetPageVisible(int page, bool visible) = 0;
    virtual void FocusPage(int page) = 0;
    virtual void SetWindowCursor(WizardCursor cursor) = 0;

    // Create-account page (Panel3): Edit_name, Edit_pass, edit_email, Combo_type.
    virtual std::string AccountNameEntry() const = 0;
    virtual std::string PasswordEntry() const = 0;
    virtual std::string EmailEntry() const = 0;
    // Position selected in the account-type list, -1 when nothing is selected.
    virtual int AccountTypeSelection() const = 0;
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
    // Lets the window handle what is pending (repaint, cursor change) before a long step.
    virtual void ProcessPendingMessages() = 0;
    // Runs blocking work (a network request) so that the window keeps painting while
    // clicks and keys made meanwhile are ignored. Returns when the work is done.
    virtual void RunWhileBusy(const std::function<void()>& work) = 0;
    virtual void Pause(std::chrono::milliseconds duration) = 0;
    // Hands a URL or mailto: link to the desktop; does not wait for what it starts.
    virtual void OpenInShell(const std::string& link) = 0;
    // Asks the application to end once the current event has been handled.
    virtual void Terminate() = 0;
};

}  // namespace ravelkit
