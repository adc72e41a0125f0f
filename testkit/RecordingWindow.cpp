/*
 * A fake wizard window that keeps the visible state the real one would have and logs every call as
 * a short text in calls, so tests can check both the order of calls and the end state. A call that
 * needs a page not yet added by BuildPage is noted in misuse instead of failing. Seen folds the
 * visible pages, step pictures, previous and next buttons, focus and busy flag into a Screen,
 * which PrintTo renders for test output. A busy scope from BeginBusy sets busy for its lifetime;
 * when it ends, as when a message or error box closes, the focus goes back to the page on show.
 */
#include "RecordingWindow.h"

#include <algorithm>
#include <string>
#include <utility>

namespace ravelkit::testing {

namespace {

// The control's name: but1..but6 for the step buttons, "previous" and "next".
std::string ButtonName(WizardButton button) {
    // Step buttons are named "but" followed by the enum's integer value.
    switch (button) {
        case WizardButton::Previous:
            return "previous";
        case WizardButton::Next:
            return "next";
        default:
            return "but" + std::to_string(static_cast<int>(button));
    }
}

// E.g. {2,4} for two numbers, {} for none.
void PrintNumbers(const std::vector<int>& numbers, std::ostream* out) {
    *out << "{";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        *out << (i == 0 ? "" : ",") << numbers[i];
    }
    *out << "}";
}

}  // namespace

// Busy as the real window is: for as long as the scope lives; at its end the focus goes
// back to the page on show.
class RecordingWindow::Busy final : public BusyScope {
public:
    // busyScopes counts every scope ever begun, not just the ones open now.
    explicit Busy(RecordingWindow& window) : m_window(window) {
        m_window.busy = true;
        ++m_window.busyScopes;
        m_window.Record("busy begins");
    }
    ~Busy() override {
        m_window.busy = false;
        m_window.Record("busy ends");
        m_window.FocusBackOnShownPage();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    RecordingWindow& m_window;
};

// E.g. with page 2 shown, step 2 current and both arrows visible, this prints "pages {2}, current
// step {2}, previous, next, focus on page 2".
void PrintTo(const RecordingWindow::Screen& screen, std::ostream* out) {
    *out << "pages ";
    PrintNumbers(screen.pages, out);
    *out << ", current step ";
    PrintNumbers(screen.currentSteps, out);
    *out << (screen.previous ? ", previous" : "") << (screen.next ? ", next" : "") << ", focus on page " << screen.focus
         << (screen.busy ? ", busy" : "");
}

RecordingWindow::RecordingWindow() {
    // The window's states at creation: but1 and but6 usable, 2..5 not, previous and
    // next hidden, every page hidden.
    for (int step = 1; step <= 6; ++step) {
        // Each step button starts from Button's defaults, and only then are steps 1 and 6 enabled.
        buttons[StepButton(step)] = Button{};
    }
    buttons[WizardButton::Step1].enabled = true;
    buttons[WizardButton::Step6].enabled = true;
    buttons[WizardButton::Previous] = Button{true, false, ""};
    buttons[WizardButton::Next] = Button{true, false, ""};
    // Pages 1 to 5 exist as hidden entries from the start, so Seen and VisiblePage already find
    // them.
    for (int p = 1; p <= 5; ++p) {
        pageVisible[p] = false;
    }
}

void RecordingWindow::Record(std::string call) {
    calls.push_back(std::move(call));
}

// A page not yet built is logged as misuse rather than stopping the test, which can then check
// that misuse is empty.
void RecordingWindow::RequireBuilt(int page, const std::string& what) {
    if (std::find(builtPages.begin(), builtPages.end(), page) == builtPages.end()) {
        misuse.push_back(what + " before page " + std::to_string(page) + " was built");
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

void RecordingWindow::SetPageVisible(int page, bool visible) {
    // Only showing a page needs it built; hiding one never built is allowed.
    if (visible) {
        RequireBuilt(page, "shown");
    }
    pageVisible[page] = visible;
    Record("page " + std::to_string(page) + (visible ? " shown" : " hidden"));
}

void RecordingWindow::BuildPage(int page) {
    // Building a page twice keeps a single entry.
    if (std::find(builtPages.begin(), builtPages.end(), page) == builtPages.end()) {
        builtPages.push_back(page);
    }
}

void RecordingWindow::FocusPage(int page) {
    RequireBuilt(page, "focused");
    focusedPage = page;
    Record("focus page " + std::to_string(page));
}

void RecordingWindow::FocusAccountEntry(AccountEntry entry) {
    RequireBuilt(3, "entry focused");
    focusedEntry = entry;
    // The account entries sit on page 3, so focusing one also moves the page focus there.
    focusedPage = 3;
    Record("focus entry " + std::to_string(static_cast<int>(entry)));
}

void RecordingWindow::LockAccountEntries(const WizardSettings& account) {
    RequireBuilt(3, "entries locked");
    lockedAccount = account;
    Record("lock account entries");
}

void RecordingWindow::SetSubjectCaption(const std::string& subject) {
    RequireBuilt(4, "subject filled");
    subjectCaption = subject;
    Record("subject " + subject);
}

void RecordingWindow::SetInstallSnippet(const std::string& snippet) {
    RequireBuilt(4, "snippet filled");
    installSnippet = snippet;
    Record("snippet " + snippet);
}

void RecordingWindow::SetLoginEntries(const std::string& name, const std::string& pass) {
    RequireBuilt(5, "login entries filled");
    loginName = name;
    loginPassword = pass;
    Record("login entries " + name + " " + pass);
}

// A box gives the focus back to the page on show when it closes, as the real window's do.
void RecordingWindow::ShowMessage(const std::string& text) {
    messages.push_back(text);
    Record("message " + text);
    // onMessage runs while the box is still up, before the focus returns to the page.
    if (onMessage) {
        onMessage(text);
    }
    FocusBackOnShownPage();
}

void RecordingWindow::ShowError(const std::string& errorText) {
    errors.push_back(errorText);
    Record("error " + errorText);
    FocusBackOnShownPage();
}

void RecordingWindow::FocusBackOnShownPage() {
    // With no page visible, the focus stays where it was.
    const int shown = VisiblePage();
    if (shown != 0) {
        focusedPage = shown;
    }
}

void RecordingWindow::ProcessPendingMessages() {
    Record("process messages");
}

std::unique_ptr<BusyScope> RecordingWindow::BeginBusy() {
    // Beginning busy while already busy is logged as misuse, but a second scope is still handed
    // out.
    if (busy) {
        misuse.emplace_back("busy begun while busy");
    }
    return std::make_unique<Busy>(*this);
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

RecordingWindow::Screen RecordingWindow::Seen() const {
    Screen screen;
    // Pages are listed in the order pageVisible yields them.
    for (const auto& [page, visible] : pageVisible) {
        if (visible) {
            screen.pages.push_back(page);
        }
    }
    for (int step = 1; step <= 6; ++step) {
        if (buttons.at(StepButton(step)).picture == "current") {
            screen.currentSteps.push_back(step);
        }
    }
    screen.previous = buttons.at(WizardButton::Previous).visible;
    screen.next = buttons.at(WizardButton::Next).visible;
    screen.focus = focusedPage;
    screen.busy = busy;
    return screen;
}

// Gives the first visible page in pageVisible's order, or 0 when none is shown.
int RecordingWindow::VisiblePage() const {
    for (const auto& [page, visible] : pageVisible) {
        if (visible) {
            return page;
        }
    }
    return 0;
}

bool RecordingWindow::Usable(WizardButton button) const {
    const Button& state = buttons.at(button);
    // While busy, no button is usable, whatever its own state.
    return state.visible && state.enabled && !busy;
}

RecordingWindow::Pointer RecordingWindow::WindowPointer() const {
    return busy ? Pointer::Hourglass : Pointer::Arrow;
}

RecordingWindow::Pointer RecordingWindow::PointerOver(WizardButton button) const {
    // The hourglass wins while busy; otherwise an enabled button shows a hand, even when it is
    // hidden.
    if (busy) {
        return Pointer::Hourglass;
    }
    return buttons.at(button).enabled ? Pointer::Hand : Pointer::Arrow;
}

}  // namespace ravelkit::testing
