/*
 * Serves the publish page, which replaces a window's content when given that window's password.
 * ShowForm renders the form prefilled from the query. Publish validates the posted fields, hands
 * them to AccountStore::Publish and renders a page for each of its three results. Every refusal
 * re-renders the form with the account and window filled in, but not the password or content.
 */
#include "PublishForm.h"

#include <httplib.h>

#include "AccountStore.h"
#include "HtmlText.h"
#include "PageLayout.h"
#include "SiteContext.h"
#include "WindowScript.h"

namespace ravelkit::standin {

namespace {

// Both values come straight from the request and land inside value="..." attributes, hence the
// escaping.
std::string FormBody(const std::string& account, const std::string& window) {
    return "<p>Replaces the content of a content window, as an update e-mail would.</p>\n"
           "<form method=\"post\" action=\"" +
           std::string(PublishForm::Path) +
           "\">\n"
           "<p><label for=\"account\">Account name</label>"
           "<input type=\"text\" id=\"account\" name=\"account\" value=\"" +
           HtmlEscape(account) +
           "\"></p>\n"
           "<p><label for=\"window\">Window</label>"
           "<input type=\"text\" id=\"window\" name=\"window\" value=\"" +
           HtmlEscape(window) +
           "\"></p>\n"
           "<p><label for=\"password\">Window password</label>"
           "<input type=\"password\" id=\"password\" name=\"password\"></p>\n"
           "<p><label for=\"content\">Content</label></p>\n"
           "<textarea id=\"content\" name=\"content\"></textarea>\n"
           "<p><input type=\"submit\" value=\"Publish\"></p>\n</form>\n";
}

}  // namespace

PublishForm::PublishForm(AccountStore& store, const SiteContext& site) : m_store(store), m_site(site) {}

void PublishForm::ShowForm(const httplib::Request& request, httplib::Response& response) const {
    // A missing window defaults to window1, the window a sign-up creates; a missing account shows
    // as an empty field.
    const std::string window = request.has_param("window") ? request.get_param_value("window") : "window1";
    ReplyWithPage(response, 200, "Publish content", FormBody(request.get_param_value("account"), window));
}

void PublishForm::Publish(const httplib::Request& request, httplib::Response& response) const {
    const std::string account = request.get_param_value("account");
    const std::string window = request.get_param_value("window");
    const std::string content = request.get_param_value("content");
    // Password and content only need to be present, so empty ones reach the store; account and
    // window must be non-empty.
    if (account.empty() || window.empty() || !request.has_param("password") || !request.has_param("content")) {
        ReplyWithPage(response, 400, "Nothing published",
                      "<div class=\"error\">The account, the window, the password and the content are all "
                      "needed.</div>\n" +
                          FormBody(account, window));
        return;
    }
    // The limit counts bytes: 8000 bytes of three-byte UTF-8 characters is 2666 characters.
    if (content.size() > MaxContentBytes) {
        ReplyWithPage(response, 413, "Nothing published",
                      "<div class=\"error\">The content is longer than " + std::to_string(MaxContentBytes) +
                          " bytes.</div>\n" + FormBody(account, window));
        return;
    }
    // Each of the three results gets its own status: 200, 403 or 500.
    switch (m_store.Publish(account, window, request.get_param_value("password"), content)) {
        case AccountStore::PublishResult::Published:
            // TextToHtml keeps the content's line breaks visible; the link's href and text are
            // escaped because account and window come from the request.
            ReplyWithPage(
                response, 200, "Content published",
                "<div class=\"notice\">The window <b>" + HtmlEscape(window) + "</b> of <b>" + HtmlEscape(account) +
                    "</b> now shows:</div>\n<div class=\"window\">" + TextToHtml(content) +
                    "</div>\n<p>Its script: <a href=\"" + HtmlEscape(WindowScriptPath(account, window)) + "\"><code>" +
                    HtmlEscape(m_site.baseUrl + WindowScriptPath(account, window)) + "</code></a></p>\n<p><a href=\"/" +
                    HtmlEscape(m_site.config.demoWindow) + ".html\">Go to the sample page</a></p>");
            return;
        case AccountStore::PublishResult::Refused:
            ReplyWithPage(response, 403, "Nothing published",
                          "<div class=\"error\">There is no such window, or the password is wrong.</div>\n" +
                              FormBody(account, window));
            return;
        case AccountStore::PublishResult::NotSaved:
            ReplyWithPage(
                response, 500, "Nothing published",
                "<div class=\"error\">The service could not store the content.</div>\n" + FormBody(account, window));
            return;
    }
}

}  // namespace ravelkit::standin
