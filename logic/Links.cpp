#include "Links.h"

#include <string>

#include "AccountTexts.h"
#include "Endpoints.h"
#include "net/PercentEncode.h"

namespace ravelkit {

namespace {

// The subject goes in encoded, so that it stays one value whatever the account holds;
// its commas stand as they are, as a mailto: header value allows, and its blanks are %20.
std::string MailTo(const std::string& subject) {
    return std::string("mailto:") + Endpoints::UpdateMailbox + "?subject=" + PercentEncode(subject, ",");
}

std::string WebPage(const std::string& path) {
    return Endpoints::ServiceWebHost + path;
}

}  // namespace

Links::Links(WizardWindow& window, const WizardSettings& settings) : m_window(window), m_settings(settings) {}

void Links::Image2Click() {
    m_window.OpenInShell(MailTo(DemonstrationSubject()));
}

void Links::Image3Click() {
    m_window.OpenInShell(SamplePageAddress());
}

void Links::Image4Click() {
    m_window.OpenInShell(WebPage("/index.html"));
}

void Links::imgskeinpostwebsiteClick() {
    m_window.OpenInShell(WebPage("/"));
}

void Links::Label19Click() {
    m_window.OpenInShell(WebPage("/terms.html"));
}

void Links::Label14Click() {
    m_window.OpenInShell(MailTo(UpdateMailSubject(m_settings)));
}

// The user may have changed Edit1 and Edit2 since step 5 filled them; their texts now
// are the ones sent, encoded so that a typed '&', '#', '%' or blank stays in its value.
void Links::OpenAdminLogin() {
    const std::string url = WebPage(std::string(Endpoints::AccountScriptPath) +
                                    "?cmd=login&ui=none&account_name=" + PercentEncode(m_window.LoginNameEntry()) +
                                    "&account_password=" + PercentEncode(m_window.LoginPasswordEntry()));
    m_window.OpenInShell(url);
}

}  // namespace ravelkit
