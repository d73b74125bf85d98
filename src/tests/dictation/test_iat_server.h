// A stand-in for the cloud dictation service: a TLS WebSocket server on
// 127.0.0.1 that checks the signed request target on its own, records every
// frame it receives and answers as the test's script says.
#pragma once

#include <json/json.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_pki.h"

class TestIatServer {
public:
    struct Expect {
        std::string host;        // the host the client signs and sends
        std::string path = "/v2/iat";
        std::string apiKey;
        std::string apiSecret;
        std::time_t now = 0;     // the client's fixed clock
    };

    // What a script may do while handling a frame.
    class Conn {
    public:
        virtual void send(const std::string& text) = 0;
        // Ends the TCP connection without a WebSocket close.
        virtual void dropConnection() = 0;

    protected:
        ~Conn() = default;
    };
    // Called for every frame received (index 0 is the first frame).
    using Script = std::function<void(const Json::Value& frame, int index, Conn& conn)>;

    TestIatServer(const TestCert& cert, Expect expect);
    ~TestIatServer();

    unsigned short port() const { return port_; }
    void setScript(Script script);

    // Waits (bounded) until `count` frames have arrived.
    bool waitFrames(size_t count, std::chrono::milliseconds wait = std::chrono::seconds(5));
    // Waits (bounded) until a connection has ended (closed or refused).
    bool waitConnectionEnded(std::chrono::milliseconds wait = std::chrono::seconds(5));

    std::vector<Json::Value> frames();
    std::string target();
    std::string hostHeader();
    std::string signatureProblem();  // empty when the signed target was right
    bool tlsFailed();
    int connections();
    // The audio of all frames after the first, decoded and concatenated.
    std::string receivedAudio();

private:
    void serve();
    void serveOne(void* socket);
    std::string checkTarget(const std::string& target);

    Expect expect_;
    std::string certPem_;
    std::string keyPem_;
    unsigned short port_ = 0;
    int listenFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable changed_;
    Script script_;
    std::vector<Json::Value> frames_;
    std::string target_;
    std::string hostHeader_;
    std::string signatureProblem_;
    bool tlsFailed_ = false;
    int connections_ = 0;
    int ended_ = 0;
};

// Base64 decoding and a result message in the service's form.
std::string testBase64Decode(const std::string& text);
std::string testResultMessage(int status, const std::string& pgs, bool last, const std::vector<std::string>& words);
