#pragma once

#include <optional>
#include <string>
#include <vector>

#include "StandinConfig.h"

namespace ravelkit::standin {

// The defaults for what the command line leaves out: the update mailbox and the
// demonstration account that the wizard is built with.
StandinConfig DefaultConfig();

struct CommandLine {
    std::optional<StandinConfig> config;  // set when the service should run
    bool helpRequested = false;
    std::string error;  // set when the arguments are wrong
};

// skeinpost-standin --port N --accounts FILE [--update-mailbox ADDR]
//                   [--demo-account NAME] [--demo-window NAME] [--demo-password PASSWORD]
//                   [--tls-certificate PEM --tls-key PEM]
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string Usage();

}  // namespace ravelkit::standin
