/*
 * Builds the two pages that the loopback server answers the sign-up with. Each page wraps its own
 * part in the same start and end, so the wizard has to find its markers inside a whole page rather
 * than a bare fragment. The page that continues the sign-up carries the message marker and the
 * form's hidden fields, the ui field and the filler among them. The page that ends it carries
 * neither the marker nor any form.
 */
#include "ServiceAnswers.h"

#include <string_view>

namespace ravelkit::bench {

namespace {

// The head, style sheet, header and navigation shared by both pages, ending inside an opened main
// element.
constexpr std::string_view PageStart =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Finish your sign-up - "
    "Skeinpost</title>\n<style>\n"
    "body { margin: 0; font-family: \"Liberation Sans\", Arial, Helvetica, sans-serif; background: #eef2f7; }\n"
    "header { background: #23415f; color: #fff; padding: 14px 32px; }\n"
    "nav { background: #2f5680; padding: 6px 32px; }\n"
    "nav a { color: #dbe8f5; margin-right: 18px; text-decoration: none; font-size: 14px; }\n"
    "main { max-width: 760px; margin: 24px auto; background: #fff; padding: 24px 32px; border-radius: 6px; }\n"
    "h1 { font-size: 24px; margin-top: 0; color: #23415f; }\n"
    ".notice { border-left: 4px solid #3c8d40; background: #eef7ee; padding: 8px 12px; }\n"
    ".error { border-left: 4px solid #b3261e; background: #fbeeed; padding: 8px 12px; }\n"
    "label { display: inline-block; min-width: 150px; color: #5a6b7d; }\n"
    "input[type=text], input[type=password], textarea { font-size: 14px; padding: 4px; width: 320px; }\n"
    "</style>\n</head>\n<body>\n<header><div class=\"brand\">Skeinpost</div>"
    "<div class=\"tagline\">Update your web page by e-mail</div></header>\n"
    "<nav><a href=\"/\">Home</a><a href=\"/terms.html\">Terms of use</a>"
    "<a href=\"/standin/publish\">Publish content</a></nav>\n<main>\n";

// Closes the main element that PageStart leaves open, then the page.
constexpr std::string_view PageEnd =
    "\n</main>\n<footer>Skeinpost, update your web page by e-mail.</footer>\n</body>\n</html>\n";

// Hidden fields and labels of the service's own around the ui field: near-matches of the
// markers the wizard searches for.
constexpr std::string_view Filler =
    "<!-- window settings -->\n"
    "<input type=\"hidden\" name=\"window_copy_method\" value=\"FTP\">\n"
    "<input type=\"hidden\" name=\"window_output_extension\" value=\".js\">\n"
    "<p><label for=\"window_password\">Window password</label>"
    "<input type=\"password\" id=\"window_password\" name=\"window_password\"></p>\n"
    "<div class=\"notice\">The account name <b>Abc_9</b> is available.</div>\n";

// The token that the answers to request 1 carry in their hidden ui field.
constexpr std::string_view UiToken = "k3Xq9ZtR2mW7vB4n";

// The hidden ui field whose value is UiToken, as the answer to request 1 carries it.
std::string UiField() {
    return "<input type=\"hidden\" name=\"ui\" value=\"" + std::string(UiToken) + "\">\n";
}

}  // namespace

std::string ContinueSignupPage() {
    std::string page(PageStart);
    // The message marker follows the heading with nothing inside it.
    page += "<h1>Finish your sign-up</h1>\n<!--message-->\n";
    page +=
        "<div class=\"notice\">The account name <b>Abc_9</b> is available. Choose the password of its content "
        "window to finish the sign-up.</div>\n<form method=\"get\" action=\"/bin/adminaccounts.exe\">\n";
    // The hidden command and account name; "Abc_9" is the same name that NewAccountSignup enters
    // in the window.
    page += "<input type=\"hidden\" name=\"cmd\" value=\"signup_close\">\n";
    page += "<input type=\"hidden\" name=\"account_name\" value=\"Abc_9\">\n";
    page += UiField();
    // The filler's near-matching fields sit after the ui field inside the same form.
    page += Filler;
    page += "<p><input type=\"submit\" value=\"Finish sign-up\"></p>\n</form>";
    page += PageEnd;
    return page;
}

// No message marker and no form: only the notice of the created account and its window.
std::string AccountCreatedPage() {
    std::string page(PageStart);
    page += "<h1>Account created</h1>\n";
    // The script snippet is written with HTML entities, as a page would show it to be copied.
    page +=
        "<div class=\"notice\">The account <b>Abc_9</b> was created with its content window "
        "<b>window1</b>.</div>\n<h2>Content window window1</h2>\n<div class=\"window\"><i>(no content yet)</i></div>\n"
        "<p>Paste this into your page where the window belongs:<br><code>&lt;script "
        "src=&quot;http://127.0.0.1/a/b/Abc_9/window1/window1.js&quot;&gt;&lt;/script&gt;</code></p>\n";
    page += PageEnd;
    return page;
}

}  // namespace ravelkit::bench
