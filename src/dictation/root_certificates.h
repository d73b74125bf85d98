// Trust anchors and peer checks of the dictation session's TLS client.
#pragma once

#include <boost/asio/ssl.hpp>

#include <memory>
#include <string>

// Makes the client TLS context of one dictation: TLS 1.2 at least, the
// peer's certificate chain verified. The trust anchors are the PEM file
// `caFile`, or the system's certificate store when it is empty. Returns null
// and sets `error` when the anchors cannot be loaded.
std::shared_ptr<boost::asio::ssl::context> makeDictationTlsContext(const std::string& caFile, std::string* error);

// Adds the trust anchors (as above) to `ctx`. Returns 0, or -1 after logging
// "load_root_certificates | error:%s".
int load_root_certificates(boost::asio::ssl::context& ctx, const std::string& caFile, std::string* error = nullptr);

// Makes one TLS connection check that the peer's certificate names `host`
// (a DNS name or an IP address) and, for a DNS name, sends it as SNI.
// Returns false with `error` set when OpenSSL refuses the name.
bool setTlsPeerName(SSL* ssl, const std::string& host, std::string* error);
