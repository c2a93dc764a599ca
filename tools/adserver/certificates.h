// Run-time certificates of the local ad server: a fresh CA per start and the certificates that
// its listeners present.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace adserver {

struct X509Deleter {
    void operator()(X509* x) const { X509_free(x); }
};
struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;

struct CertifiedKey {
    X509Ptr cert;
    KeyPtr key;
};

struct Certificates {
    CertifiedKey ca;
    CertifiedKey server;  // signed by ca, SAN IP:127.0.0.1 and DNS:localhost
    CertifiedKey rogue;   // same names, self-signed: what a host with a TLS fault presents
};

// Makes the three EC P-256 certificates; false with a reason in *error on any OpenSSL failure.
bool makeCertificates(Certificates& out, std::string* error);

std::string certificatePem(X509* cert);

}  // namespace adserver
