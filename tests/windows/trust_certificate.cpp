// Adds the certificate read from standard input (DER) to the trusted root certificates
// of the user who runs it (the current user's ROOT system store), as a user who trusts a
// company's certificate authority does. The end-to-end run under Wine makes its test
// authority trusted this way, for that run's user only. C functions only, so that it
// runs without the MinGW runtime's DLLs beside it.
#include <windows.h>
// after windows.h, which it builds on
#include <wincrypt.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

BYTE der[64 * 1024];  // a certificate is a few hundred bytes

}  // namespace

int main() {
    _setmode(_fileno(stdin), _O_BINARY);
    const std::size_t size = std::fread(der, 1, sizeof der, stdin);
    if (size == 0 || size == sizeof der) {
        std::fputs("expected one DER certificate on standard input\n", stderr);
        return 2;
    }
    const HCERTSTORE root = CertOpenSystemStoreW(0, L"ROOT");
    if (root == nullptr) {
        std::fprintf(stderr, "cannot open the ROOT store (error 0x%08lX)\n", GetLastError());
        return 1;
    }
    const BOOL added = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der, static_cast<DWORD>(size),
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    const DWORD error = GetLastError();
    CertCloseStore(root, 0);
    if (!added) {
        std::fprintf(stderr, "cannot add the certificate (error 0x%08lX)\n", error);
        return 1;
    }
    return 0;
}
