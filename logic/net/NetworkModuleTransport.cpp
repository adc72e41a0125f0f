#include "NetworkModuleTransport.h"

#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
#include <string>
#include <utility>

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
    // QLibrary would go on to try other prefixes and suffixes around a missing file.
    if (!QFileInfo(file).isFile()) {
        ReportUnloadable(file, QStringLiteral("no such file"));
        return nullptr;
    }
    QLibrary library(file);
    // Every symbol bound now, so that a module with an unresolved one fails here and not
    // in the middle of a request.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        ReportUnloadable(file, library.errorString());
        return nullptr;
    }
    const auto entry = reinterpret_cast<NetworkModuleEntry>(library.resolve(NetworkModuleEntryName));
    if (entry == nullptr) {
        // A module of another version of the program: its entry point has another name.
        ReportUnloadable(file, QStringLiteral("it has no function %1").arg(QLatin1String(NetworkModuleEntryName)));
        return nullptr;
    }
    std::unique_ptr<HttpTransport> transport(entry());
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
