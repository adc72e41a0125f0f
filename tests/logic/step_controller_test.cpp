#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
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
#include "SettingsFileError.h"
#include "StepController.h"
#include "StoredAccount.h"

namespace {

using ravelkit::SettingsFileError;
using ravelkit::StepButton;
using ravelkit::StepController;
using ravelkit::WizardButton;
using ravelkit::WizardCursor;
using ravelkit::WizardSettings;
using ravelkit::testing::RecordingWindow;
using ravelkit::testing::StoredAccount;
using Calls = std::vector<std::string>;
using enum WizardButton;

// What every step change does first, whatever the step.
Calls ResetCalls() {
    return {"picture 1 normal", "picture 2 normal", "picture 3 normal", "picture 4 normal", "picture 5 normal",
            "picture 6 normal", "hide previous",    "hide next",        "page 1 hidden",    "page 2 hidden",
            "page 3 hidden",    "page 4 hidden",    "page 5 hidden"};
}

Calls BusyCallsAround(const std::string& inner) {
    return {"cursor window hourglass",
            "cursor next hourglass",
            "disable next",
            "block input",
            "process messages",
            inner,
            "unblock input",
            "enable next",
            "cursor next hand",
            "cursor window default"};
}

Calls Concat(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<int> VisiblePages(const RecordingWindow& window) {
    std::vector<int> pages;
    for (const auto& [page, visible] : window.pageVisible) {
        if (visible) {
            pages.push_back(page);
        }
    }
    return pages;
}

// A step controller on a recording window, with a creation and a save that the test
// scripts and that leave their mark in the window's call list.
class StepControllerTest : public ::testing::Test {
protected:
    RecordingWindow window;
    WizardSettings settings = StoredAccount("0");
    int creations = 0;
    int saves = 0;
    std::function<bool()> onCreate = [] { return false; };
    std::function<bool()> onSave = [] { return true; };
    StepController steps{window, settings,
                         [this] {
                             ++creations;
                             window.calls.push_back("create account");
                             return onCreate();
                         },
                         [this] {
                             ++saves;
                             window.calls.push_back("save");
                             return onSave();
                         }};

    // A creation that succeeds records the account, as the real one does.
    void CreationSucceeds() {
        onCreate = [this] {
            settings.AccountCreated = "1";
            return true;
        };
    }

    // Puts step `step` on show and forgets how it got there.
    void StartOn(int step) {
        steps.SetCurrentStep(step);
        if (step != 6) {
            steps.GoToStep(step);
        }
        window.calls.clear();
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

using Transition = std::tuple<int, int, bool>;  // from, to, account exists

class TransitionTest : public StepControllerTest, public ::testing::WithParamInterface<Transition> {};

TEST_P(TransitionTest, OpensOnlyAllowedStepsAndShowsExactlyThem) {
    const auto [from, to, account] = GetParam();
    if (account) {
        settings = StoredAccount("1");
    }
    steps.SetCurrentStep(from);
    const RecordingWindow before = window;

    steps.GoToStep(to);

    const char expected = (account ? WithAccount : WithoutAccount).at(from - 1).at(to - 1);
    EXPECT_EQ(creations, expected == 'c' ? 1 : 0);
    if (expected != 'o') {
        EXPECT_EQ(steps.CurrentStep(), from);
        EXPECT_EQ(window.calls, expected == 'c' ? BusyCallsAround("create account") : Calls{});
        EXPECT_EQ(window.buttons, before.buttons);
        EXPECT_EQ(window.pageVisible, before.pageVisible);
        return;
    }
    const StepShows& shows = Shows.at(to - 1);
    EXPECT_EQ(steps.CurrentStep(), to);
    EXPECT_EQ(VisiblePages(window), shows.page == 0 ? std::vector<int>{} : std::vector<int>{shows.page});
    for (int step = 1; step <= 6; ++step) {
        EXPECT_EQ(window.buttons[StepButton(step)].picture, step == to ? "current" : "normal") << "button " << step;
    }
    EXPECT_EQ(window.buttons[Previous].visible, shows.previous) << "previous button";
    EXPECT_EQ(window.buttons[Next].visible, shows.next) << "next button";
    if (shows.opensButtonOf != 0) {
        EXPECT_TRUE(window.buttons[StepButton(shows.opensButtonOf)].enabled) << "the following step's button";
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

// ---- what entering each step does, in order ----

struct EntryCase {
    const char* name;
    int step;
    bool account;
    Calls entry;  // the calls after the reset
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class StepEntryTest : public StepControllerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(StepEntryTest, ResetsThenEntersTheStepInOrder) {
    const EntryCase& c = GetParam();
    settings = StoredAccount(c.account ? "1" : "0");
    steps.SetCurrentStep(c.step == 4 ? 4 : 1);  // step 4 entered again, so without a creation
    // The pages asked to be built by the time of the entry's first call.
    std::optional<std::vector<int>> builtAtEntry;
    window.onCall = [&](const std::string&) {
        if (window.calls.size() == ResetCalls().size() + 1) {
            builtAtEntry = window.builtPages;
        }
    };

    steps.GoToStep(c.step);

    EXPECT_EQ(window.calls, Concat(ResetCalls(), c.entry));
    // A step's page is built before anything of it is filled, shown or focused; the exit
    // step has no page.
    EXPECT_EQ(builtAtEntry, c.step == 6 ? std::vector<int>{} : std::vector<int>{c.step});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepEntryTest,
    ::testing::Values(
        EntryCase{"Introduction",
                  1,
                  false,
                  {"picture 1 current", "page 1 shown", "show next", "focus page 1", "enable but2"}},
        EntryCase{"Demonstration",
                  2,
                  false,
                  {"picture 2 current", "page 2 shown", "show previous", "show next", "focus page 2", "enable but3"}},
        EntryCase{"CreateAccountOpen",
                  3,
                  false,
                  {"show previous", "show next", "page 3 shown", "picture 3 current", "focus page 3", "enable but4"}},
        EntryCase{"CreateAccountLocked",
                  3,
                  true,
                  {"show previous", "show next", "page 3 shown", "picture 3 current", "lock account entries",
                   "focus page 3", "enable but4"}},
        EntryCase{"TestAccount",
                  4,
                  true,
                  {"subject Abc_9, window1, pw1234",
                   std::string("snippet <script src=\"") + ravelkit::Endpoints::ServiceContentHost +
                       "/A/b/Abc_9/window1/window1.js\"></script>",
                   "show previous", "show next", "picture 4 current", "page 4 shown", "focus page 4", "enable but5"}},
        EntryCase{"ManageAccount",
                  5,
                  true,
                  {"login entries Abc_9 pw1234", "show previous", "picture 5 current", "page 5 shown", "focus page 5"}},
        EntryCase{"Exit", 6, false, {"picture 6 current", "process messages", "pause 500", "save", "terminate"}}),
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
    CreationSucceeds();
    std::optional<RecordingWindow> seenDuringCreation;
    const auto succeed = onCreate;
    onCreate = [&] {
        seenDuringCreation = window;
        return succeed();
    };

    steps.but8Click();

    ASSERT_TRUE(seenDuringCreation.has_value());
    EXPECT_EQ(seenDuringCreation->windowCursor, WizardCursor::Hourglass);
    EXPECT_EQ(seenDuringCreation->buttons[Next].cursor, WizardCursor::Hourglass);
    EXPECT_FALSE(seenDuringCreation->buttons[Next].enabled);
    const Calls busy = BusyCallsAround("create account");
    ASSERT_GE(window.calls.size(), busy.size());
    EXPECT_EQ(Calls(window.calls.begin(), window.calls.begin() + static_cast<std::ptrdiff_t>(busy.size())), busy);
    EXPECT_EQ(steps.CurrentStep(), 4);
    EXPECT_EQ(VisiblePages(window), std::vector<int>{4});
    EXPECT_EQ(window.windowCursor, WizardCursor::Default);
    EXPECT_EQ(window.buttons[Next].cursor, WizardCursor::HandPoint);
    EXPECT_TRUE(window.buttons[Next].enabled);
}

TEST_F(StepControllerTest, RefusedCreationChangesNothing) {
    StartOn(3);
    const RecordingWindow before = window;
    const WizardSettings settingsBefore = settings;

    steps.but8Click();

    EXPECT_EQ(creations, 1);
    EXPECT_EQ(steps.CurrentStep(), 3);
    EXPECT_EQ(settings, settingsBefore);
    EXPECT_EQ(window.calls, BusyCallsAround("create account"));
    EXPECT_EQ(window.buttons, before.buttons);
    EXPECT_EQ(window.pageVisible, before.pageVisible);
    EXPECT_EQ(window.windowCursor, before.windowCursor);
    EXPECT_FALSE(window.lockedAccount.has_value());
}

TEST_F(StepControllerTest, FailingCreationRestoresTheWindowAndLetsLaterClicksThrough) {
    StartOn(3);
    onCreate = []() -> bool { throw std::runtime_error("out of memory"); };

    EXPECT_THROW(steps.but8Click(), std::runtime_error);

    EXPECT_EQ(window.windowCursor, WizardCursor::Default);
    EXPECT_TRUE(window.buttons[Next].enabled);
    EXPECT_EQ(steps.CurrentStep(), 3);
    steps.GoToStep(2);
    EXPECT_EQ(steps.CurrentStep(), 2);
}

TEST_F(StepControllerTest, ExistingAccountLeavesStepThreeWithoutCreation) {
    settings = StoredAccount("1");
    StartOn(3);

    steps.but8Click();

    EXPECT_EQ(creations, 0);
    EXPECT_EQ(steps.CurrentStep(), 4);
    EXPECT_EQ(window.calls.front(), "picture 1 normal");
}

// Step 4's button on step 3 is the next button by another name.
struct FourthButtonCase {
    const char* name;
    std::string created;
    bool creationSucceeds;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FourthButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class FourthButtonTest : public StepControllerTest, public ::testing::WithParamInterface<FourthButtonCase> {
protected:
    std::tuple<Calls, int, int> RunFromStepThree(void (StepController::*click)()) {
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
        return {window.calls, steps.CurrentStep(), creations};
    }
};

TEST_P(FourthButtonTest, BehavesLikeTheNextButton) {
    EXPECT_EQ(RunFromStepThree(&StepController::but4Click), RunFromStepThree(&StepController::but8Click));
}

INSTANTIATE_TEST_SUITE_P(Accounts, FourthButtonTest,
                         ::testing::Values(FourthButtonCase{"AccountExists", "1", false},
                                           FourthButtonCase{"CreationSucceeds", "0", true},
                                           FourthButtonCase{"CreationRefused", "0", false}),
                         [](const ::testing::TestParamInfo<FourthButtonCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- input while the account is being created ----

// Message processing inside the creation (before it, and in its message boxes) could
// deliver a click that starts a second creation inside the first: the window takes no
// input for the whole creation, its boxes included, and again afterwards, however it ends.
class InputDuringCreationTest : public StepControllerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InputDuringCreationTest, IsBlockedThroughoutItsBoxesIncluded) {
    StartOn(3);
    const bool succeeds = GetParam();
    std::vector<bool> blockedInBoxes;
    window.onMessage = [&](const std::string&) { blockedInBoxes.push_back(window.inputBlocked); };
    onCreate = [&] {
        window.ShowMessage(succeeds ? ravelkit::Messages::AccountCreated : "refused");
        if (succeeds) {
            settings.AccountCreated = "1";
        }
        return succeeds;
    };

    steps.but8Click();

    EXPECT_EQ(blockedInBoxes, std::vector<bool>{true});
    EXPECT_FALSE(window.inputBlocked);
    EXPECT_EQ(steps.CurrentStep(), succeeds ? 4 : 3);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, InputDuringCreationTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Created" : "Refused");
                         });

// ---- the exit step ----

TEST_F(StepControllerTest, ExitShowsItselfPausesSavesOnceAndTerminatesOnce) {
    StartOn(1);

    steps.but6Click();

    EXPECT_EQ(window.calls,
              Concat(ResetCalls(), {"picture 6 current", "process messages", "pause 500", "save", "terminate"}));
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
    EXPECT_EQ(VisiblePages(window), std::vector<int>{});
    EXPECT_FALSE(window.buttons[Previous].visible);
    EXPECT_FALSE(window.buttons[Next].visible);
    EXPECT_EQ(window.buttons[Step6].picture, "current");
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
