#include "PageLayout.h"

#include <httplib.h>

#include "HtmlText.h"

namespace ravelkit::standin {

namespace {

// Emitted inside a <style> element on each page rather than served as a file; the publish form's
// bodies use the notice, error and window classes defined here.
constexpr std::string_view Style = R"(
body { margin: 0; font-family: "Liberation Sans", Arial, Helvetica, sans-serif; background: #eef2f7; color: #1d2733; }
header { background: #23415f; color: #fff; padding: 14px 32px; }
header .brand { font-size: 22px; font-weight: bold; letter-spacing: 0.5px; }
header .tagline { font-size: 13px; opacity: 0.8; }
nav { background: #2f5680; padding: 6px 32px; }
nav a { color: #dbe8f5; margin-right: 18px; text-decoration: none; font-size: 14px; }
nav a:hover { color: #fff; text-decoration: underline; }
main { max-width: 760px; margin: 24px auto; background: #fff; padding: 24px 32px; border-radius: 6px;
       box-shadow: 0 1px 4px rgba(0, 0, 0, 0.12); }
h1 { font-size: 24px; margin-top: 0; color: #23415f; }
h2 { font-size: 18px; color: #23415f; }
table.details td { padding: 4px 16px 4px 0; vertical-align: top; }
table.details td:first-child { color: #5a6b7d; }
.window { border: 1px dashed #8aa4bf; background: #f7fafd; padding: 12px 16px; margin: 12px 0; }
code, .snippet { font-family: "Liberation Mono", "Courier New", monospace; font-size: 13px; background: #f1f3f6;
                 padding: 2px 4px; overflow-wrap: anywhere; }
.notice { border-left: 4px solid #3c8d40; background: #eef7ee; padding: 8px 12px; margin: 12px 0; }
.error { border-left: 4px solid #b3261e; background: #fbeeed; padding: 8px 12px; margin: 12px 0; }
form p { margin: 8px 0; }
label { display: inline-block; min-width: 150px; color: #5a6b7d; }
input[type=text], input[type=password], textarea { font-size: 14px; padding: 4px; width: 320px; }
textarea { width: 100%; height: 120px; }
button, input[type=submit] { background: #2f5680; color: #fff; border: 0; padding: 6px 16px; border-radius: 4px;
                             font-size: 14px; cursor: pointer; }
footer { text-align: center; color: #5a6b7d; font-size: 12px; margin-bottom: 24px; }
)";

}  // namespace

std::string RenderPage(std::string_view title, std::string_view bodyHtml) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    // The title is escaped here and again for the heading, so callers pass plain text; the body
    // inserted below goes in unchanged.
    page += HtmlEscape(title);
    page += " - Skeinpost</title>\n<style>";
    page += Style;
    page +=
        "</style>\n</head>\n<body>\n<header><div class=\"brand\">Skeinpost</div>"
        "<div class=\"tagline\">Update your web page by e-mail</div></header>\n"
        "<nav><a href=\"/\">Home</a><a href=\"/terms.html\">Terms of use</a>"
        "<a href=\"/standin/publish\">Publish content</a></nav>\n<main>\n<h1>";
    page += HtmlEscape(title);
    page += "</h1>\n";
    page += bodyHtml;
    page +=
        "\n</main>\n<footer>Local stand-in of the Skeinpost service, for development and demonstrations.</footer>\n"
        "</body>\n</html>\n";
    return page;
}

void ReplyWithPage(httplib::Response& response, int status, std::string_view title, std::string_view bodyHtml) {
    response.status = status;
    // no-store keeps pages that echo form input, such as publish results, out of browser caches.
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    // default-src 'self' limits resources to the page's own origin, and style-src 'unsafe-inline'
    // is what permits the inline <style> block that RenderPage emits; inline scripts stay blocked.
    response.set_header("Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'");
    response.set_content(RenderPage(title, bodyHtml), "text/html; charset=utf-8");
}

}  // namespace ravelkit::standin
