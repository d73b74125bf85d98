/*
 * Builds short-lived P-256 keys and X.509 certificates with OpenSSL and returns them as PEM text.
 * A CA is made first; its PEM pair is then read back to sign server certificates. Both kinds start
 * from the same unsigned certificate, get an issuer and extensions, and are signed last, because
 * the signature covers everything before it. The main steps throw when OpenSSL reports a failure,
 * so a test stops there and not later in a puzzling handshake.
 */
#include "test_pki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace {

// Turns an OpenSSL free function into a stateless deleter type, so the smart pointers below also
// release their objects when check() throws.
template <class T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test pki: ") + what);
}

std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    // The data still belongs to the BIO, so it is copied before the caller's BioPtr frees it. The
    // length is passed on, as the buffer has no closing NUL.
    return std::string(data, len);
}

std::string keyPem(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher and no passphrase: the key is written unencrypted, so it can be loaded without a
    // password prompt.
    check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "write key");
    return bioText(bio.get());
}

std::string certPem(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(bio.get(), cert) == 1, "write cert");
    return bioText(bio.get());
}

// Gives a null pointer for text that holds no readable key; the caller has to check it. The BIO
// reads straight from the string without copying it.
KeyPtr readKey(const std::string& pem) {
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return KeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

CertPtr readCert(const std::string& pem) {
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    return CertPtr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

// The subject's public key must be set before this is called, since the "hash" key identifier is
// computed from it. For a self-signed certificate, issuer and subject are the same object.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    // Position -1 appends. The certificate takes a copy, so the extension is freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Leaves the issuer and the signature to the caller.
CertPtr newCert(EVP_PKEY* key, const std::string& commonName, long serial) {
    CertPtr cert(X509_new());
    // The stored number is one less than the version: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago until 24 hours from now, so small clock differences do not matter.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    return cert;
}

// Gives 1001, 1002 and so on within a process, so one CA never issues the same serial twice. The
// counter has no lock.
long nextSerial() {
    static long serial = 1000;
    return ++serial;
}

}  // namespace

TestCert makeTestCa(const std::string& commonName) {
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "ca key");
    CertPtr cert = newCert(key.get(), commonName, nextSerial());
    // Issuer equal to subject makes this certificate self-issued; signing with its own key below
    // completes it as a root.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    addExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign ca");
    return {certPem(cert.get()), keyPem(key.get())};
}

TestCert makeTestServerCert(const TestCert& ca, const std::string& commonName, const std::vector<std::string>& dnsNames,
                            const std::vector<std::string>& ipAddresses) {
    KeyPtr caKey = readKey(ca.keyPem);
    CertPtr caCert = readCert(ca.certPem);
    check(caKey && caCert, "read ca");
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "server key");
    CertPtr cert = newCert(key.get(), commonName, nextSerial());
    // Must match the CA's subject exactly, or the chain cannot be built.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(caCert.get()));
    std::string san;
    for (const auto& dns : dnsNames) san += (san.empty() ? "" : ",") + std::string("DNS:") + dns;
    for (const auto& ip : ipAddresses) san += (san.empty() ? "" : ",") + std::string("IP:") + ip;
    // With no names at all the extension is left out, as an empty value cannot be parsed.
    if (!san.empty()) addExtension(cert.get(), caCert.get(), NID_subject_alt_name, san);
    addExtension(cert.get(), caCert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), caCert.get(), NID_ext_key_usage, "serverAuth");
    check(X509_sign(cert.get(), caKey.get(), EVP_sha256()) > 0, "sign server");
    return {certPem(cert.get()), keyPem(key.get())};
}
