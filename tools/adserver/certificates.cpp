/*
 * Creates a CA and two localhost certificates in memory, one signed by that CA and one signed with
 * its own key. makeCertificates makes the CA first, because its name, key identifier and private
 * key all go into the server certificate, and stops at the first failure. Each certificate gets
 * its fields, then its extensions, and its signature last, since the signature covers everything
 * before it. Owning pointers in the result hold the keys and certificates.
 */
#include "certificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace adserver {
namespace {

// Takes the oldest entry from OpenSSL's error queue for this thread, usually the root cause, and
// puts the failed step in front of it.
std::string opensslError(const char* step) {
    char buf[256] = {0};
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    return std::string(step) + ": " + buf;
}

// The context names issuer and subject because values such as "hash" and "keyid:always" are
// computed from those certificates. X509_add_ext stores a copy, so the extension is freed whether
// or not adding it worked.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

bool randomSerial(X509* cert) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
    // Clears the top bit of the first, most significant byte: 0xF3 becomes 0x73, leaving 127
    // random bits.
    bytes[0] &= 0x7f;  // keep the serial positive
    BIGNUM* bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
    if (!bn) return false;
    const bool ok = BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) != nullptr;
    BN_free(bn);
    return ok;
}

// issuer == nullptr makes a self-signed certificate.
bool makeCertificate(CertifiedKey& out, const char* commonName, bool isCa,
                     const CertifiedKey* issuer, std::string* error) {
    out.key.reset(EVP_EC_gen("P-256"));
    if (!out.key) {
        *error = opensslError("EC key generation");
        return false;
    }
    out.cert.reset(X509_new());
    X509* cert = out.cert.get();
    X509_NAME* name = X509_get_subject_name(cert);
    // Version value 2 means X.509 v3, which extensions require. Validity starts an hour ago to
    // tolerate clocks that run behind, and ends 30 days from now.
    bool ok = cert && X509_set_version(cert, 2) == 1 && randomSerial(cert) &&
              X509_gmtime_adj(X509_getm_notBefore(cert), -3600) &&
              X509_gmtime_adj(X509_getm_notAfter(cert), 60L * 60 * 24 * 30) &&
              X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                         reinterpret_cast<const unsigned char*>("Local Ad Server"),
                                         -1, -1, 0) == 1 &&
              X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                         reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                         0) == 1 &&
              X509_set_issuer_name(
                  cert, issuer ? X509_get_subject_name(issuer->cert.get()) : name) == 1 &&
              X509_set_pubkey(cert, out.key.get()) == 1;
    X509* issuerCert = issuer ? issuer->cert.get() : cert;
    // The public key is already set at this point, which the "hash" identifier needs. The
    // authority identifier is added only under a separate issuer and copies the identifier the CA
    // received in its own branch.
    if (ok && isCa) {
        ok = addExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign") &&
             addExtension(cert, issuerCert, NID_subject_key_identifier, "hash");
    } else if (ok) {
        ok = addExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(cert, issuerCert, NID_key_usage, "critical,digitalSignature") &&
             addExtension(cert, issuerCert, NID_ext_key_usage, "serverAuth") &&
             addExtension(cert, issuerCert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
             addExtension(cert, issuerCert, NID_subject_key_identifier, "hash") &&
             (!issuer ||
              addExtension(cert, issuerCert, NID_authority_key_identifier, "keyid:always"));
    }
    EVP_PKEY* signingKey = issuer ? issuer->key.get() : out.key.get();
    if (!ok || X509_sign(cert, signingKey, EVP_sha256()) <= 0) {
        *error = opensslError(commonName);
        return false;
    }
    return true;
}

}  // namespace

bool makeCertificates(Certificates& out, std::string* error) {
    return makeCertificate(out.ca, "Local Ad Server CA", true, nullptr, error) &&
           makeCertificate(out.server, "localhost", false, &out.ca, error) &&
           makeCertificate(out.rogue, "localhost", false, nullptr, error);
}

// The data pointer belongs to the BIO, so the text is copied before the BIO is freed. A failure
// gives an empty string.
std::string certificatePem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    std::string pem;
    if (bio && PEM_write_bio_X509(bio, cert) == 1) {
        char* data = nullptr;
        const long len = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<size_t>(len));
    }
    BIO_free(bio);
    return pem;
}

}  // namespace adserver
