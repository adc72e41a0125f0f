#include "WithheldLinks.h"

#include <QMessageLogContext>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <algorithm>
#include <mutex>
#include <vector>

namespace ravelkit::WithheldLinks {

namespace {

// Written once, in Install, while the program has one thread; read by every message.
QtMessageHandler g_nextHandler = nullptr;

std::mutex g_addressesMutex;
std::vector<QString> g_addresses;  // guarded by g_addressesMutex

bool NamesAHandedLink(const QString& message) {
    const std::lock_guard lock(g_addressesMutex);
    return std::any_of(g_addresses.cbegin(), g_addresses.cend(),
                       [&message](const QString& address) { return message.contains(address); });
}

void Withhold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (NamesAHandedLink(message)) {
        g_nextHandler(type, context,
                      QStringLiteral("(a message about a link handed to the desktop, withheld: "
                                     "the link may hold a password)"));
        return;
    }
    g_nextHandler(type, context, message);
}

void Remember(const QString& address) {
    const std::lock_guard lock(g_addressesMutex);
    if (!address.isEmpty() && std::find(g_addresses.cbegin(), g_addresses.cend(), address) == g_addresses.cend()) {
        g_addresses.push_back(address);
    }
}

}  // namespace

void Install() {
    static const bool installed = [] {
        g_nextHandler = qInstallMessageHandler(Withhold);
        return true;
    }();
    static_cast<void>(installed);
}

// The address as Qt writes it in its messages, decoded (QUrl::toString) or encoded (the
// command line it starts).
void Add(const QUrl& link) {
    constexpr auto withoutQuery = QUrl::RemoveQuery | QUrl::RemoveFragment;
    Remember(link.toString(withoutQuery));
    Remember(QString::fromLatin1(link.toEncoded(withoutQuery)));
}

}  // namespace ravelkit::WithheldLinks
