// Windows: the proxy of the signed-in user's Internet settings, written into the registry
// as Windows' own settings page writes them (the values of "Internet Settings" and the
// binary DefaultConnectionSettings of its Connections key, which WinHTTP reads), read back
// through WinHTTP by SystemProxy, and a request that follows it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "CurlTransport.h"
#include "LoopbackHttpServer.h"
#include "SystemProxy.h"

namespace ravelkit {
namespace {

using testing::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;

constexpr const wchar_t* SettingsKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const wchar_t* ConnectionsKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";

// The flags of DefaultConnectionSettings, as WinINet names them.
constexpr std::uint32_t Direct = 0x1;
constexpr std::uint32_t FixedProxy = 0x2;
constexpr std::uint32_t ScriptAddress = 0x4;

// What the settings page sets.
struct UserProxySettings {
    std::uint32_t flags = Direct;
    std::string proxyServer;
    std::string proxyOverride;
    std::string autoConfigUrl;
};

void AppendCounted(std::vector<BYTE>& blob, const std::string& text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    blob.insert(blob.end(), reinterpret_cast<const BYTE*>(&length), reinterpret_cast<const BYTE*>(&length) + 4);
    blob.insert(blob.end(), text.begin(), text.end());
}

// DefaultConnectionSettings: version 0x46, a change counter, the flags, then the proxy,
// the exception list and the script's address, each with its length before it, and the
// auto-detection's state (zeros: never run).
std::vector<BYTE> ConnectionSettings(const UserProxySettings& settings) {
    std::vector<BYTE> blob;
    for (const std::uint32_t word : {std::uint32_t{0x46}, std::uint32_t{1}, settings.flags}) {
        blob.insert(blob.end(), reinterpret_cast<const BYTE*>(&word), reinterpret_cast<const BYTE*>(&word) + 4);
    }
    AppendCounted(blob, settings.proxyServer);
    AppendCounted(blob, settings.proxyOverride);
    AppendCounted(blob, settings.autoConfigUrl);
    blob.resize(blob.size() + 32, 0);
    return blob;
}

void SetString(HKEY key, const wchar_t* name, const std::string& value) {
    const std::wstring wide(value.begin(), value.end());  // ASCII
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                             static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

void WriteUserSettings(const UserProxySettings& settings) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD enabled = (settings.flags & FixedProxy) != 0 ? 1 : 0;
    RegSetValueExW(key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enabled), sizeof(enabled));
    SetString(key, L"ProxyServer", settings.proxyServer);
    SetString(key, L"ProxyOverride", settings.proxyOverride);
    if ((settings.flags & ScriptAddress) != 0) {
        SetString(key, L"AutoConfigURL", settings.autoConfigUrl);
    } else {
        RegDeleteValueW(key, L"AutoConfigURL");
    }
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ConnectionsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::vector<BYTE> blob = ConnectionSettings(settings);
    ASSERT_EQ(
        RegSetValueExW(key, L"DefaultConnectionSettings", 0, REG_BINARY, blob.data(), static_cast<DWORD>(blob.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

// Each test leaves the user's settings as a fresh profile has them: no proxy.
class SystemProxyWindowsTest : public ::testing::Test {
protected:
    void TearDown() override { WriteUserSettings(UserProxySettings{}); }
};

struct FixedProxyCase {
    std::string name;
    UserProxySettings settings;
    std::string url;
    std::vector<std::string> ways;
};

void PrintTo(const FixedProxyCase& fixedCase, std::ostream* out) {
    *out << fixedCase.name;
}

class SystemProxyWindowsFixedTest : public SystemProxyWindowsTest,
                                    public ::testing::WithParamInterface<FixedProxyCase> {};

TEST_P(SystemProxyWindowsFixedTest, GivesTheSettingsWays) {
    WriteUserSettings(GetParam().settings);
    EXPECT_EQ(SystemProxy().WaysTo(GetParam().url), GetParam().ways);
}

const UserProxySettings Office{Direct | FixedProxy, "proxy.corp.example:8080", "<local>;*.corp.example", ""};
const std::vector<std::string> ThroughOffice{"http://proxy.corp.example:8080"};
const std::vector<std::string> Straight{DirectWay};

INSTANTIATE_TEST_SUITE_P(
    InternetSettings, SystemProxyWindowsFixedTest,
    ::testing::Values(
        FixedProxyCase{"NoneSet", UserProxySettings{}, "http://www.example.org/", Straight},
        FixedProxyCase{"FixedProxy", Office, "https://www.example.org/", ThroughOffice},
        FixedProxyCase{"ProxyTurnedOff", UserProxySettings{Direct, Office.proxyServer, Office.proxyOverride, ""},
                       "https://www.example.org/", Straight},
        FixedProxyCase{"ExceptionByWildcard", Office, "https://build.corp.example/", Straight},
        FixedProxyCase{"ExceptionOfLocalNames", Office, "http://intranet/", Straight},
        FixedProxyCase{"PerScheme",
                       UserProxySettings{Direct | FixedProxy, "http=a.example:80;https=b.example:443", "", ""},
                       "https://www.example.org/", std::vector<std::string>{"http://b.example:443"}}),
    [](const ::testing::TestParamInfo<FixedProxyCase>& info) { return info.param.name; });

// An auto-configuration script's address: WinHTTP fetches the script and runs it.
TEST_F(SystemProxyWindowsTest, ScriptAddressGivesTheScriptsProxiesInOrder) {
    LoopbackHttpServer scripts;
    Answer script = Answer::Ok(
        "function FindProxyForURL(url, host) {\n"
        "  if (host == \"straight.example\") return \"DIRECT\";\n"
        "  return \"PROXY first.example:3128; PROXY second.example:3128\";\n"
        "}\n");
    script.headers.push_back("Content-Type: application/x-ns-proxy-autoconfig");
    for (int i = 0; i < 4; ++i) {
        scripts.enqueue(script);
    }
    WriteUserSettings(UserProxySettings{Direct | ScriptAddress, "", "", scripts.baseUrl() + "/proxy.pac"});
    const SystemProxy system;
    // Windows hands over the script's whole list; Wine's WinHTTP its first proxy alone.
    const std::vector<std::string> scriptList{"http://first.example:3128", "http://second.example:3128"};
    const std::vector<std::string> ways = system.WaysTo("http://www.example.org/");
    ASSERT_FALSE(ways.empty());
    ASSERT_LE(ways.size(), scriptList.size());
    EXPECT_TRUE(std::equal(ways.begin(), ways.end(), scriptList.begin())) << ways[0];
    EXPECT_EQ(system.WaysTo("http://straight.example/"), Straight);
}

// The whole way on Windows: the settings name the proxy, the request goes through it.
TEST_F(SystemProxyWindowsTest, RequestGoesThroughTheProxyTheSettingsName) {
    LoopbackHttpServer proxy;
    proxy.enqueue(Answer::Ok("through the proxy"));
    WriteUserSettings(UserProxySettings{Direct | FixedProxy, "127.0.0.1:" + std::to_string(proxy.port()), "", ""});
    CurlTransport transport;
    EXPECT_EQ(transport.FetchPage("http://service.invalid/bin/a.exe?cmd=x", "Ravelkit"), "through the proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(proxy.requests()[0].starts_with("GET http://service.invalid/bin/a.exe?cmd=x HTTP/1.1\r\n"))
        << proxy.requests()[0];
}

}  // namespace
}  // namespace ravelkit
