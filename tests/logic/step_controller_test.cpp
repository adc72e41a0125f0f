#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Endpoints.h"
#include "Messages.h"
#include "RecordingWindow.h"
#include "StepController.h"
#include "StoredAccount.h"
#include "settings/SettingsFileError.h"

namespace {

using ravelkit::SettingsFileError;
using ravelkit::StepButton;
using ravelkit::StepController;
using ravelkit::WizardButton;
using ravelkit::WizardSettings;
using ravelkit::testing::RecordingWindow;
using ravelkit::testing::StoredAccount;
using Calls = std::vector<std::string>;
using Pointer = RecordingWindow::Pointer;
using Screen = RecordingWindow::Screen;
using enum WizardButton;

constexpr std::array<WizardButton, 8> AllButtons = {Step1, Step2, Step3, Step4, Step5, Step6, Previous, Next};

// Whether `calls` holds `wanted` in this order, other calls between them.
bool InOrder(const Calls& calls, const Calls& wanted) {
    auto at = calls.begin();
    for (const std::string& call : wanted) {
        at = std::find(at, calls.end(), call);
        if (at == calls.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

// What each step shows, counted from 1: its page (none for the exit), whether the
// previous and next buttons are on show, and which step's button it opens.
struct StepShows {
    int page;
    bool previous;
    bool next;
    int opensButtonOf;  // 0: none
};
constexpr std::array<StepShows, 6> Shows = {{
    {1, false, true, 2},
    {2, true, true, 3},
    {3, true, true, 4},
    {4, true, true, 5},
    {5, true, false, 0},
    {0, false, false, 0},
}};

// The screen of step `step` once entered: its page on show and focused (the exit step
// has none and leaves the focus where it was), its button alone current.
Screen ScreenOf(int step, int focusBefore = 0) {
    const StepShows& shows = Shows.at(step - 1);
    Screen screen;
    if (shows.page != 0) {
        screen.pages = {shows.page};
    }
    screen.currentSteps = {step};
    screen.previous = shows.previous;
    screen.next = shows.next;
    screen.focus = shows.page != 0 ? shows.page : focusBefore;
    return screen;
}

// A step controller on a recording window, with a creation and a save that the test
// scripts and that leave their mark in the window's call list.
class StepControllerTest : public ::testing::Test {
protected:
    RecordingWindow window;
    WizardSettings settings = StoredAccount(false);
    int creations = 0;
    int saves = 0;
    std::function<bool()> onCreate = [] { return false; };
    std::function<bool()> onSave = [] { return true; };
    // The window as the user saw it while the account was being created.
    std::optional<RecordingWindow> seenDuringCreation;
    StepController steps{window, settings,
                         [this] {
                             ++creations;
                             seenDuringCreation = window;
                             window.calls.emplace_back("create account");
                             return onCreate();
                         },
                         [this] {
                             ++saves;
                             window.calls.emplace_back("save");
                             return onSave();
                         }};

    // A creation that succeeds records the account, as the real one does.
    void CreationSucceeds() {
        onCreate = [this] {
            settings.AccountCreated = true;
            return true;
        };
    }

    // Puts step `step` on show (the exit step only named current) and forgets how it got
    // there.
    void StartOn(int step) {
        steps.SetCurrentStep(step);
        if (step != 6) {
            steps.GoToStep(step);
        }
        window.calls.clear();
    }

    // While the account was being created: busy, the hourglass everywhere, no button taking
    // a click, the page of step 3 on show as it was.
    void ExpectBusyDuringCreation(const Screen& before) const {
        ASSERT_TRUE(seenDuringCreation.has_value());
        Screen busy = before;
        busy.busy = true;
        EXPECT_EQ(seenDuringCreation->Seen(), busy);
        EXPECT_EQ(seenDuringCreation->WindowPointer(), Pointer::Hourglass);
        EXPECT_EQ(seenDuringCreation->PointerOver(Next), Pointer::Hourglass);
        for (const WizardButton button : AllButtons) {
            EXPECT_FALSE(seenDuringCreation->Usable(button)) << "button " << static_cast<int>(button);
        }
    }

    // Afterwards: not busy, the default pointer, the hand over the next button that takes
    // clicks again.
    void ExpectIdle() const {
        EXPECT_FALSE(window.busy);
        EXPECT_EQ(window.WindowPointer(), Pointer::Arrow);
        EXPECT_EQ(window.PointerOver(Next), Pointer::Hand);
        EXPECT_TRUE(window.Usable(Next));
        EXPECT_EQ(window.misuse, Calls{});
    }
};

// ---- every transition between the six steps, with and without an account ----

// What a click from step `from` (row) to step `to` (column) does, both counted from 1:
// 'o' the step opens; '-' refused, nothing changes; 'c' the account creation runs (and
// is refused here), then nothing changes.
using TransitionTable = std::array<std::string_view, 6>;
constexpr TransitionTable WithoutAccount = {
    // to 123456
    "ooo--o",  // from 1
    "ooo--o",  // from 2
    "oooc-o",  // from 3
    "ooo--o",  // from 4
    "ooo--o",  // from 5
    "ooo--o",  // from 6
};
constexpr TransitionTable WithAccount = {
    // to 123456
    "oooooo",  // from 1
    "oooooo",  // from 2
    "oooooo",  // from 3
    "oooooo",  // from 4
    "oooooo",  // from 5
    "oooooo",  // from 6
};

using Transition = std::tuple<int, int, bool>;  // from, to, account exists

class TransitionTest : public StepControllerTest, public ::testing::WithParamInterface<Transition> {};

// Starts on the screen of step `from`, so that whatever it showed must go.
TEST_P(TransitionTest, OpensOnlyAllowedStepsAndShowsExactlyThem) {
    const auto [from, to, account] = GetParam();
    if (account) {
        settings = StoredAccount(true);
    }
    StartOn(from);
    const RecordingWindow before = window;

    steps.GoToStep(to);

    const char expected = (account ? WithAccount : WithoutAccount).at(from - 1).at(to - 1);
    EXPECT_EQ(creations, expected == 'c' ? 1 : 0);
    EXPECT_EQ(window.busyScopes, creations);
    EXPECT_EQ(window.misuse, Calls{});
    if (expected == 'c') {
        ExpectBusyDuringCreation(before.Seen());
        ExpectIdle();
    }
    if (expected != 'o') {
        EXPECT_EQ(steps.CurrentStep(), from);
        EXPECT_EQ(window.Seen(), before.Seen());
        EXPECT_EQ(window.buttons, before.buttons);
        return;
    }
    EXPECT_EQ(steps.CurrentStep(), to);
    EXPECT_EQ(window.Seen(), ScreenOf(to, before.focusedPage));
    const int opens = Shows.at(to - 1).opensButtonOf;
    if (opens != 0) {
        EXPECT_TRUE(window.Usable(StepButton(opens))) << "the following step's button";
    }
    EXPECT_EQ(window.terminateCount, to == 6 ? 1 : 0);
    EXPECT_EQ(saves, to == 6 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(AllPairs, TransitionTest,
                         ::testing::Combine(::testing::Range(1, 7), ::testing::Range(1, 7), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Transition>& info) {
                             const int from = std::get<0>(info.param);
                             const int to = std::get<1>(info.param);
                             const bool account = std::get<2>(info.param);
                             return "From" + std::to_string(from) + "To" + std::to_string(to) +
                                    (account ? "WithAccount" : "WithoutAccount");
                         });

// ---- what entering each step fills in ----

struct EntryCase {
    const char* name;
    int step;
    bool account;
    std::set<int> usableSteps;  // the step buttons taking clicks afterwards
    std::string subject;        // Label17 on the test-account page
    std::string snippet;        // Edit3
    std::string login;          // Edit1 and Edit2
    bool locked;                // the create-account entries locked on the stored account
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string UntouchedSubject = RecordingWindow().subjectCaption;

class StepEntryTest : public StepControllerTest, public ::testing::WithParamInterface<EntryCase> {};

// From a fresh window, on which only the first and the exit step's buttons take clicks.
// A page is built before anything of it is filled, shown or focused.
TEST_P(StepEntryTest, ShowsTheStepWithItsTexts) {
    const EntryCase& c = GetParam();
    settings = StoredAccount(c.account);
    steps.SetCurrentStep(c.step == 4 ? 4 : 1);  // step 4 entered again, so without a creation

    steps.GoToStep(c.step);

    EXPECT_EQ(window.Seen(), ScreenOf(c.step));
    std::set<int> usable;
    for (int step = 1; step <= 6; ++step) {
        if (window.Usable(StepButton(step))) {
            usable.insert(step);
        }
    }
    EXPECT_EQ(usable, c.usableSteps);
    EXPECT_EQ(window.subjectCaption, c.subject);
    EXPECT_EQ(window.installSnippet, c.snippet);
    EXPECT_EQ(window.loginName + " " + window.loginPassword, c.login);
    EXPECT_EQ(window.lockedAccount, c.locked ? std::optional(settings) : std::nullopt);
    EXPECT_EQ(window.misuse, Calls{});
    EXPECT_EQ(window.builtPages, c.step == 6 ? std::vector<int>{} : std::vector<int>{c.step});
}

const std::string StoredSnippet = std::string("<script src=\"") + ravelkit::Endpoints::ServiceContentHost +
                                  "/A/b/Abc_9/window1/window1.js\"></script>";

INSTANTIATE_TEST_SUITE_P(
    Steps, StepEntryTest,
    ::testing::Values(EntryCase{"Introduction", 1, false, {1, 2, 6}, UntouchedSubject, "", " ", false},
                      EntryCase{"Demonstration", 2, false, {1, 3, 6}, UntouchedSubject, "", " ", false},
                      EntryCase{"CreateAccountOpen", 3, false, {1, 4, 6}, UntouchedSubject, "", " ", false},
                      EntryCase{"CreateAccountLocked", 3, true, {1, 4, 6}, UntouchedSubject, "", " ", true},
                      EntryCase{"TestAccount", 4, true, {1, 5, 6}, "Abc_9, window1, pw1234", StoredSnippet, " ", false},
                      EntryCase{"ManageAccount", 5, true, {1, 6}, UntouchedSubject, "", "Abc_9 pw1234", false},
                      EntryCase{"Exit", 6, false, {1, 6}, UntouchedSubject, "", " ", false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(StepControllerTest, LockedCreateAccountPageShowsTheStoredAccount) {
    settings = StoredAccount();
    settings.AccountTypeIndex = 7;
    window.accountName = "typed";
    StartOn(2);

    steps.GoToStep(3);

    ASSERT_TRUE(window.lockedAccount.has_value());
    EXPECT_EQ(*window.lockedAccount, settings);  // an index outside the list goes to the window as it is
}

// ---- account creation on leaving step 3 ----

TEST_F(StepControllerTest, CreationRunsBusyThenEntersStepFour) {
    StartOn(3);
    const Screen before = window.Seen();
    CreationSucceeds();

    steps.but8Click();

    ExpectBusyDuringCreation(before);
    EXPECT_EQ(steps.CurrentStep(), 4);
    EXPECT_EQ(window.Seen(), ScreenOf(4));
    EXPECT_EQ(window.busyScopes, 1);
    ExpectIdle();
}

TEST_F(StepControllerTest, RefusedCreationChangesNothing) {
    StartOn(3);
    const RecordingWindow before = window;
    const WizardSettings settingsBefore = settings;

    steps.but8Click();

    EXPECT_EQ(creations, 1);
    ExpectBusyDuringCreation(before.Seen());
    EXPECT_EQ(steps.CurrentStep(), 3);
    EXPECT_EQ(settings, settingsBefore);
    EXPECT_EQ(window.Seen(), before.Seen());
    EXPECT_EQ(window.buttons, before.buttons);
    EXPECT_FALSE(window.lockedAccount.has_value());
    ExpectIdle();
}

TEST_F(StepControllerTest, FailingCreationRestoresTheWindowAndLetsLaterClicksThrough) {
    StartOn(3);
    const Screen before = window.Seen();
    onCreate = []() -> bool { throw std::runtime_error("out of memory"); };

    EXPECT_THROW(steps.but8Click(), std::runtime_error);

    ExpectBusyDuringCreation(before);
    EXPECT_EQ(window.Seen(), before);
    EXPECT_EQ(steps.CurrentStep(), 3);
    ExpectIdle();
    steps.GoToStep(2);
    EXPECT_EQ(steps.CurrentStep(), 2);
    EXPECT_EQ(window.Seen(), ScreenOf(2));
}

TEST_F(StepControllerTest, ExistingAccountLeavesStepThreeWithoutCreation) {
    settings = StoredAccount(true);
    StartOn(3);

    steps.but8Click();

    EXPECT_EQ(creations, 0);
    EXPECT_EQ(window.busyScopes, 0);
    EXPECT_EQ(steps.CurrentStep(), 4);
    EXPECT_EQ(window.Seen(), ScreenOf(4));
}

// Step 4's button on step 3 is the next button by another name.
struct FourthButtonCase {
    const char* name;
    bool created;
    bool creationSucceeds;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FourthButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class FourthButtonTest : public StepControllerTest, public ::testing::WithParamInterface<FourthButtonCase> {
protected:
    // What the user sees afterwards, and what ran.
    std::tuple<Screen, std::map<WizardButton, RecordingWindow::Button>, int, int, int> RunFromStepThree(
        void (StepController::*click)()) {
        window = RecordingWindow();
        settings = StoredAccount(GetParam().created);
        creations = 0;
        if (GetParam().creationSucceeds) {
            CreationSucceeds();
        } else {
            onCreate = [] { return false; };
        }
        StartOn(3);
        (steps.*click)();
        return {window.Seen(), window.buttons, steps.CurrentStep(), creations, window.busyScopes};
    }
};

TEST_P(FourthButtonTest, BehavesLikeTheNextButton) {
    EXPECT_EQ(RunFromStepThree(&StepController::but4Click), RunFromStepThree(&StepController::but8Click));
}

INSTANTIATE_TEST_SUITE_P(Accounts, FourthButtonTest,
                         ::testing::Values(FourthButtonCase{"AccountExists", true, false},
                                           FourthButtonCase{"CreationSucceeds", false, true},
                                           FourthButtonCase{"CreationRefused", false, false}),
                         [](const ::testing::TestParamInfo<FourthButtonCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- input while the account is being created ----

// Message processing inside the creation (before it, and in its message boxes) could
// deliver a click that starts a second creation inside the first: the window takes no
// input for the whole creation, its boxes included, and again afterwards, however it ends;
// the focus is back on the page on show.
class InputDuringCreationTest : public StepControllerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InputDuringCreationTest, IsBlockedThroughoutItsBoxesIncluded) {
    StartOn(3);
    const bool succeeds = GetParam();
    std::vector<bool> busyInBoxes;
    window.onMessage = [&](const std::string&) { busyInBoxes.push_back(window.busy); };
    onCreate = [&] {
        window.ShowMessage(succeeds ? ravelkit::Messages::AccountCreated : "refused");
        if (succeeds) {
            settings.AccountCreated = true;
        }
        return succeeds;
    };

    steps.but8Click();

    EXPECT_EQ(busyInBoxes, std::vector<bool>{true});
    EXPECT_EQ(steps.CurrentStep(), succeeds ? 4 : 3);
    EXPECT_EQ(window.Seen(), ScreenOf(succeeds ? 4 : 3));
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Outcomes, InputDuringCreationTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Created" : "Refused");
                         });

// ---- the exit step ----

// Its button shows as current before the pause; the save comes before the end.
TEST_F(StepControllerTest, ExitShowsItselfPausesSavesOnceAndTerminatesOnce) {
    StartOn(1);

    steps.but6Click();

    EXPECT_TRUE(InOrder(window.calls, {"picture 6 current", "process messages", "pause 500", "save", "terminate"}))
        << ::testing::PrintToString(window.calls);
    EXPECT_EQ(window.Seen(), ScreenOf(6, 1));
    EXPECT_EQ(window.pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(500)});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(window.terminateCount, 1);
}

// The save has shown its error and keeps the program: an account of this run is on no disk.
TEST_F(StepControllerTest, SaveThatKeepsTheProgramLeavesItRunning) {
    StartOn(2);
    onSave = [] { return false; };
    const RecordingWindow before = window;

    steps.but6Click();

    EXPECT_EQ(window.terminateCount, 0);
    EXPECT_EQ(window.calls.back(), "save");
    EXPECT_EQ(steps.CurrentStep(), 6);
    EXPECT_EQ(window.Seen(), ScreenOf(6, 2));
    for (int step = 1; step <= 6; ++step) {
        EXPECT_EQ(window.buttons[StepButton(step)].enabled, before.buttons.at(StepButton(step)).enabled)
            << "button " << step;
    }

    // The step buttons still work, and a later exit can succeed.
    onSave = [] { return true; };
    steps.but1Click();
    EXPECT_EQ(steps.CurrentStep(), 1);
    steps.but6Click();
    EXPECT_EQ(window.terminateCount, 1);
    EXPECT_EQ(saves, 2);
}

}  // namespace
