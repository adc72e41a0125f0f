/*
 * Turns the program's arguments into a StandinConfig. ParseCommandLine starts from DefaultConfig
 * and reads the arguments as option-value pairs, handing each pair to Apply. It stops at the first
 * error or at a help request. It then requires a port and an accounts file, and the TLS
 * certificate and key together. The result carries the config, a help request or an error text,
 * and Usage gives the text to show.
 */
#include "CommandLine.h"

#include <charconv>

namespace ravelkit::standin {

namespace {

constexpr int MaxPort = 65535;

// from_chars must consume the whole text and give a value from 0 to 65535. For example, "8080"
// passes, while "80x", "-1" and "70000" are refused.
std::optional<int> ParsePort(const std::string& text) {
    int port = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > MaxPort) {
        return std::nullopt;
    }
    return port;
}

// Puts one option's value into the config; false when the value is not acceptable.
bool Apply(StandinConfig& config, const std::string& option, const std::string& value, std::string& error) {
    if (option == "--port") {
        const std::optional<int> port = ParsePort(value);
        if (!port) {
            error = "--port needs a number from 0 to 65535, not \"" + value + "\"";
            return false;
        }
        config.port = *port;
    } else if (option == "--accounts") {
        config.accountsFile = value;
    } else if (option == "--update-mailbox") {
        config.updateMailbox = value;
    } else if (option == "--demo-account") {
        config.demoAccount = value;
    } else if (option == "--demo-window") {
        config.demoWindow = value;
    } else if (option == "--demo-password") {
        config.demoPassword = value;
    } else if (option == "--tls-certificate") {
        config.tlsCertificate = value;
    } else if (option == "--tls-key") {
        config.tlsKey = value;
    } else {
        error = "unknown option " + option;
        return false;
    }
    // Checked only after the option is known, so an unknown option reports its name first. An
    // empty --port value has already failed above as a number.
    if (value.empty()) {
        error = option + " needs a value that is not empty";
        return false;
    }
    return true;
}

}  // namespace

StandinConfig DefaultConfig() {
    StandinConfig config;
    config.updateMailbox = STANDIN_DEFAULT_UPDATE_MAILBOX;
    config.demoAccount = STANDIN_DEFAULT_DEMO_ACCOUNT;
    config.demoWindow = STANDIN_DEFAULT_DEMO_WINDOW;
    config.demoPassword = STANDIN_DEFAULT_DEMO_PASSWORD;
    return config;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    StandinConfig config = DefaultConfig();
    bool portGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Help wins over every check, including errors in later arguments; the options applied so
        // far are not returned.
        if (option == "--help" || option == "-h") {
            result.helpRequested = true;
            return result;
        }
        // Every argument other than help needs a following value. A last argument starting with
        // "--" is reported as missing its value, and anything else as unknown.
        if (i + 1 >= arguments.size()) {
            result.error = option.rfind("--", 0) == 0 ? option + " needs a value" : "unknown argument " + option;
            return result;
        }
        if (!Apply(config, option, arguments[++i], result.error)) {
            return result;
        }
        // Port 0 is accepted, so the port value alone cannot show whether --port was given.
        portGiven = portGiven || option == "--port";
    }
    if (!portGiven || config.accountsFile.empty()) {
        result.error = "--port and --accounts are required";
        return result;
    }
    // Comparing emptiness refuses a certificate without its key as well as a key without its
    // certificate.
    if (config.tlsCertificate.empty() != config.tlsKey.empty()) {
        result.error = "--tls-certificate and --tls-key go together";
        return result;
    }
    result.config = config;
    return result;
}

std::string Usage() {
    return "Usage: skeinpost-standin --port N --accounts FILE [--update-mailbox ADDR]\n"
           "                         [--demo-account NAME] [--demo-window NAME] [--demo-password PASSWORD]\n"
           "                         [--tls-certificate PEM --tls-key PEM]\n"
           "A local stand-in of the Skeinpost service on 127.0.0.1:N (0 picks a free port). Accounts are kept in\n"
           "FILE. The demonstration window is shown on /<demo window>.html. With a TLS certificate (the chain to\n"
           "send, PEM) and its key, the service speaks HTTPS instead of HTTP.\n";
}

}  // namespace ravelkit::standin
