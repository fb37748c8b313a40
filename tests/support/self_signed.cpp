// Self-signed certificates made with OpenSSL for the HTTPS tests.
#include "support/self_signed.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace {
void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("self-signed certificate: ") + what);
}
}  // namespace

SelfSigned MakeSelfSignedCertificate(const std::filesystem::path& folder) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    Check(key != nullptr, "key");
    X509* cert = X509_new();
    Check(cert != nullptr, "certificate");
    // X.509 versions are stored counting from zero, so 2 means version 3, the one that allows
    // extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Validity starts a minute in the past, so a slightly slow clock does not find the certificate
    // not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, and the certificate's own key signs it below, which
    // makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients check an IP address against subjectAltName, and CA:TRUE lets the same file act as
    // the authority that vouches for it.
    for (const char* ext : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"}) {
        const std::string text(ext);
        // Only the first '=' splits the text, so the second entry gives basicConstraints and
        // "critical,CA:TRUE".
        const auto eq = text.find('=');
        X509_EXTENSION* e =
            X509V3_EXT_conf(nullptr, &ctx, text.substr(0, eq).c_str(), text.substr(eq + 1).c_str());
        Check(e != nullptr, "extension");
        X509_add_ext(cert, e, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(e);
    }
    // Signing comes after every field and extension is set, because the signature covers them all.
    // The call returns the signature's size, hence the test for more than zero.
    Check(X509_sign(cert, key, EVP_sha256()) > 0, "sign");

    SelfSigned out{folder / "cert.pem", folder / "key.pem"};
    FILE* f = std::fopen(out.certificate.c_str(), "w");
    Check(f && PEM_write_X509(f, cert), "write certificate");
    std::fclose(f);
    f = std::fopen(out.key.c_str(), "w");
    // Without a cipher or passphrase the key is written unencrypted, so a server can load it with
    // no prompt.
    Check(f && PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr), "write key");
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}
