#pragma once

#include "HttpTransport.h"

namespace ravelkit {

// The transport's requests share their connection while the object lives
// (HttpTransport::BeginConversation), and it is closed as the object goes, on every path.
class Conversation final {
public:
    explicit Conversation(HttpTransport& http) : m_http(http) { m_http.BeginConversation(); }
    ~Conversation() { m_http.EndConversation(); }
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

private:
    HttpTransport& m_http;
};

}  // namespace ravelkit
