// Certificates made at test time: a CA and server certificates it signs,
// as PEM texts (no key material is checked in).
#pragma once

#include <string>
#include <vector>

struct TestCert {
    std::string certPem;
    std::string keyPem;
};

// A self-signed CA.
TestCert makeTestCa(const std::string& commonName);
// A server certificate signed by `ca`, naming the given DNS names and IP
// addresses as subject alternative names.
TestCert makeTestServerCert(const TestCert& ca, const std::string& commonName, const std::vector<std::string>& dnsNames,
                            const std::vector<std::string>& ipAddresses);
