#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Endpoints.h"
#include "Messages.h"
#include "RecordingWindow.h"
#include "StepController.h"
#include "TemporaryFolder.h"
#include "Wizard.h"
#include "net/HttpTransport.h"
#include "settings/SettingsFileError.h"

namespace {

using ravelkit::SettingsFileError;
using ravelkit::StepButton;
using ravelkit::StepController;
using ravelkit::WizardButton;
using ravelkit::WizardSettings;
using ravelkit::testing::RecordingWindow;
using Calls = std::vector<std::string>;
using Pointer = RecordingWindow::Pointer;
using Screen = RecordingWindow::Screen;
using enum WizardButton;

constexpr std::array<WizardButton, 8> AllButtons = {Step1, Step2, Step3, Step4, Step5, Step6, Previous, Next};

WizardSettings StoredAccount(const std::string& created) {
    return {"Abc_9", "pw12", created, 2, "a@b.example"};
}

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

// A click on `button`, through the handler the window connects to it.
void ClickOn(StepController& steps, WizardButton button) {
    switch (button) {
        case Step1:
            steps.but1Click();
            break;
        case Step2:
            steps.but2Click();
            break;
        case Step3:
            steps.but3Click();
            break;
        case Step4:
            steps.but4Click();
            break;
        case Step5:
            steps.but5Click();
            break;
        case Step6:
            steps.but6Click();
            break;
        case Previous:
            steps.but7Click();
            break;
        case Next:
            steps.but8Click();
            break;
    }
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
    WizardSettings settings = StoredAccount("0");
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
            settings.AccountCreated = "1";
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
        settings = StoredAccount("1");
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
    settings = StoredAccount(c.account ? "1" : "0");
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
                      EntryCase{"TestAccount", 4, true, {1, 5, 6}, "Abc_9, window1, pw12", StoredSnippet, " ", false},
                      EntryCase{"ManageAccount", 5, true, {1, 6}, UntouchedSubject, "", "Abc_9 pw12", false},
                      EntryCase{"Exit", 6, false, {1, 6}, UntouchedSubject, "", " ", false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(StepControllerTest, LockedCreateAccountPageShowsTheStoredAccount) {
    settings = {"Abc_9", "pw12", "1", 7, "a@b.example"};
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
    settings = StoredAccount("1");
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
    std::string created;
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
                         ::testing::Values(FourthButtonCase{"AccountExists", "1", false},
                                           FourthButtonCase{"CreationSucceeds", "0", true},
                                           FourthButtonCase{"CreationRefused", "0", false}),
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
            settings.AccountCreated = "1";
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

// ---- whole runs through the wizard, with its settings file ----

// The service's account script: request 1 is answered with the message marker and a
// ui token, request 2 with a page without the marker.
class FakeService final : public ravelkit::HttpTransport {
public:
    std::optional<std::string> FetchPage(const std::string& url, const std::string&) override {
        urls.push_back(url);
        if (url.find("cmd=new_account") != std::string::npos) {
            return "<html><!--message--><input type=\"hidden\" name=\"ui\" value=\"T0k3n\"></html>";
        }
        return "<html>Your content window is ready.</html>";
    }
    std::vector<std::string> urls;
};

std::string FileWithFlag(const std::string& created, const std::string& typeIndex = "2") {
    return "Abc_9\r\npw12\r\n" + created + "\r\n" + typeIndex + "\r\na@b.example\r\n";
}

class WizardRun : public ::testing::Test {
protected:
    void SetUp() override {
        wizard.emplace(window, service, directory);
        // What the user has typed on the create-account page by the time it is left.
        window.accountName = "Newby_1";
        window.password = "s3cret";
        window.email = "new@example.org";
        window.typeSelection = 1;
    }

    void WriteSettingsFile(const std::string& bytes) {
        std::ofstream(directory / "ravelkit.ini", std::ios::binary) << bytes;
    }

    std::string ReadSettingsFile() {
        std::ifstream in(directory / "ravelkit.ini", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // What the window does when it is first shown.
    void Start() {
        wizard->LoadWizardSettings();
        wizard->Steps().SetCurrentStep(1);
        wizard->Steps().GoToStep(1);
    }

    // A click as the window delivers it: a disabled or hidden button takes none, nor
    // does any while the window is busy.
    void Click(WizardButton button) {
        if (window.Usable(button)) {
            ClickOn(wizard->Steps(), button);
        }
    }

    std::set<int> UsableStepButtons() const {
        std::set<int> usable;
        for (int step = 1; step <= 6; ++step) {
            if (window.Usable(StepButton(step))) {
                usable.insert(step);
            }
        }
        return usable;
    }

    ravelkit::testing::TemporaryFolder folder{"ravelkit-steps"};
    std::filesystem::path directory = folder.Path();
    RecordingWindow window;
    FakeService service;
    std::optional<ravelkit::Wizard> wizard;
};

struct ClickStep {
    WizardButton button;
    int step;  // the step on show afterwards
    std::set<int> usable;
    std::size_t requests;  // sent since the start
};

struct RunCase {
    const char* name;
    std::optional<std::string> file;
    std::set<int> usableAtStart;
    std::vector<ClickStep> clicks;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

const std::set<int> AllSteps{1, 2, 3, 4, 5, 6};

class WizardRunTest : public WizardRun, public ::testing::WithParamInterface<RunCase> {};

TEST_P(WizardRunTest, StepButtonsOpenAsTheStepsAreEntered) {
    const RunCase& run = GetParam();
    if (run.file) {
        WriteSettingsFile(*run.file);
    }

    Start();
    EXPECT_EQ(wizard->Steps().CurrentStep(), 1);
    EXPECT_EQ(UsableStepButtons(), run.usableAtStart);

    for (std::size_t i = 0; i < run.clicks.size(); ++i) {
        const ClickStep& click = run.clicks[i];
        SCOPED_TRACE("click " + std::to_string(i + 1) + " on but" + std::to_string(static_cast<int>(click.button)));
        Click(click.button);
        EXPECT_EQ(wizard->Steps().CurrentStep(), click.step);
        EXPECT_EQ(UsableStepButtons(), click.usable);
        EXPECT_EQ(service.urls.size(), click.requests);
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsFiles, WizardRunTest,
                         ::testing::Values(RunCase{"NoFile",
                                                   std::nullopt,
                                                   {1, 2, 6},
                                                   {{Step3, 1, {1, 2, 6}, 0},
                                                    {Step2, 2, {1, 2, 3, 6}, 0},
                                                    {Next, 3, {1, 2, 3, 4, 6}, 0},
                                                    {Step5, 3, {1, 2, 3, 4, 6}, 0},
                                                    {Step4, 4, AllSteps, 2},
                                                    {Step5, 5, AllSteps, 2},
                                                    {Previous, 4, AllSteps, 2},
                                                    {Step3, 3, AllSteps, 2},
                                                    {Next, 4, AllSteps, 2}}},
                                           RunCase{"FileWithoutAccount",
                                                   FileWithFlag("0"),
                                                   AllSteps,
                                                   {{Step4, 1, AllSteps, 0},
                                                    {Step5, 1, AllSteps, 0},
                                                    {Step2, 2, AllSteps, 0},
                                                    {Step4, 2, AllSteps, 0},
                                                    {Step3, 3, AllSteps, 0},
                                                    {Step5, 3, AllSteps, 0},
                                                    {Step4, 4, AllSteps, 2},
                                                    {Step5, 5, AllSteps, 2}}},
                                           RunCase{"FileWithAccount",
                                                   FileWithFlag("1"),
                                                   AllSteps,
                                                   {{Step4, 4, AllSteps, 0},
                                                    {Step5, 5, AllSteps, 0},
                                                    {Step3, 3, AllSteps, 0},
                                                    {Step4, 4, AllSteps, 0},
                                                    {Next, 5, AllSteps, 0}}}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

struct LockedCase {
    const char* name;
    std::string typeLine;
    int typeIndex;  // as the window receives it
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LockedCase& c, std::ostream* os) {
    *os << c.name;
}

class LockedPageTest : public WizardRun, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(LockedPageTest, ShowsTheStoredAccountLocked) {
    WriteSettingsFile(FileWithFlag("1", GetParam().typeLine));
    Start();

    Click(Step3);

    // Which entry the window selects for an index outside its list is the window's work.
    ASSERT_TRUE(window.lockedAccount.has_value());
    EXPECT_EQ(*window.lockedAccount, (WizardSettings{"Abc_9", "pw12", "1", GetParam().typeIndex, "a@b.example"}));
}

INSTANTIATE_TEST_SUITE_P(TypeIndexes, LockedPageTest,
                         ::testing::Values(LockedCase{"InsideTheList", "4", 4}, LockedCase{"None", "-1", -1},
                                           LockedCase{"PastTheList", "5", 5}),
                         [](const ::testing::TestParamInfo<LockedCase>& info) { return std::string(info.param.name); });

TEST_F(WizardRun, CreatedAccountIsShownOnStepFour) {
    Start();
    Click(Step2);
    Click(Step3);

    Click(Next);

    EXPECT_EQ(window.messages, std::vector<std::string>{ravelkit::Messages::AccountCreated});
    EXPECT_EQ(wizard->Settings(), (WizardSettings{"Newby_1", "s3cret", "1", 1, "new@example.org"}));
    EXPECT_EQ(window.subjectCaption, "Newby_1, window1, s3cret");
    EXPECT_EQ(window.installSnippet, std::string("<script src=\"") + ravelkit::Endpoints::ServiceContentHost +
                                         "/N/e/Newby_1/window1/window1.js\"></script>");
}

// The account is in the file before the success box opens: a crash or a killed process
// while the box is open loses nothing.
TEST_F(WizardRun, CreatedAccountIsWrittenBeforeTheSuccessBox) {
    Start();
    Click(Step2);
    Click(Step3);
    std::optional<std::string> fileWhileBoxOpen;
    std::optional<int> stepWhileBoxOpen;
    window.onMessage = [&](const std::string&) {
        if (std::filesystem::exists(directory / "ravelkit.ini")) {
            fileWhileBoxOpen = ReadSettingsFile();
        }
        stepWhileBoxOpen = wizard->Steps().CurrentStep();
    };

    Click(Next);

    EXPECT_EQ(fileWhileBoxOpen, "Newby_1\r\ns3cret\r\n1\r\n1\r\nnew@example.org\r\n");
    EXPECT_EQ(stepWhileBoxOpen, 3) << "step 4 opens once the box is closed";
    EXPECT_EQ(wizard->Steps().CurrentStep(), 4);
    EXPECT_TRUE(window.errors.empty());
}

// The account exists on the service whatever happens to the file: a failing write is
// shown in the error box, the wizard goes on to step 4, and a later save writes it.
TEST_F(WizardRun, CreatedAccountWhoseWriteFailsIsShownKeptAndWrittenLater) {
    Start();
    Click(Step2);
    Click(Step3);
    const std::filesystem::path file = directory / "ravelkit.ini";
    std::filesystem::create_directory(file);  // the file cannot be created

    Click(Next);

    EXPECT_EQ(window.errors, std::vector<std::string>{"Cannot create file " + file.string()});
    EXPECT_EQ(window.messages, std::vector<std::string>{ravelkit::Messages::AccountCreated});
    const auto at = [&](const std::string& call) {
        return std::find(window.calls.begin(), window.calls.end(), call) - window.calls.begin();
    };
    EXPECT_LT(at(std::string("message ") + ravelkit::Messages::AccountCreated), at("error " + window.errors.at(0)));
    EXPECT_LT(at("error " + window.errors.at(0)), at("page 4 shown"));
    EXPECT_EQ(wizard->Steps().CurrentStep(), 4);
    EXPECT_EQ(wizard->Settings(), (WizardSettings{"Newby_1", "s3cret", "1", 1, "new@example.org"}));

    std::filesystem::remove(file);
    Click(Step6);
    EXPECT_EQ(ReadSettingsFile(), "Newby_1\r\ns3cret\r\n1\r\n1\r\nnew@example.org\r\n");
    EXPECT_EQ(window.terminateCount, 1);
}

TEST_F(WizardRun, SuccessBoxIsShownWhileTheWindowTakesNoInput) {
    Start();
    Click(Step2);
    Click(Step3);
    std::vector<bool> blockedInBoxes;
    window.onMessage = [&](const std::string&) { blockedInBoxes.push_back(window.busy); };

    Click(Next);

    EXPECT_EQ(service.urls.size(), 2u);
    EXPECT_EQ(blockedInBoxes, std::vector<bool>{true});
    EXPECT_FALSE(window.busy);
    EXPECT_EQ(window.misuse, Calls{});
    EXPECT_EQ(wizard->Steps().CurrentStep(), 4);
}

TEST_F(WizardRun, ExitOnAFirstRunWritesTheDefaultsAndEnds) {
    Start();

    Click(Step6);

    EXPECT_EQ(ReadSettingsFile(), "\r\n\r\n0\r\n-1\r\n\r\n");
    EXPECT_EQ(window.pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(500)});
    EXPECT_EQ(window.terminateCount, 1);
}

// A save that fails on the way out is shown in the error box; the program ends all the
// same unless an account created in this run would be lost with it.
struct EndingCase {
    const char* name;
    std::optional<std::string> file;  // the settings file at the start
    bool createAccount;
    bool writableWhenCreated;
    bool ends;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class EndingWithAFailingSaveTest : public WizardRun, public ::testing::WithParamInterface<EndingCase> {
protected:
    // The file cannot be created: a folder stands at its place.
    void BlockTheFile() {
        std::filesystem::remove(directory / "ravelkit.ini");
        std::filesystem::create_directory(directory / "ravelkit.ini");
    }

    // Runs to step 4 with a new account, or stays on step 1.
    void PrepareTheRun() {
        if (GetParam().file) {
            WriteSettingsFile(*GetParam().file);
        }
        Start();
        if (GetParam().createAccount) {
            if (!GetParam().writableWhenCreated) {
                BlockTheFile();
            }
            Click(Step2);
            Click(Step3);
            Click(Next);
            ASSERT_EQ(wizard->Steps().CurrentStep(), 4);
        }
        BlockTheFile();
        window.errors.clear();
    }
};

TEST_P(EndingWithAFailingSaveTest, EndsAfterTheErrorUnlessANewAccountWouldBeLost) {
    PrepareTheRun();
    const std::string error = "Cannot create file " + (directory / "ravelkit.ini").string();

    Click(Step6);

    EXPECT_EQ(window.errors, std::vector<std::string>{error});
    EXPECT_EQ(window.terminateCount, GetParam().ends ? 1 : 0);
    if (!GetParam().ends) {
        // Once the file can be written, the exit writes the account and ends.
        std::filesystem::remove(directory / "ravelkit.ini");
        Click(Step1);
        Click(Step6);
        EXPECT_EQ(ReadSettingsFile(), "Newby_1\r\ns3cret\r\n1\r\n1\r\nnew@example.org\r\n");
        EXPECT_EQ(window.terminateCount, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, EndingWithAFailingSaveTest,
                         ::testing::Values(EndingCase{"FirstRunWithNothingToKeep", std::nullopt, false, true, true},
                                           EndingCase{"StoredAccountAlreadyOnDisk", FileWithFlag("1"), false, true,
                                                      true},
                                           EndingCase{"NewAccountWrittenWhenCreated", std::nullopt, true, true, true},
                                           EndingCase{"NewAccountOnNoDisk", std::nullopt, true, false, false}),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

}  // namespace
