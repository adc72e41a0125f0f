#include "NetworkModuleTransport.h"

#include <QFileInfo>
#include <cstdio>
#include <string>
#include <utility>

#include "ModuleLibrary.h"
#include "NetworkModuleEntry.h"

namespace ravelkit {

namespace {

void ReportUnloadable(const QString& file, const QString& reason) {
    const std::string line =
        "Ravelkit: cannot load the network module " + file.toStdString() + ": " + reason.toStdString() + "\n";
    std::fputs(line.c_str(), stderr);
}

// The module's transport, or null after reporting why there is none. The module stays
// loaded for the rest of the run: libcurl and the TLS library are never unloaded.
std::unique_ptr<HttpTransport> LoadModule(const std::filesystem::path& moduleFile) {
    const QString file = QString::fromStdU32String(moduleFile.u32string());
    // A relative path would be looked up from the current folder (the program's folder is
    // relative when it was found from a relative argv[0]).
    if (!moduleFile.is_absolute()) {
        ReportUnloadable(file, QStringLiteral("not a full path"));
        return nullptr;
    }
    // The loaders would go on to try other names and folders around a missing file.
    if (!QFileInfo(file).isFile()) {
        ReportUnloadable(file, QStringLiteral("no such file"));
        return nullptr;
    }
    QString failure;
    const auto entry =
        reinterpret_cast<NetworkModuleEntry>(LoadModuleFunction(moduleFile, NetworkModuleEntryName, failure));
    if (entry == nullptr) {
        // A module of the contract before the interface version was passed has another name.
        ReportUnloadable(file, failure);
        return nullptr;
    }
    int moduleVersion = 0;
    std::unique_ptr<HttpTransport> transport(entry(NetworkModuleInterfaceVersion, &moduleVersion));
    if (moduleVersion != NetworkModuleInterfaceVersion) {
        // A transport of another layout is neither used nor deleted.
        static_cast<void>(transport.release());
        ReportUnloadable(file, QStringLiteral("it was built for interface version %1, this program needs version %2")
                                   .arg(moduleVersion)
                                   .arg(NetworkModuleInterfaceVersion));
        return nullptr;
    }
    if (!transport) {
        ReportUnloadable(file, QStringLiteral("it made no transport"));
    }
    return transport;
}

}  // namespace

NetworkModuleTransport::NetworkModuleTransport(std::filesystem::path moduleFile)
    : m_moduleFile(std::move(moduleFile)) {}

// The transport goes; its module stays loaded.
NetworkModuleTransport::~NetworkModuleTransport() = default;

bool NetworkModuleTransport::Load() {
    if (!m_loaded) {
        m_loaded = LoadModule(m_moduleFile);
        if (m_loaded && m_inConversation) {
            m_loaded->BeginConversation();
        }
    }
    return m_loaded != nullptr;
}

void NetworkModuleTransport::BeginConversation() {
    m_inConversation = true;
    if (m_loaded) {
        m_loaded->BeginConversation();
    }
}

void NetworkModuleTransport::EndConversation() {
    m_inConversation = false;
    if (m_loaded) {
        m_loaded->EndConversation();
    }
}

FetchResult NetworkModuleTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    if (!m_loaded) {
        return FetchFailure::Unreachable;
    }
    return m_loaded->FetchPage(url, userAgent);
}

}  // namespace ravelkit
