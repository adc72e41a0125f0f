#include "InternetSettingsProxy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ravelkit {
namespace {

// The address of a request, the fixed proxy and its exceptions as Windows writes them
// (ProxyServer, ProxyOverride), and the ways they give.
struct FixedProxyCase {
    // Also the test's name, through the lambda at the end of the instantiation.
    std::string name;
    std::string url;
    std::string proxyServer;
    // Exceptions separated by ';', with '*' wildcards, "<local>" and "<-loopback>" as the rows use
    // them.
    std::string proxyOverride;
    // Compared as a whole vector, so both the order and the count of the ways matter.
    std::vector<std::string> ways;
};

// Lets a failing case print its name instead of its fields' bytes.
void PrintTo(const FixedProxyCase& fixedCase, std::ostream* out) {
    *out << fixedCase.name;
}

class FixedProxyTest : public ::testing::TestWithParam<FixedProxyCase> {};

TEST_P(FixedProxyTest, GivesTheWaysWindowsGives) {
    EXPECT_EQ(FixedProxyWays(GetParam().url, GetParam().proxyServer, GetParam().proxyOverride), GetParam().ways);
}

// The one-element answer for every case that goes without a proxy.
const std::vector<std::string> Direct{"direct://"};
const std::vector<std::string> Corporate{"http://proxy.corp.example:8080"};

INSTANTIATE_TEST_SUITE_P(
    InternetSettings, FixedProxyTest,
    ::testing::Values(
        FixedProxyCase{"NoProxySet", "http://www.example.org/", "", "", Direct},
        FixedProxyCase{"OneProxyForEveryScheme", "https://www.example.org/", "proxy.corp.example:8080", "", Corporate},
        FixedProxyCase{"EachSchemeItsOwn", "https://www.example.org/", "http=other:80;https=proxy.corp.example:8080",
                       "", Corporate},
        FixedProxyCase{"SchemeNamesInAnyCase", "http://www.example.org/", "HTTP=proxy.corp.example:8080", "",
                       Corporate},
        FixedProxyCase{"AddressWithItsScheme", "http://www.example.org/", "http=http://proxy.corp.example:8080", "",
                       Corporate},
        FixedProxyCase{"SchemeWithoutAProxyGoesStraight", "https://www.example.org/", "http=other:80", "", Direct},
        FixedProxyCase{"SocksServesASchemeWithoutAProxy", "https://www.example.org/", "http=other:80;socks=s:1080", "",
                       std::vector<std::string>{"socks4://s:1080"}},
        FixedProxyCase{"SeveralInTheirOrder", "http://www.example.org/", "a:1; b:2 c:3", "",
                       std::vector<std::string>{"http://a:1", "http://b:2", "http://c:3"}},
        FixedProxyCase{"ExceptionWithWildcard", "http://build.corp.example/", "proxy.corp.example:8080",
                       "*.corp.example", Direct},
        FixedProxyCase{"ExceptionInAnyCase", "http://Build.Corp.Example/", "proxy.corp.example:8080",
                       "intranet;*.CORP.example", Direct},
        FixedProxyCase{"ExceptionWithoutWildcardIsTheWholeName", "http://build.corp.example/",
                       "proxy.corp.example:8080", "corp.example", Corporate},
        FixedProxyCase{"ExceptionOfAddresses", "http://10.1.2.3/", "proxy.corp.example:8080", "192.168.*;10.*", Direct},
        FixedProxyCase{"ExceptionWithSchemeAndPort", "http://build.corp.example:8443/", "proxy.corp.example:8080",
                       "https://build.corp.example:8443", Direct},
        FixedProxyCase{"LocalCoversNamesWithoutADot", "http://intranet/", "proxy.corp.example:8080", "<local>", Direct},
        FixedProxyCase{"LocalLeavesNamesWithADot", "http://www.example.org/", "proxy.corp.example:8080", "<local>",
                       Corporate},
        FixedProxyCase{"LoopbackGoesStraight", "http://127.0.0.1:47631/", "proxy.corp.example:8080", "", Direct},
        FixedProxyCase{"LocalhostGoesStraight", "http://localhost:47631/", "proxy.corp.example:8080", "", Direct},
        FixedProxyCase{"LoopbackThroughTheProxyWhenAsked", "http://127.0.0.1:47631/", "proxy.corp.example:8080",
                       "<-loopback>", Corporate},
        FixedProxyCase{"NoHostGoesStraight", "not a url", "proxy.corp.example:8080", "", Direct}),
    [](const ::testing::TestParamInfo<FixedProxyCase>& info) { return info.param.name; });

// What a proxy auto-configuration script gives through WinHTTP is a list of the same form.
TEST(ProxiesForSchemeTest, ScriptListInItsOrder) {
    EXPECT_EQ(ProxiesForScheme("https", "first.example:3128;second.example:3128"),
              (std::vector<std::string>{"http://first.example:3128", "http://second.example:3128"}));
    // An empty list gives an empty vector, not the Direct list that FixedProxyWays gives when no
    // proxy is set.
    EXPECT_EQ(ProxiesForScheme("https", ""), std::vector<std::string>{});
}

}  // namespace
}  // namespace ravelkit
