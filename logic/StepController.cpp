#include "StepController.h"

#include <chrono>
#include <memory>
#include <utility>

#include "AccountTexts.h"

namespace ravelkit {

namespace {

constexpr int FirstStep = 1;
constexpr int LastStep = 6;
constexpr int LastPage = 5;
constexpr int CreateAccountStep = 3;
constexpr int TestAccountStep = 4;
constexpr int ExitStep = 6;
// Long enough for the user to see the exit button take its current picture.
constexpr std::chrono::milliseconds ExitPause{500};

}  // namespace

StepController::StepController(WizardWindow& window, const WizardSettings& settings,
                               std::function<bool()> createAccount, std::function<bool()> saveBeforeEnding)
    : m_window(window),
      m_settings(settings),
      m_createAccount(std::move(createAccount)),
      m_saveBeforeEnding(std::move(saveBeforeEnding)) {}

void StepController::GoToStep(int k) {
    const bool leavesCreateAccount =
        m_currentStep == CreateAccountStep && k == TestAccountStep && !m_settings.AccountCreated;
    if (leavesCreateAccount) {
        // The window takes no input for the whole creation, its message boxes included:
        // message processing inside it must not deliver a click that starts a second
        // creation inside the first.
        const std::unique_ptr<BusyScope> busy = m_window.BeginBusy();
        if (!m_createAccount()) {
            return;  // the creation told the user why; step 3 stays with the entries as typed
        }
    }
    if (!MayEnter(k)) {
        return;
    }
    m_currentStep = k;
    ResetStepControls();
    EnterStep(k);
}

// Steps 4 and 5 need an account; the exit and the first three steps are always open.
bool StepController::MayEnter(int k) const {
    return k <= CreateAccountStep || k == ExitStep || m_settings.AccountCreated;
}

void StepController::ResetStepControls() {
    for (int step = FirstStep; step <= LastStep; ++step) {
        m_window.SetStepPicture(step, false);
    }
    m_window.SetButtonVisible(WizardButton::Previous, false);
    m_window.SetButtonVisible(WizardButton::Next, false);
    for (int page = 1; page <= LastPage; ++page) {
        m_window.SetPageVisible(page, false);
    }
}

// A page is built the first time its step is entered (the window builds it once), before
// anything of it is filled, shown or focused.
void StepController::EnterStep(int k) {
    if (k >= FirstStep && k <= LastPage) {
        m_window.BuildPage(k);
    }
    switch (k) {
        case 1:
            EnterIntroduction();
            break;
        case 2:
            EnterDemonstration();
            break;
        case 3:
            EnterCreateAccount();
            break;
        case 4:
            EnterTestAccount();
            break;
        case 5:
            EnterManageAccount();
            break;
        case 6:
            EnterExit();
            break;
        default:
            break;  // the controls never ask for another step
    }
}

void StepController::EnterIntroduction() {
    m_window.SetStepPicture(1, true);
    m_window.SetPageVisible(1, true);
    m_window.SetButtonVisible(WizardButton::Next, true);
    m_window.FocusPage(1);
    m_window.SetButtonEnabled(WizardButton::Step2, true);
}

void StepController::EnterDemonstration() {
    m_window.SetStepPicture(2, true);
    m_window.SetPageVisible(2, true);
    m_window.SetButtonVisible(WizardButton::Previous, true);
    m_window.SetButtonVisible(WizardButton::Next, true);
    m_window.FocusPage(2);
    m_window.SetButtonEnabled(WizardButton::Step3, true);
}

void StepController::EnterCreateAccount() {
    m_window.SetButtonVisible(WizardButton::Previous, true);
    m_window.SetButtonVisible(WizardButton::Next, true);
    m_window.SetPageVisible(3, true);
    m_window.SetStepPicture(3, true);
    if (m_settings.AccountCreated) {
        // The page shows the stored account for the rest of the run; no second account.
        m_window.LockAccountEntries(m_settings);
    }
    m_window.FocusPage(3);
    m_window.SetButtonEnabled(WizardButton::Step4, true);
}

void StepController::EnterTestAccount() {
    m_window.SetSubjectCaption(UpdateMailSubject(m_settings));
    m_window.SetInstallSnippet(InstallSnippet(m_settings));
    m_window.SetButtonVisible(WizardButton::Previous, true);
    m_window.SetButtonVisible(WizardButton::Next, true);
    m_window.SetStepPicture(4, true);
    m_window.SetPageVisible(4, true);
    m_window.FocusPage(4);
    m_window.SetButtonEnabled(WizardButton::Step5, true);
}

void StepController::EnterManageAccount() {
    m_window.SetLoginEntries(m_settings.AccountName, m_settings.Password);
    m_window.SetButtonVisible(WizardButton::Previous, true);
    m_window.SetStepPicture(5, true);
    m_window.SetPageVisible(5, true);
    m_window.FocusPage(5);
}

// Saves and ends the application. A save that must keep the program (see
// Wizard::SaveBeforeEnding) leaves the application going on with the window as this step
// left it.
void StepController::EnterExit() {
    m_window.SetStepPicture(ExitStep, true);
    m_window.ProcessPendingMessages();  // so that the exit button's current picture shows
    m_window.Pause(ExitPause);
    if (m_saveBeforeEnding()) {
        m_window.Terminate();
    }
}

}  // namespace ravelkit
