/*
 * Builds a short-lived self-signed certificate with OpenSSL and writes it out as PEM. The
 * constructor makes the key, fills in the fields and extensions, signs, and then writes the file;
 * the key and certificate stay owned by the object until its destructor frees them. Failures at
 * the checked steps become exceptions that name the step.
 */
#include "tests/support/TestCertificate.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace vantor::test {

namespace {

void check(bool ok, const char* step) {
    if (ok) return;
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    throw std::runtime_error(std::string("test certificate: ") + step + ": " + text);
}

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so the extension made here is freed here.
void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificate::TestCertificate(const std::string& ipAddress, const std::filesystem::path& pemFile)
    : pemFile_(pemFile) {
    key_ = EVP_EC_gen("P-256");
    check(key_ != nullptr, "key");
    certificate_ = X509_new();
    check(certificate_ != nullptr, "certificate");
    // X.509 versions count from zero, so 2 means version 3, which extensions require.
    X509_set_version(certificate_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
    // Valid from an hour ago, which tolerates a slightly slow clock, until 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 3600);
    X509_set_pubkey(certificate_, key_);
    X509_NAME* name = X509_get_subject_name(certificate_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(ipAddress.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(certificate_, name);
    addExtension(certificate_, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate_, NID_subject_alt_name, ("IP:" + ipAddress).c_str());
    // Signing comes after every field and extension is set, since the signature covers them all.
    check(X509_sign(certificate_, key_, EVP_sha256()) > 0, "signing");

    FILE* out = std::fopen(pemFile_.c_str(), "w");
    check(out != nullptr, "opening the PEM file");
    const bool written = PEM_write_X509(out, certificate_) == 1;
    // Closed before the result is checked, so a failed write does not leave the file open.
    std::fclose(out);
    check(written, "writing the PEM file");
}

TestCertificate::~TestCertificate() {
    X509_free(certificate_);
    EVP_PKEY_free(key_);
}

}  // namespace vantor::test
