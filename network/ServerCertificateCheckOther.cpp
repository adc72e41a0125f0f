// The platforms whose TLS library, under libcurl, checks the server's certificate and its
// host name itself (OpenSSL on Linux): nothing is added to it.
#include "ServerCertificateCheck.h"

namespace ravelkit {

bool ServerCertificateCheck::Attach(CURL* handle) {
    m_handle = handle;
    return true;
}

}  // namespace ravelkit
