/*
 * Tests ParseCommandLine, which turns an argument list into a CommandLine that holds a filled
 * config, a help request or an error text. A full line sets each field of the config from its
 * option. Options that are left out keep the values of DefaultConfig. --help gives a help request
 * and no config. Every bad line gives no config, no help flag and a reason in error.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravelkit::standin {
namespace {

TEST(CommandLineTest, TakesEveryOption) {
    // Each option is given once with its own value, so every field of the config can be matched to
    // exactly what was passed for it.
    const CommandLine line =
        ParseCommandLine({"--port", "47630", "--accounts", "/tmp/a.txt", "--update-mailbox", "u@x.example",
                          "--demo-account", "show", "--demo-window", "box", "--demo-password", "pw",
                          "--tls-certificate", "/tmp/chain.pem", "--tls-key", "/tmp/key.pem"});
    // ASSERT rather than EXPECT, because the checks below dereference config; the error text is
    // printed if parsing failed.
    ASSERT_TRUE(line.config) << line.error;
    EXPECT_EQ(line.config->port, 47630);
    EXPECT_EQ(line.config->accountsFile, "/tmp/a.txt");
    EXPECT_EQ(line.config->updateMailbox, "u@x.example");
    EXPECT_EQ(line.config->demoAccount, "show");
    EXPECT_EQ(line.config->demoWindow, "box");
    EXPECT_EQ(line.config->demoPassword, "pw");
    EXPECT_EQ(line.config->tlsCertificate, "/tmp/chain.pem");
    EXPECT_EQ(line.config->tlsKey, "/tmp/key.pem");
}

TEST(CommandLineTest, LeavesTheDemonstrationToTheBuildsDefaults) {
    // Only the two required options are given, and port 0 is accepted, while -1 is refused below.
    const CommandLine line = ParseCommandLine({"--accounts", "a.txt", "--port", "0"});
    ASSERT_TRUE(line.config) << line.error;
    EXPECT_EQ(line.config->port, 0);
    const StandinConfig defaults = DefaultConfig();
    // Without this check, an empty default would let the next comparison pass even if the parser
    // never applied the defaults.
    EXPECT_FALSE(defaults.demoWindow.empty());
    EXPECT_EQ(line.config->demoWindow, defaults.demoWindow);
    EXPECT_EQ(line.config->updateMailbox, defaults.updateMailbox);
    EXPECT_TRUE(line.config->tlsCertificate.empty());  // plain HTTP
}

TEST(CommandLineTest, HelpIsNoError) {
    const CommandLine line = ParseCommandLine({"--help"});
    EXPECT_TRUE(line.helpRequested);
    EXPECT_FALSE(line.config);
}

class BadCommandLineTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadCommandLineTest, IsRefusedWithAReason) {
    const CommandLine line = ParseCommandLine(GetParam());
    EXPECT_FALSE(line.config);
    EXPECT_FALSE(line.helpRequested);
    EXPECT_FALSE(line.error.empty());
}

// Each argument list must be refused. The cases are: no arguments, a missing --accounts or --port,
// ports that are not whole numbers from 0 to 65535 (x, 65536, -1, 80x), --accounts with no value
// or an empty one, an unknown option, a stray word, and a TLS certificate without a key or a key
// without a certificate.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--port", "1"},
                      std::vector<std::string>{"--accounts", "a"},
                      std::vector<std::string>{"--port", "x", "--accounts", "a"},
                      std::vector<std::string>{"--port", "65536", "--accounts", "a"},
                      std::vector<std::string>{"--port", "-1", "--accounts", "a"},
                      std::vector<std::string>{"--port", "80x", "--accounts", "a"},
                      std::vector<std::string>{"--port", "1", "--accounts"},
                      std::vector<std::string>{"--port", "1", "--accounts", ""},
                      std::vector<std::string>{"--port", "1", "--accounts", "a", "--bind", "0"},
                      std::vector<std::string>{"--port", "1", "--accounts", "a", "stray"},
                      std::vector<std::string>{"--port", "1", "--accounts", "a", "--tls-certificate", "c.pem"},
                      std::vector<std::string>{"--port", "1", "--accounts", "a", "--tls-key", "k.pem"}));

}  // namespace
}  // namespace ravelkit::standin
