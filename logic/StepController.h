#pragma once

#include <functional>

#include "WizardWindow.h"
#include "settings/WizardSettings.h"

namespace ravelkit {

// The six steps: 1 introduction, 2 demonstration, 3 create account, 4 test account,
// 5 manage account, 6 exit. GoToStep is the one place where the step changes.
class StepController final {
public:
    // `settings` are the account's values as the store keeps them; the steps only read them.
    // `saveBeforeEnding` saves the settings and says whether the program may end.
    StepController(WizardWindow& window, const WizardSettings& settings, std::function<bool()> createAccount,
                   std::function<bool()> saveBeforeEnding);

    int CurrentStep() const { return m_currentStep; }
    void SetCurrentStep(int step) { m_currentStep = step; }

    void GoToStep(int k);

    void but1Click() { GoToStep(1); }
    void but2Click() { GoToStep(2); }
    void but3Click() { GoToStep(3); }
    void but4Click() { GoToStep(4); }
    void but5Click() { GoToStep(5); }
    void but6Click() { GoToStep(6); }
    void but7Click() { GoToStep(m_currentStep - 1); }
    void but8Click() { GoToStep(m_currentStep + 1); }

private:
    bool MayEnter(int k) const;
    void ResetStepControls();
    void EnterStep(int k);
    void EnterIntroduction();
    void EnterDemonstration();
    void EnterCreateAccount();
    void EnterTestAccount();
    void EnterManageAccount();
    void EnterExit();

    WizardWindow& m_window;
    const WizardSettings& m_settings;
    std::function<bool()> m_createAccount;
    std::function<bool()> m_saveBeforeEnding;
    int m_currentStep = 0;
};

}  // namespace ravelkit
