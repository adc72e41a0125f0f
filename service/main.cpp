// skeinpost-standin: a local stand-in of the Skeinpost service for the demonstration
// and the end-to-end tests. See Usage() for the command line.
#include <pthread.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "StandinServer.h"

namespace {

// SIGINT and SIGTERM are blocked in every thread and taken by sigwait in main, so
// that stopping runs as ordinary code rather than inside a signal handler. A shell
// starts background jobs with SIGINT ignored, which would discard it even for sigwait;
// the default disposition is restored first.
sigset_t BlockStopSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

int Run(const ravelkit::standin::StandinConfig& config, const sigset_t& stopSignals) {
    ravelkit::standin::StandinServer server(config);
    const int port = server.Start();
    std::cout << "listening on 127.0.0.1:" << port << std::endl;
    int signal = 0;
    while (sigwait(&stopSignals, &signal) != 0) {
    }
    server.Stop();
    std::cerr << "stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ravelkit::standin::CommandLine commandLine = ravelkit::standin::ParseCommandLine(arguments);
    if (commandLine.helpRequested) {
        std::cout << ravelkit::standin::Usage();
        return 0;
    }
    if (!commandLine.config) {
        std::cerr << "skeinpost-standin: " << commandLine.error << "\n" << ravelkit::standin::Usage();
        return 2;
    }
    const sigset_t stopSignals = BlockStopSignals();
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return Run(*commandLine.config, stopSignals);
    } catch (const std::exception& error) {
        std::cerr << "skeinpost-standin: " << error.what() << std::endl;
        return 1;
    }
}
