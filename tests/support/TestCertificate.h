#pragma once

#include <filesystem>
#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace vantor::test {

// A self-signed certificate made at run time for one IP address (subject
// name and subject alternative name), with its P-256 key, and written as
// PEM to a file a client can be told to trust.
class TestCertificate {
public:
    TestCertificate(const std::string& ipAddress, const std::filesystem::path& pemFile);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::filesystem::path& pemFile() const { return pemFile_; }
    EVP_PKEY* key() const { return key_; }
    X509* certificate() const { return certificate_; }

private:
    std::filesystem::path pemFile_;
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
};

}  // namespace vantor::test
