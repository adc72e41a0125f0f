#pragma once

#include "WizardWindow.h"
#include "settings/WizardSettings.h"

namespace ravelkit {

// The links of the step pages, named after the window's handlers that fire them.
// Each hands one URL or mailto: link to the desktop and returns.
class Links final {
public:
    Links(WizardWindow& window, const WizardSettings& settings);

    void Image2Click();               // demonstration mail
    void Image3Click();               // sample page
    void Image4Click();               // home page /index.html
    void imgskeinpostwebsiteClick();  // root page /
    void Label19Click();              // terms page
    void Label14Click();              // update mail for the stored account
    void but11Click() { OpenAdminLogin(); }
    void OpenAdminLogin();  // administration login with the texts of Edit1 and Edit2

private:
    WizardWindow& m_window;
    const WizardSettings& m_settings;
};

}  // namespace ravelkit
