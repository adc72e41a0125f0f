#pragma once

#include <string>

#include "FetchResult.h"

namespace ravelkit {

// One HTTP GET. The answer's body as bytes, or why the request failed outright (no
// connection, time-out, a refusing proxy, a refused certificate, non-2xx status, redirect,
// broken transfer).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual FetchResult FetchPage(const std::string& url, const std::string& userAgent) = 0;

    // The requests made between the two calls may go over one connection to their server,
    // where the server keeps it open; a server that closes it gets a new one. After the
    // end no connection is kept. Outside a conversation every request has a connection
    // of its own. Called where no request of this transport is under way; a transport
    // that keeps no connections does nothing (Conversation.h holds one for a scope).
    virtual void BeginConversation() {}
    virtual void EndConversation() {}
};

}  // namespace ravelkit
