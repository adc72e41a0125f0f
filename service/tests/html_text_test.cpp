#include "HtmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace ravelkit::standin {
namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

// Uses each case's name field as its test name, so names may hold only letters, figures and
// underscores.
std::string CaseName(const ::testing::TestParamInfo<EscapeCase>& info) {
    return info.param.name;
}

class JsStringEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsStringEscapeTest, KeepsTheStringClosedAndTheScriptElementOpen) {
    EXPECT_EQ(JsStringEscape(GetParam().text), GetParam().expected);
}

// The characters < > & become \x escapes and not entities, because text inside a script element is
// not entity-decoded. The last case ends in the middle of a multi-byte sequence and must come back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsStringEscapeTest,
    ::testing::Values(EscapeCase{"plain", "Hello, world 123", "Hello, world 123"},
                      EscapeCase{"quotes", "say \"hi\" 'now'", "say \\\"hi\\\" \\'now\\'"},
                      EscapeCase{"backslash", "a\\b", "a\\\\b"}, EscapeCase{"line_breaks", "a\r\nb\nc", "a\\r\\nb\\nc"},
                      EscapeCase{"closing_script_tag", "</script>", "\\x3C/script\\x3E"},
                      EscapeCase{"html_comment_and_entity", "<!-- &amp;", "\\x3C!-- \\x26amp;"},
                      EscapeCase{"control_bytes", std::string("\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1F\\x7F"},
                      EscapeCase{"line_separators", "a\xE2\x80\xA8 b\xE2\x80\xA9", "a\\u2028 b\\u2029"},
                      EscapeCase{"other_utf8", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"},
                      EscapeCase{"cut_utf8_at_end", "x\xE2\x80", "x\xE2\x80"}),
    CaseName);

class HtmlEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscapeTest, LeavesNoMarkup) {
    EXPECT_EQ(HtmlEscape(GetParam().text), GetParam().expected);
}

// The marker case shows that an echoed <!--message--> turns into entities, so it no longer reads
// as the marker.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlEscapeTest,
                         ::testing::Values(EscapeCase{"plain", "abc", "abc"},
                                           EscapeCase{"markup", "<a href=\"x\">'&'</a>",
                                                      "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;"},
                                           EscapeCase{"marker", "<!--message-->", "&lt;!--message--&gt;"}),
                         CaseName);

class TextToHtmlTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TextToHtmlTest, TurnsEveryKindOfLineBreakIntoOneBr) {
    EXPECT_EQ(TextToHtml(GetParam().text), GetParam().expected);
}

// crlf gives one <br> while blank_line gives two, so CR followed by LF counts as one break but two
// LFs count as two.
INSTANTIATE_TEST_SUITE_P(Cases, TextToHtmlTest,
                         ::testing::Values(EscapeCase{"lf", "a\nb", "a<br>b"}, EscapeCase{"crlf", "a\r\nb", "a<br>b"},
                                           EscapeCase{"cr", "a\rb", "a<br>b"},
                                           EscapeCase{"blank_line", "a\n\nb", "a<br><br>b"},
                                           EscapeCase{"escaped", "<i>\n", "&lt;i&gt;<br>"}),
                         CaseName);

}  // namespace
}  // namespace ravelkit::standin
