/*
 * Serves the account script. Handle reads the single cmd parameter and passes the request to
 * NewAccount, SignupClose or Login, and each of these answers with a page through ReplyWithPage.
 * Sign-up takes two requests. NewAccount checks the entry, makes sure the name is free and opens a
 * pending sign-up whose token goes into a continuation form. SignupClose checks that form, takes
 * the pending account back by name and token, adds the chosen window and stores the account. The
 * continuation page and every failure of the second step start with MessageMarker.
 */
#include "AccountScript.h"

#include <httplib.h>

#include "AccountStore.h"
#include "HtmlText.h"
#include "PageLayout.h"
#include "PendingSignups.h"
#include "SignupCloseFields.h"
#include "SignupRules.h"
#include "SiteContext.h"
#include "WindowScript.h"

namespace ravelkit::standin {

namespace {

// Wraps HTML that is already formed; the caller must escape any text it puts inside.
std::string Paragraph(std::string_view html) {
    return "<p>" + std::string(html) + "</p>\n";
}

// Both the name and the value are escaped, so a value holding quotes cannot end the attribute
// early.
std::string HiddenInput(std::string_view name, std::string_view value) {
    return "<input type=\"hidden\" name=\"" + HtmlEscape(name) + "\" value=\"" + HtmlEscape(value) + "\">\n";
}

// The continuation of a sign-up: the marker that asks the client to go on, and a form
// that closes the sign-up from a browser too. The ui field carries the token; it ends
// right after its value, which is where the wizard stops reading it.
std::string ContinueSignupBody(const std::string& name, const std::string& token) {
    // Putting MessageMarker first makes this a page that asks the wizard to go on to the second
    // step.
    std::string body = AccountScript::MessageMarker;
    body += "\n<div class=\"notice\">The account name <b>" + HtmlEscape(name) +
            "</b> is available. Choose the password of its content window to finish the sign-up.</div>\n";
    body += "<form method=\"get\" action=\"" + std::string(AccountScript::Path) + "\">\n";
    body += HiddenInput("cmd", "signup_close");
    body += HiddenInput("account_name", name);
    body += HiddenInput("ui", token);
    // Each pair in SignupCloseFixedFields becomes a hidden field, so submitting the form sends
    // those pairs along with the name and the token.
    for (const auto& [key, value] : SignupCloseFixedFields) {
        body += HiddenInput(key, value);
    }
    body +=
        "<p><label for=\"window_password\">Window password</label>"
        "<input type=\"password\" id=\"window_password\" name=\"window_password\"></p>\n"
        "<p><input type=\"submit\" value=\"Finish sign-up\"></p>\n</form>\n";
    return body;
}

std::string WindowSection(const SiteContext& site, const Account& account, const ContentWindow& window) {
    // The script address is the site's base URL followed by the window's path from
    // WindowScriptPath. It is shown escaped, as a script tag ready to paste.
    const std::string scriptUrl = site.baseUrl + WindowScriptPath(account.name, window.name);
    std::string body = "<h2>Content window " + HtmlEscape(window.name) + "</h2>\n";
    body += "<div class=\"window\">" +
            (window.content.empty() ? std::string("<i>(no content yet)</i>") : TextToHtml(window.content)) + "</div>\n";
    body += Paragraph("Paste this into your page where the window belongs:<br><code>" +
                      HtmlEscape("<script src=\"" + scriptUrl + "\"></script>") + "</code>");
    body +=
        Paragraph("To update it, send an e-mail to <code>" + HtmlEscape(site.config.updateMailbox) +
                  "</code> with the subject <code>" + HtmlEscape(account.name + ", " + window.name) +
                  ", <i>window password</i></code>, or <a href=\"/standin/publish?account=" + HtmlEscape(account.name) +
                  "&amp;window=" + HtmlEscape(window.name) + "\">publish new content here</a>.");
    return body;
}

std::string AdministrationBody(const SiteContext& site, const Account& account) {
    std::string body = "<table class=\"details\">\n";
    body += "<tr><td>Account</td><td>" + HtmlEscape(account.name) + "</td></tr>\n";
    body += "<tr><td>Account type</td><td>" + HtmlEscape(account.type) + "</td></tr>\n";
    body += "<tr><td>E-mail address</td><td>" + HtmlEscape(account.email) + "</td></tr>\n";
    body += "</table>\n";
    for (const ContentWindow& window : account.windows) {
        body += WindowSection(site, account, window);
    }
    return body;
}

}  // namespace

AccountScript::AccountScript(AccountStore& store, PendingSignups& pending, const SiteContext& site)
    : m_store(store), m_pending(pending), m_site(site) {}

void AccountScript::Handle(const httplib::Request& request, httplib::Response& response) {
    // A command given twice is as unknown as a missing one.
    const std::string command = request.get_param_value_count("cmd") == 1 ? request.get_param_value("cmd") : "";
    if (command == "new_account") {
        NewAccount(request, response);
    } else if (command == "signup_close") {
        SignupClose(request, response);
    } else if (command == "login") {
        Login(request, response);
    } else {
        ReplyWithPage(response, 400, "Unknown request",
                      "<div class=\"error\">The account script does not know this command.</div>");
    }
}

void AccountScript::NewAccount(const httplib::Request& request, httplib::Response& response) {
    // CheckNewAccount yields either an error text or the account to sign up; only the error text
    // decides the outcome here.
    const NewAccountCheck check = CheckNewAccount(request.params);
    if (!check.error.empty()) {
        ReplyWithPage(response, 400, "Sign-up refused",
                      "<div class=\"error\">" + HtmlEscape(check.error) + "</div>\n" +
                          Paragraph("Nothing was created. Please correct the entry and try again."));
        return;
    }
    // Here the name is checked only against stored accounts. SignupClose meets it again through
    // Add, which reports NameTaken if another sign-up took the name in the meantime.
    if (m_store.Find(check.account.name)) {
        ReplyWithPage(response, 200, "Account name taken",
                      "<div class=\"error\">The account name <b>" + HtmlEscape(check.account.name) +
                          "</b> is already taken.</div>\n" +
                          Paragraph("Please choose a different account name and try again."));
        return;
    }
    // The account waits in PendingSignups until SignupClose presents its name together with this
    // token.
    const std::string token = m_pending.Open(check.account);
    ReplyWithPage(response, 200, "Finish your sign-up", ContinueSignupBody(check.account.name, token));
}

void AccountScript::SignupClose(const httplib::Request& request, httplib::Response& response) {
    const std::string failureTitle = "Sign-up not completed";
    const SignupCloseCheck check = CheckSignupClose(request.params);
    if (!check.error.empty()) {
        ReplyWithPage(response, 200, failureTitle,
                      std::string(MessageMarker) + "\n<div class=\"error\">" + HtmlEscape(check.error) + "</div>");
        return;
    }
    // Take gives back the pending account only for a name and token it accepts; otherwise the form
    // counts as invalid or expired.
    std::optional<Account> account = m_pending.Take(check.accountName, check.token);
    if (!account) {
        ReplyWithPage(response, 200, failureTitle,
                      std::string(MessageMarker) +
                          "\n<div class=\"error\">This sign-up form is not valid or has expired. Please start the "
                          "sign-up again.</div>");
        return;
    }
    // The window from the form is appended before the account is stored, so Add stores the account
    // and its window together.
    account->windows.push_back(check.window);
    switch (m_store.Add(*account)) {
        case AccountStore::AddResult::Added:
            // The new window's section is built from windows.back(), which is the window just
            // appended.
            ReplyWithPage(response, 200, "Account created",
                          "<div class=\"notice\">The account <b>" + HtmlEscape(account->name) +
                              "</b> was created with its content window <b>" + HtmlEscape(check.window.name) +
                              "</b>.</div>\n" + WindowSection(m_site, *account, account->windows.back()));
            return;
        case AccountStore::AddResult::NameTaken:
            ReplyWithPage(response, 200, failureTitle,
                          std::string(MessageMarker) + "\n<div class=\"error\">The account name <b>" +
                              HtmlEscape(account->name) + "</b> was taken in the meantime.</div>");
            return;
        // Only a store that could not write its file answers 500; every other outcome of this step
        // answers 200.
        case AccountStore::AddResult::NotSaved:
            ReplyWithPage(response, 500, failureTitle,
                          std::string(MessageMarker) +
                              "\n<div class=\"error\">The service could not store the account. Please try again "
                              "later.</div>");
            return;
    }
}

void AccountScript::Login(const httplib::Request& request, httplib::Response& response) {
    // Missing parameters reach Authenticate as empty strings. An unknown name and a wrong password
    // get the same 403 refusal.
    const std::optional<Account> account =
        m_store.Authenticate(request.get_param_value("account_name"), request.get_param_value("account_password"));
    if (!account) {
        ReplyWithPage(response, 403, "Log-in refused",
                      "<div class=\"error\">The account name or the password is wrong.</div>\n" +
                          Paragraph("<a href=\"/\">Back to the home page</a>"));
        return;
    }
    ReplyWithPage(response, 200, "Administration of " + account->name, AdministrationBody(m_site, *account));
}

}  // namespace ravelkit::standin
