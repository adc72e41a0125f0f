/*
 * Runs a TLS server on a loopback port with a freshly made key and self-signed certificate. The
 * constructor builds the key, certificate and SSL context, binds and listens, and only then starts
 * Serve on its own thread. Serve polls the listener in 50 ms slices to notice the stop flag and
 * handles each connection to the end before taking the next.
 */
#include "TlsLoopbackServer.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <stdexcept>

namespace ravelkit::testing {

namespace {

constexpr int PollSliceMs = 50;

struct ContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ExtensionFree {
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};

void Require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("TLS loopback server: ") + what);
    }
}

// A certificate for 127.0.0.1 (its common name and its subject alternative name), signed
// by its own key, valid from a day ago for a day.
std::unique_ptr<X509, CertificateFree> SelfSignedCertificate(EVP_PKEY* key) {
    std::unique_ptr<X509, CertificateFree> certificate(X509_new());
    Require(certificate != nullptr, "no certificate");
    X509* made = certificate.get();
    // The version field counts from zero, so 2 makes an X.509 v3 certificate, the version that
    // carries extensions such as the alternative name.
    Require(X509_set_version(made, 2) == 1, "certificate version");
    Require(ASN1_INTEGER_set(X509_get_serialNumber(made), 1) == 1, "serial number");
    // Valid from 86400 seconds before now until 86400 seconds after, so the dates hold while the
    // test runs.
    Require(X509_gmtime_adj(X509_getm_notBefore(made), -86400) != nullptr, "validity");
    Require(X509_gmtime_adj(X509_getm_notAfter(made), 86400) != nullptr, "validity");
    X509_NAME* name = X509_get_subject_name(made);
    const auto* commonName = reinterpret_cast<const unsigned char*>("127.0.0.1");
    Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, commonName, -1, -1, 0) == 1, "name");
    Require(X509_set_issuer_name(made, name) == 1, "issuer");
    const std::unique_ptr<X509_EXTENSION, ExtensionFree> alternativeName(
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1"));
    Require(alternativeName != nullptr && X509_add_ext(made, alternativeName.get(), -1) == 1, "alternative name");
    Require(X509_set_pubkey(made, key) == 1, "public key");
    Require(X509_sign(made, key, EVP_sha256()) > 0, "signature");
    return certificate;
}

}  // namespace

struct TlsLoopbackServer::Tls {
    std::unique_ptr<SSL_CTX, ContextFree> context;
};

TlsLoopbackServer::TlsLoopbackServer() : m_tls(std::make_unique<Tls>()) {
    // The context takes its own references to the key and the certificate, so both local owners
    // may free theirs when the constructor ends.
    const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "no key");
    const auto certificate = SelfSignedCertificate(key.get());
    m_tls->context.reset(SSL_CTX_new(TLS_server_method()));
    Require(m_tls->context != nullptr, "no context");
    Require(SSL_CTX_use_certificate(m_tls->context.get(), certificate.get()) == 1, "certificate not taken");
    Require(SSL_CTX_use_PrivateKey(m_tls->context.get(), key.get()) == 1, "key not taken");
    std::tie(m_listener, m_port) = Sockets::BindLoopback(0);
    if (!Sockets::Listen(m_listener, 16)) {
        Sockets::Close(m_listener);
        throw std::runtime_error("TLS loopback server: listen() failed");
    }
    // Started last, once m_tls and m_listener are ready, because Serve reads both; a throw above
    // leaves no thread to join.
    m_thread = std::thread([this] { Serve(); });
}

TlsLoopbackServer::~TlsLoopbackServer() {
    // Serve sees the flag within one poll slice once any connection in hand is done; the listener
    // is closed only after the join, since the thread polls it.
    m_stopping = true;
    m_thread.join();
    Sockets::Close(m_listener);
}

std::string TlsLoopbackServer::baseUrl() const {
    return "https://127.0.0.1:" + std::to_string(m_port);
}

void TlsLoopbackServer::Serve() {
    while (!m_stopping) {
        if (!Sockets::WaitFor(m_listener, false, PollSliceMs)) {
            continue;
        }
        const Sockets::Handle client = Sockets::Accept(m_listener);
        if (client != Sockets::None) {
            HandleConnection(client);
            Sockets::Close(client);
        }
    }
}

void TlsLoopbackServer::HandleConnection(Sockets::Handle client) {
    // A client that stalls cannot hold the server (or its destructor) for long.
    const timeval limit{2, 0};
    // SO_RCVTIMEO makes each blocking receive under SSL_accept and SSL_read give up after 2
    // seconds.
    setsockopt(static_cast<int>(client), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL* connection = SSL_new(m_tls->context.get());
    if (connection == nullptr) {
        return;
    }
    SSL_set_fd(connection, static_cast<int>(client));
    // Counted before SSL_accept, so a client that rejects the certificate still counts as a
    // handshake begun.
    ++m_handshakes;
    if (SSL_accept(connection) == 1) {
        char buffer[4096];
        // A single read of at most 4096 bytes: a request counts only by what this one read
        // returns.
        const int read = SSL_read(connection, buffer, sizeof buffer);
        if (read > 0) {
            m_requestBytes += read;
        }
        SSL_shutdown(connection);
    }
    SSL_free(connection);
}

}  // namespace ravelkit::testing
