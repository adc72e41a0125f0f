#include "RecordingWindow.h"

#include <string>
#include <utility>

namespace ravelkit::testing {

namespace {

// The control's name: but1..but6 for the step buttons, "previous" and "next".
std::string ButtonName(WizardButton button) {
    switch (button) {
        case WizardButton::Previous:
            return "previous";
        case WizardButton::Next:
            return "next";
        default:
            return "but" + std::to_string(static_cast<int>(button));
    }
}

const char* CursorName(WizardCursor cursor) {
    switch (cursor) {
        case WizardCursor::Default:
            return "default";
        case WizardCursor::Hourglass:
            return "hourglass";
        case WizardCursor::HandPoint:
            return "hand";
    }
    return "?";
}

}  // namespace

RecordingWindow::RecordingWindow() {
    // The window's states at creation: but1 and but6 usable, 2..5 not, previous and
    // next hidden, every page hidden.
    for (int step = 1; step <= 6; ++step) {
        buttons[StepButton(step)] = Button{};
    }
    buttons[WizardButton::Step1].enabled = true;
    buttons[WizardButton::Step6].enabled = true;
    buttons[WizardButton::Previous] = Button{true, false, "", WizardCursor::HandPoint};
    buttons[WizardButton::Next] = Button{true, false, "", WizardCursor::HandPoint};
    for (int p = 1; p <= 5; ++p) {
        pageVisible[p] = false;
    }
}

void RecordingWindow::Record(std::string call) {
    calls.push_back(std::move(call));
    if (onCall) {
        onCall(calls.back());
    }
}

void RecordingWindow::SetStepPicture(int step, bool current) {
    buttons[StepButton(step)].picture = current ? "current" : "normal";
    Record("picture " + std::to_string(step) + (current ? " current" : " normal"));
}

void RecordingWindow::SetButtonEnabled(WizardButton button, bool enabled) {
    buttons[button].enabled = enabled;
    Record((enabled ? "enable " : "disable ") + ButtonName(button));
}

void RecordingWindow::SetButtonVisible(WizardButton button, bool visible) {
    buttons[button].visible = visible;
    Record((visible ? "show " : "hide ") + ButtonName(button));
}

void RecordingWindow::SetButtonCursor(WizardButton button, WizardCursor cursor) {
    buttons[button].cursor = cursor;
    Record("cursor " + ButtonName(button) + " " + CursorName(cursor));
}

void RecordingWindow::SetPageVisible(int page, bool visible) {
    pageVisible[page] = visible;
    Record("page " + std::to_string(page) + (visible ? " shown" : " hidden"));
}

void RecordingWindow::FocusPage(int page) {
    focusedPage = page;
    Record("focus page " + std::to_string(page));
}

void RecordingWindow::SetWindowCursor(WizardCursor cursor) {
    windowCursor = cursor;
    Record(std::string("cursor window ") + CursorName(cursor));
}

void RecordingWindow::LockAccountEntries(const WizardSettings& account) {
    lockedAccount = account;
    Record("lock account entries");
}

void RecordingWindow::SetSubjectCaption(const std::string& subject) {
    subjectCaption = subject;
    Record("subject " + subject);
}

void RecordingWindow::SetInstallSnippet(const std::string& snippet) {
    installSnippet = snippet;
    Record("snippet " + snippet);
}

void RecordingWindow::SetLoginEntries(const std::string& name, const std::string& pass) {
    loginName = name;
    loginPassword = pass;
    Record("login entries " + name + " " + pass);
}

void RecordingWindow::ShowMessage(const std::string& text) {
    messages.push_back(text);
    Record("message " + text);
    if (onMessage) {
        onMessage(text);
    }
}

void RecordingWindow::ShowError(const std::string& errorText) {
    errors.push_back(errorText);
    Record("error " + errorText);
}

void RecordingWindow::ProcessPendingMessages() {
    Record("process messages");
}

void RecordingWindow::BlockInput(bool blocked) {
    inputBlocked = blocked;
    Record(blocked ? "block input" : "unblock input");
}

void RecordingWindow::RunWhileBusy(const std::function<void()>& work) {
    Record("busy begin");
    ++busyDepth;
    ++busyRuns;
    work();
    --busyDepth;
    Record("busy end");
}

void RecordingWindow::Pause(std::chrono::milliseconds duration) {
    pauses.push_back(duration);
    Record("pause " + std::to_string(duration.count()));
}

void RecordingWindow::OpenInShell(const std::string& link) {
    openedLinks.push_back(link);
    Record("open " + link);
}

void RecordingWindow::Terminate() {
    ++terminateCount;
    Record("terminate");
}

int RecordingWindow::VisiblePage() const {
    for (const auto& [page, visible] : pageVisible) {
        if (visible) {
            return page;
        }
    }
    return 0;
}

}  // namespace ravelkit::testing
