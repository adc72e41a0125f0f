#pragma once

#include <string>

#include "settings/WizardSettings.h"

namespace ravelkit {

// "<name>, window1, <password>": the subject of a mail that updates the account's window.
std::string UpdateMailSubject(const WizardSettings& account);

// The script tag the customer pastes into a page:
// <script src="<content host>/<1st char>/<2nd char>/<name>/window1/window1.js"></script>
// A name shorter than two characters leaves the missing characters out.
std::string InstallSnippet(const WizardSettings& account);

// "<demo account>,<demo window>,<demo password>": the subject of the demonstration mail.
std::string DemonstrationSubject();

// The demonstration window's sample page: <web host>/<demo window>.html
std::string SamplePageAddress();

// The service's web address as the user reads it: the web host without its scheme.
std::string ServiceWebAddress();

}  // namespace ravelkit
