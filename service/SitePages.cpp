/*
 * Serves the site's fixed pages and the scripts of content windows. Handle compares the path
 * exactly against the home, terms and sample paths, then passes any other path to WindowScript,
 * which reads it as a window script address and looks the window up in the account store. Each
 * page body is an HTML fragment in which every configured value goes through HtmlEscape, sent
 * through ReplyWithPage with a status and a title. When Handle returns false no page matched, and
 * the caller answers with NotFound.
 */
#include "SitePages.h"

#include <httplib.h>

#include "AccountScript.h"
#include "AccountStore.h"
#include "HtmlText.h"
#include "PageLayout.h"
#include "SiteContext.h"
#include "WindowScript.h"

namespace ravelkit::standin {

// Only references are kept, so the store and the site context must outlive this object. The site's
// baseUrl is read on each request, so pages show the value Start sets once the port is bound.
SitePages::SitePages(const AccountStore& store, const SiteContext& site) : m_store(store), m_site(site) {}

bool SitePages::Handle(const httplib::Request& request, httplib::Response& response) const {
    const std::string& path = request.path;
    if (path == "/" || path == "/index.html") {
        HomePage(response);
    } else if (path == "/terms.html") {
        TermsPage(response);
    } else if (path == "/" + m_site.config.demoWindow + ".html") {
        SamplePage(response);
    } else {
        return WindowScript(request, response);
    }
    return true;
}

void SitePages::NotFound(httplib::Response& response) {
    ReplyWithPage(response, 404, "Page not found",
                  "<div class=\"error\">There is no such page on this site.</div>\n"
                  "<p><a href=\"/\">Go to the home page</a></p>");
}

void SitePages::HomePage(httplib::Response& response) const {
    const StandinConfig& config = m_site.config;
    std::string body =
        "<p>Skeinpost keeps a part of your web page up to date from your mailbox: send an e-mail to <code>" +
        HtmlEscape(config.updateMailbox) +
        "</code>, and its text appears in the content window of your page within moments.</p>\n"
        "<p>A content window is one line of HTML in your page. The Ravelkit wizard creates your account and "
        "shows you that line.</p>\n";
    body += "<h2>See it work</h2>\n<p>The <a href=\"/" + HtmlEscape(config.demoWindow) +
            ".html\">sample page</a> shows the public demonstration window.</p>\n";
    body += "<h2>Manage your account</h2>\n<form method=\"get\" action=\"" + std::string(AccountScript::Path) +
            "\">\n<input type=\"hidden\" name=\"cmd\" value=\"login\">\n"
            "<input type=\"hidden\" name=\"ui\" value=\"none\">\n"
            "<p><label for=\"account_name\">Account name</label>"
            "<input type=\"text\" id=\"account_name\" name=\"account_name\"></p>\n"
            "<p><label for=\"account_password\">Password</label>"
            "<input type=\"password\" id=\"account_password\" name=\"account_password\"></p>\n"
            "<p><input type=\"submit\" value=\"Log in\"></p>\n</form>\n";
    body += "<p>Please read the <a href=\"/terms.html\">terms of use</a> before you sign up.</p>";
    ReplyWithPage(response, 200, "Welcome to Skeinpost", body);
}

void SitePages::TermsPage(httplib::Response& response) const {
    ReplyWithPage(response, 200, "Terms of use",
                  "<ol>\n"
                  "<li>Skeinpost publishes the text of the e-mails you send to your content windows. You are "
                  "responsible for what you publish.</li>\n"
                  "<li>Keep your account password and your window passwords to yourself: anyone who knows a "
                  "window's password can change its content.</li>\n"
                  "<li>Each account type has its limits on message size and number of windows. Messages beyond "
                  "them are not published.</li>\n"
                  "<li>Basic accounts are free. Business accounts are billed monthly and can be cancelled at any "
                  "time.</li>\n"
                  "<li>The service may be interrupted for maintenance. Published content is kept until you "
                  "replace it or close the account.</li>\n"
                  "</ol>\n");
}

void SitePages::SamplePage(httplib::Response& response) const {
    const StandinConfig& config = m_site.config;
    // The mail subject is the account, window and password joined by commas, e.g.
    // "demo,sample,show".
    const std::string subject = config.demoAccount + "," + config.demoWindow + "," + config.demoPassword;
    // The script tag appears twice. The first copy is HTML-escaped and shown as code with the
    // absolute base URL. The second is live and uses a path relative to this site.
    std::string body =
        "<p>The framed box below is a Skeinpost content window. This page holds only one line for it:</p>\n"
        "<p><code>" +
        HtmlEscape("<script src=\"" + m_site.baseUrl + WindowScriptPath(config.demoAccount, config.demoWindow) +
                   "\"></script>") +
        "</code></p>\n<div class=\"window\"><script src=\"" +
        HtmlEscape(WindowScriptPath(config.demoAccount, config.demoWindow)) + "\"></script></div>\n";
    // The query separator in the publish link is written "&amp;" because it sits inside an HTML
    // attribute.
    body += "<p>Anyone may change it: send an e-mail to <code>" + HtmlEscape(config.updateMailbox) +
            "</code> with the subject <code>" + HtmlEscape(subject) +
            "</code>. As mail does not reach this local stand-in, <a href=\"/standin/publish?account=" +
            HtmlEscape(config.demoAccount) + "&amp;window=" + HtmlEscape(config.demoWindow) +
            "\">publish the text here</a> instead (the window password is <code>" + HtmlEscape(config.demoPassword) +
            "</code>), then reload this page.</p>";
    ReplyWithPage(response, 200, "Sample page", body);
}

bool SitePages::WindowScript(const httplib::Request& request, httplib::Response& response) const {
    const std::optional<WindowScriptAddress> address = ParseWindowScriptPath(request.path);
    if (!address) {
        return false;
    }
    // Find yields a local optional copy of the account, and window points into it, so the pointer
    // is valid only while account is in scope. An unknown account and an unknown window both
    // return false and get the same not-found answer.
    const std::optional<Account> account = m_store.Find(address->account);
    const ContentWindow* window = account ? account->FindWindow(address->window) : nullptr;
    if (window == nullptr) {
        return false;
    }
    response.status = 200;
    // no-store makes each page load fetch the window's current content instead of a cached script.
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(RenderWindowScript(window->content), "application/javascript; charset=utf-8");
    return true;
}

}  // namespace ravelkit::standin
