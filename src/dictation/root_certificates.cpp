/*
 * Builds the TLS client settings and ties a connection to the host it should reach.
 * makeDictationTlsContext sets the protocol floor and chain verification, then has
 * load_root_certificates fill in the trust anchors. Chain verification alone accepts a valid
 * certificate issued for another host, so setTlsPeerName has to be applied to each connection
 * before its handshake.
 */
#include "root_certificates.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/ip/address.hpp>

#include "vexlelog.h"

namespace ssl = boost::asio::ssl;

int load_root_certificates(ssl::context& ctx, const std::string& caFile, std::string* error) {
    boost::system::error_code ec;
    if (caFile.empty())
        ctx.set_default_verify_paths(ec);
    else
        ctx.load_verify_file(caFile, ec);
    if (ec) {
        VEXLELOG_ERROR("load_root_certificates | error:%s", ec.message().c_str());
        if (error) *error = ec.message();
        return -1;
    }
    return 0;
}

std::shared_ptr<ssl::context> makeDictationTlsContext(const std::string& caFile, std::string* error) {
    auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
    ctx->set_verify_mode(ssl::verify_peer);
    // On failure the half-configured context is dropped here, and `error` has already been filled
    // in by the call.
    if (load_root_certificates(*ctx, caFile, error) != 0) return nullptr;
    return ctx;
}

bool setTlsPeerName(SSL* ssl, const std::string& host, std::string* error) {
    boost::system::error_code ec;
    boost::asio::ip::make_address(host, ec);
    const bool isAddress = !ec;
    // A get0 pointer still belongs to `ssl` and must not be freed here.
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    // A name such as "f*.example.com" in a certificate is not accepted, while "*.example.com"
    // still can be.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const bool ok = isAddress ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1
                              : (SSL_set1_host(ssl, host.c_str()) == 1 &&
                                 // The library's SSL_set_tlsext_host_name macro hides a C cast;
                                 // this is the same call with the cast spelled out.
                                 SSL_ctrl(ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                                          const_cast<char*>(host.c_str())) == 1);
    if (!ok && error) *error = "cannot check the peer name " + host;
    return ok;
}
