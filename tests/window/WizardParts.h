#pragma once

#include <filesystem>

#include "QtWizardWindow.h"
#include "Wizard.h"
#include "form/Unit1.h"
#include "net/HttpTransport.h"

namespace ravelkit::testing {

// The window put together as the program puts it together (window/Ravelkit.cpp): the form,
// the adapter over it and the wizard attached to the form, with the test's settings folder
// and HTTP client.
class WizardParts final {
public:
    WizardParts(const std::filesystem::path& settingsFolder, HttpTransport& http)
        : m_window(m_form), m_wizard(m_window, http, settingsFolder) {
        m_form.Attach(m_wizard);
    }
    WizardParts(const WizardParts&) = delete;
    WizardParts& operator=(const WizardParts&) = delete;

    TForm1& Form() { return m_form; }

private:
    TForm1 m_form;
    QtWizardWindow m_window;
    Wizard m_wizard;
};

}  // namespace ravelkit::testing
