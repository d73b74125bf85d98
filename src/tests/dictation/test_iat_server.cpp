/*
 * Runs a TLS WebSocket server on a thread of its own and serves one connection after another. Each
 * request passes the TLS handshake, then a check of its signed target and Host header, and is
 * either refused with a 401 or upgraded. After the upgrade, frames are parsed, stored and handed
 * to the test's script, which may answer or cut the connection. The test thread reads the results
 * through accessors that copy them under one mutex, and a condition variable tells it about new
 * frames and ended connections.
 */
#include "test_iat_server.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <map>
#include <memory>

namespace net = boost::asio;
namespace ssl = net::ssl;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// EVP_EncodeBlock writes 4 characters for each started group of 3 bytes: 32 digest bytes give 4 *
// (34 / 3) = 44. It also writes a closing NUL, which lands on the string's own terminator.
std::string base64Encode(const unsigned char* data, size_t len) {
    std::string out(4 * ((len + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), data, static_cast<int>(len));
    out.resize(n);
    return out;
}

// Undoes form encoding: "Thu%2C+01" becomes "Thu, 01". A '%' without two characters after it is
// kept as it is.
std::string urlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits at '&' and then at the first '=', so base64 padding stays in the value: "a=eA==" gives
// "eA==". Values are left encoded, parts without '=' are dropped, and the last of several equal
// names wins.
std::map<std::string, std::string> queryOf(const std::string& query) {
    std::map<std::string, std::string> out;
    size_t start = 0;
    while (start < query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string::npos) amp = query.size();
        const std::string pair = query.substr(start, amp - start);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) out[pair.substr(0, eq)] = pair.substr(eq + 1);
        start = amp + 1;
    }
    return out;
}

// Returns the text between the quotes of name="...", or an empty string when the name or the
// closing quote is missing. With an expected value that is not empty, both cases count as a
// mismatch.
std::string quotedField(const std::string& text, const std::string& name) {
    const std::string marker = name + "=\"";
    const size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const size_t begin = at + marker.size();
    const size_t end = text.find('"', begin);
    return end == std::string::npos ? "" : text.substr(begin, end - begin);
}

// The date text the client must have signed for its fixed clock; 0 gives "Thu, 01 Jan 1970
// 00:00:00 UTC".
std::string expectedDate(std::time_t now) {
    char text[64];
    struct tm utc;
    gmtime_r(&now, &utc);
    strftime(text, sizeof(text), "%a, %d %b %Y %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

std::string testBase64Decode(const std::string& text) {
    if (text.empty()) return "";
    // Room for 3 bytes per 4 characters, plus 3 spare for the rounding.
    std::string out(3 * text.size() / 4 + 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return "";
    size_t len = static_cast<size_t>(n);
    // EVP_DecodeBlock counts padding as zero bytes, so one byte is taken off for each '=' at the
    // end: "YQ==" decodes to 3 bytes and is cut to 1, "YWI=" is cut to 2.
    if (text.size() >= 1 && text[text.size() - 1] == '=') --len;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --len;
    out.resize(len);
    return out;
}

std::string testResultMessage(int status, const std::string& pgs, bool last, const std::vector<std::string>& words) {
    Json::Value result;
    result["sn"] = 1;
    result["ls"] = last;
    // Left out when empty, so a test can also build a result that has no such field.
    if (!pgs.empty()) result["pgs"] = pgs;
    // Each word gets its own "ws" entry with a single candidate in "cw", so a client has to join
    // the entries to get the text.
    for (const auto& w : words) {
        Json::Value cw;
        cw["w"] = w;
        cw["sc"] = 0;
        Json::Value word;
        word["cw"].append(cw);
        result["ws"].append(word);
    }
    Json::Value msg;
    msg["code"] = 0;
    msg["message"] = "success";
    msg["data"]["status"] = status;
    msg["data"]["result"] = result;
    return Json::writeString(Json::StreamWriterBuilder(), msg);
}

TestIatServer::TestIatServer(const TestCert& cert, Expect expect)
    : expect_(std::move(expect)), certPem_(cert.certPem), keyPem_(cert.keyPem) {
    // Started in the body, not in the initialiser list, because the mutex and condition variable
    // the thread uses are declared after thread_.
    thread_ = std::thread([this] { serve(); });
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns once the port is known, so port() can be called straight away. It needs no lock,
    // since port_ is not written again.
    changed_.wait(lock, [this] { return port_ != 0; });
}

TestIatServer::~TestIatServer() {
    // Set before the wake-up connection, so serve() leaves its loop instead of serving that
    // connection.
    stopping_ = true;
    // Wake the blocking accept with a connection of our own.
    try {
        net::io_context ioc;
        tcp::socket s(ioc);
        s.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
    } catch (...) {
    }
    // Waits for a connection still being served, whose reads block without a time limit; the
    // client must have closed it, or the script dropped it, before the server is destroyed.
    thread_.join();
}

// Takes effect with the next frame, even on an open connection, because the script is fetched anew
// for each one.
void TestIatServer::setScript(Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(script);
}

void TestIatServer::serve() {
    net::io_context ioc;
    // Port 0 lets the system pick a free port, so servers of tests running side by side do not
    // collide.
    tcp::acceptor acceptor(ioc, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        port_ = acceptor.local_endpoint().port();
    }
    changed_.notify_all();
    while (!stopping_) {
        tcp::socket socket(ioc);
        beast::error_code ec;
        acceptor.accept(socket, ec);
        // The destructor's own connection ends here and is not counted in connections_ or ended_.
        if (ec || stopping_) break;
        serveOne(&socket);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counts a connection however it ended: failed handshake, refusal, close or drop.
            ++ended_;
        }
        changed_.notify_all();
    }
}

// Serves one connection until it ends. The socket is passed as void* because the header names no
// Boost type; it must be a tcp::socket and is moved from here.
void TestIatServer::serveOne(void* rawSocket) {
    tcp::socket& socket = *static_cast<tcp::socket*>(rawSocket);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++connections_;
    }
    ssl::context ctx(ssl::context::tls_server);
    ctx.use_certificate_chain(net::buffer(certPem_));
    ctx.use_private_key(net::buffer(keyPem_), ssl::context::pem);
    beast::ssl_stream<tcp::socket> stream(std::move(socket), ctx);
    beast::error_code ec;
    stream.handshake(ssl::stream_base::server, ec);
    if (ec) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Reached for instance when the client breaks off because it does not accept the
        // certificate. No request has been read then, so target_ and the other request fields keep
        // their old values.
        tlsFailed_ = true;
        return;
    }
    beast::flat_buffer buffer;
    http::request<http::string_body> req;
    http::read(stream, buffer, req, ec);
    if (ec) return;
    const std::string target(req.target());
    const std::string host(req[http::field::host]);
    std::string problem = checkTarget(target);
    if (problem.empty() && host != expect_.host) problem = "Host header " + host;
    {
        // Stored before the answer goes out, so a client that has seen its refusal or upgrade can
        // already read the reason.
        std::lock_guard<std::mutex> lock(mutex_);
        target_ = target;
        hostHeader_ = host;
        signatureProblem_ = problem;
    }
    // A plain HTTP request is refused as well, even if its signature is right; signatureProblem()
    // is then empty despite the 401.
    if (!problem.empty() || !websocket::is_upgrade(req)) {
        http::response<http::string_body> res{http::status::unauthorized, req.version()};
        res.body() = "{\"message\":\"HMAC signature does not match\"}";
        res.prepare_payload();
        http::write(stream, res, ec);
        return;
    }

    websocket::stream<beast::ssl_stream<tcp::socket>> ws(std::move(stream));
    // The request has already been read from the stream, so it is handed over instead of being
    // read again.
    ws.accept(req, ec);
    if (ec) return;

    struct ConnImpl : Conn {
        explicit ConnImpl(websocket::stream<beast::ssl_stream<tcp::socket>>& w) : ws(w) {}
        void send(const std::string& text) override {
            // A script may go on sending after dropConnection(); those texts are ignored.
            if (dropped) return;
            beast::error_code e;
            ws.text(true);
            ws.write(net::buffer(text), e);
        }
        void dropConnection() override {
            beast::error_code e;
            // Closes the TCP socket beneath TLS and WebSocket, so the client gets neither a close
            // frame nor a TLS shutdown. The flag then ends the read loop.
            beast::get_lowest_layer(ws).close(e);
            dropped = true;
        }
        websocket::stream<beast::ssl_stream<tcp::socket>>& ws;
        bool dropped = false;
    } conn(ws);

    // The index starts at 0 for each connection, while frames_ goes on growing over all of them.
    for (int index = 0;; ++index) {
        beast::flat_buffer frameBuffer;
        ws.read(frameBuffer, ec);
        if (ec) return;
        const std::string text = beast::buffers_to_string(frameBuffer.data());
        Json::Value frame;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        reader->parse(text.data(), text.data() + text.size(), &frame, &errors);
        Script script;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            frames_.push_back(frame);
            // Copied so that it runs without the mutex; a script may then call frames() or
            // setScript() without blocking itself.
            script = script_;
        }
        // Waiters wake before the script has run, so waitFrames() says that a frame has arrived,
        // not that it has been answered.
        changed_.notify_all();
        if (script) script(frame, index, conn);
        if (conn.dropped) return;
    }
}

// Returns the first mismatch as a short text, or an empty string when the target is right. It
// builds the signature from its own expectations instead of using the client's code, so an error
// there cannot cancel itself out.
std::string TestIatServer::checkTarget(const std::string& target) {
    const size_t q = target.find('?');
    if (q == std::string::npos) return "no query";
    if (target.substr(0, q) != expect_.path) return "path " + target.substr(0, q);
    auto query = queryOf(target.substr(q + 1));
    const std::string date = urlDecode(query["date"]);
    if (date != expectedDate(expect_.now)) return "date " + date;
    // Compared without decoding, as is the authorization value below, so both must arrive with no
    // percent escapes.
    if (query["host"] != expect_.host) return "host " + query["host"];
    const std::string authorization = testBase64Decode(query["authorization"]);
    if (quotedField(authorization, "username") != expect_.apiKey) return "username";
    if (quotedField(authorization, "algorithm") != "hmac-sha256") return "algorithm";
    if (quotedField(authorization, "headers") != "host date request-line") return "headers";
    // The signed lines stand in the order the "headers" field names: host, date, request line. A
    // different order, separator or closing newline would change the digest.
    const std::string signing = "host: " + expect_.host + "\ndate: " + date + "\nGET " + expect_.path + " HTTP/1.1";
    unsigned char digest[32];
    unsigned int len = sizeof(digest);
    HMAC(EVP_sha256(), expect_.apiSecret.data(), static_cast<int>(expect_.apiSecret.size()),
         reinterpret_cast<const unsigned char*>(signing.data()), signing.size(), digest, &len);
    if (quotedField(authorization, "signature") != base64Encode(digest, len)) return "signature";
    return "";
}

bool TestIatServer::waitFrames(size_t count, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts the frames of all connections so far, so a second connection needs a total, not its
    // own number.
    return changed_.wait_for(lock, wait, [&] { return frames_.size() >= count; });
}

bool TestIatServer::waitConnectionEnded(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    // ended_ is never reset, so once one connection has ended this returns at once.
    return changed_.wait_for(lock, wait, [&] { return ended_ > 0; });
}

std::vector<Json::Value> TestIatServer::frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

std::string TestIatServer::target() {
    std::lock_guard<std::mutex> lock(mutex_);
    return target_;
}

std::string TestIatServer::hostHeader() {
    std::lock_guard<std::mutex> lock(mutex_);
    return hostHeader_;
}

std::string TestIatServer::signatureProblem() {
    std::lock_guard<std::mutex> lock(mutex_);
    return signatureProblem_;
}

bool TestIatServer::tlsFailed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tlsFailed_;
}

int TestIatServer::connections() {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

std::string TestIatServer::receivedAudio() {
    std::string audio;
    for (const auto& frame : frames()) {
        // Skips by status, not by position. A frame without a status reads as 0 and is left out
        // too.
        if (frame["data"]["status"].asInt() == 0) continue;
        audio += testBase64Decode(frame["data"]["audio"].asString());
    }
    return audio;
}
