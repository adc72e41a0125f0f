#include "RecordingWindow.h"

#include <string>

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

void RecordingWindow::SetStepPicture(int step, bool current) {
    buttons[StepButton(step)].picture = current ? "current" : "normal";
    calls.push_back("picture " + std::to_string(step) + (current ? " current" : " normal"));
}

void RecordingWindow::SetButtonEnabled(WizardButton button, bool enabled) {
    buttons[button].enabled = enabled;
    calls.push_back((enabled ? "enable " : "disable ") + ButtonName(button));
}

void RecordingWindow::SetButtonVisible(WizardButton button, bool visible) {
    buttons[button].visible = visible;
    calls.push_back((visible ? "show " : "hide ") + ButtonName(button));
}

void RecordingWindow::SetButtonCursor(WizardButton button, WizardCursor cursor) {
    buttons[button].cursor = cursor;
    calls.push_back("cursor " + ButtonName(button) + " " + CursorName(cursor));
}

void RecordingWindow::SetPageVisible(int page, bool visible) {
    pageVisible[page] = visible;
    calls.push_back("page " + std::to_string(page) + (visible ? " shown" : " hidden"));
}

void RecordingWindow::FocusPage(int page) {
    focusedPage = page;
    calls.push_back("focus page " + std::to_string(page));
}

void RecordingWindow::SetWindowCursor(WizardCursor cursor) {
    windowCursor = cursor;
    calls.push_back(std::string("cursor window ") + CursorName(cursor));
}

void RecordingWindow::LockAccountEntries(const WizardSettings& account) {
    lockedAccount = account;
    calls.push_back("lock account entries");
}

void RecordingWindow::SetSubjectCaption(const std::string& subject) {
    subjectCaption = subject;
    calls.push_back("subject " + subject);
}

void RecordingWindow::SetInstallSnippet(const std::string& snippet) {
    installSnippet = snippet;
    calls.push_back("snippet " + snippet);
}

void RecordingWindow::SetLoginEntries(const std::string& name, const std::string& pass) {
    loginName = name;
    loginPassword = pass;
    calls.push_back("login entries " + name + " " + pass);
}

void RecordingWindow::ShowMessage(const std::string& text) {
    messages.push_back(text);
    calls.push_back("message " + text);
    if (onMessage) {
        onMessage(text);
    }
}

void RecordingWindow::ProcessPendingMessages() {
    calls.push_back("process messages");
}

void RecordingWindow::RunWhileBusy(const std::function<void()>& work) {
    calls.push_back("busy begin");
    ++busyDepth;
    ++busyRuns;
    work();
    --busyDepth;
    calls.push_back("busy end");
}

void RecordingWindow::Pause(std::chrono::milliseconds duration) {
    pauses.push_back(duration);
    calls.push_back("pause " + std::to_string(duration.count()));
}

void RecordingWindow::OpenInShell(const std::string& link) {
    openedLinks.push_back(link);
    calls.push_back("open " + link);
}

void RecordingWindow::Terminate() {
    ++terminateCount;
    calls.push_back("terminate");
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
