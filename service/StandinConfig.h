#pragma once

#include <filesystem>
#include <string>

namespace ravelkit::standin {

// What the stand-in service is told on its command line.
struct StandinConfig {
    // Loopback port to listen on; 0 picks a free one.
    int port = 0;
    std::filesystem::path accountsFile;
    std::string updateMailbox;
    // The public demonstration account and its window, shown on the sample page.
    std::string demoAccount;
    std::string demoWindow;
    std::string demoPassword;
    // With both set, the service speaks HTTPS with this certificate (PEM, the chain the
    // server sends) and its private key (PEM); with neither, plain HTTP.
    std::filesystem::path tlsCertificate;
    std::filesystem::path tlsKey;
};

}  // namespace ravelkit::standin
