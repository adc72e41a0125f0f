#include "AccountTexts.h"

#include <string_view>

#include "Endpoints.h"

namespace ravelkit {

namespace {

constexpr const char* WindowName = "window1";

// The character at a zero-based position as a one-character text, or empty when the
// name is shorter: a hand-edited settings file can hold a created account with a
// name of fewer than two characters.
std::string CharacterAt(const std::string& name, std::size_t position) {
    return position < name.size() ? name.substr(position, 1) : std::string();
}

}  // namespace

std::string UpdateMailSubject(const WizardSettings& account) {
    return account.AccountName + ", " + WindowName + ", " + account.Password;
}

std::string InstallSnippet(const WizardSettings& account) {
    const std::string& name = account.AccountName;
    return std::string("<script src=\"") + Endpoints::ServiceContentHost + "/" + CharacterAt(name, 0) + "/" +
           CharacterAt(name, 1) + "/" + name + "/" + WindowName + "/" + WindowName + ".js\"></script>";
}

std::string DemonstrationSubject() {
    return std::string(Endpoints::DemoAccount) + "," + Endpoints::DemoWindow + "," + Endpoints::DemoPassword;
}

std::string SamplePageAddress() {
    return std::string(Endpoints::ServiceWebHost) + "/" + Endpoints::DemoWindow + ".html";
}

std::string ServiceWebAddress() {
    const std::string_view host = Endpoints::ServiceWebHost;
    for (const std::string_view scheme : {"https://", "http://"}) {
        if (host.starts_with(scheme)) {
            return std::string(host.substr(scheme.size()));
        }
    }
    return std::string(host);
}

}  // namespace ravelkit
