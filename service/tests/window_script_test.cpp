/*
 * Tests how an account and window map to the path of their script and back, and how content is
 * escaped inside that script. WindowScriptPath puts the account's first two characters in front as
 * single directories, so Abc_9 and window1 give /A/b/Abc_9/window1/window1.js.
 * ParseWindowScriptPath must accept only that exact shape: case-sensitive letter directories, a
 * file named after the window with .js, and no empty names, trailing parts or repeated prefix.
 */
#include "WindowScript.h"

#include <gtest/gtest.h>

#include <string>

namespace ravelkit::standin {
namespace {

TEST(WindowScriptPathTest, UsesTheAccountsFirstTwoCharacters) {
    EXPECT_EQ(WindowScriptPath("Abc_9", "window1"), "/A/b/Abc_9/window1/window1.js");
    const std::optional<WindowScriptAddress> address = ParseWindowScriptPath("/A/b/Abc_9/window1/window1.js");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->account, "Abc_9");
    EXPECT_EQ(address->window, "window1");
}

class ForeignScriptPathTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ForeignScriptPathTest, NamesNoWindow) {
    EXPECT_FALSE(ParseWindowScriptPath(GetParam()));
}

// The instances are named by index because the path values contain slashes and dots, which gtest
// does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, ForeignScriptPathTest,
                         ::testing::Values("", "/", "/index.html", "A/b/Abc_9/window1/window1.js",
                                           "/a/b/Abc_9/window1/window1.js", "/A/c/Abc_9/window1/window1.js",
                                           "/A/b/Abc_9/window1/window2.js", "/A/b/Abc_9/window1/window1.jsx",
                                           "/A/b/Abc_9/window1/window1", "/A/b/Abc_9/window1/window1.js/",
                                           "/A/b/Abc_9//.js", "/A/b/A/b/Abc_9/window1/window1.js", "/A//A/w/w.js",
                                           "//b/Abc_9/window1/window1.js"),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

// The content is entity-escaped first, then made safe for a JavaScript string: each < and &
// becomes \x3C or \x26, so a < in the content ends up as \x26lt;, and the newline turns into a br
// element.
TEST(WindowScriptTest, WritesTheContentAsEscapedText) {
    EXPECT_EQ(RenderWindowScript("a<b\n\"c\""),
              "document.write(\"\\x3Cdiv class=\\\"skeinpost-window\\\"\\x3Ea\\x26lt;b\\x3Cbr\\x3E\\x26quot;c"
              "\\x26quot;\\x3C/div\\x3E\");\n");
}

}  // namespace
}  // namespace ravelkit::standin
