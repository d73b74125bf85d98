// One dictation over the cloud dictation service: a WebSocket over TLS,
// opened on a signed URL, over which the recorded audio streams as JSON
// frames and the recognised text comes back.
//
// Threads: every handler runs on the thread that runs the I/O context given
// to the constructor (the dictation worker). appendAudio (audio thread),
// stop, abort and setAnsCb (fcitx thread or worker) may come from any thread.
// The session owns itself through its pending operations: keep it in a
// shared_ptr; it lives until its last handler has run.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "IatWapperI.h"
#include "iatResult.h"
#include "mutex.h"

// Codes of the error answers the session makes itself (the service's own
// codes are passed on unchanged).
enum IatLocalError {
    kIatErrResolve = -1,
    kIatErrConnect = -2,
    kIatErrTls = -3,
    kIatErrUpgrade = -4,
    kIatErrRead = -5,
    kIatErrTimeout = -6,
    kIatErrAborted = -7,
};

class CIatWBSess : public std::enable_shared_from_this<CIatWBSess> {
public:
    struct SessParam_ {
        std::string host;
        std::string port;
        std::string url;
        std::string apiKey;
        std::string apiSecret;
        std::string appid;
    };
    typedef SessParam_ SessParam;

    struct Timing {
        // Resolving, connecting, TLS and the WebSocket upgrade together.
        std::chrono::milliseconds connect{10000};
        // After stop: the service's last answer must arrive within this;
        // also bounds the closing handshake.
        std::chrono::milliseconds finalAnswer{3000};
        // Source of the time signed into the request (tests fix it).
        std::function<std::time_t()> clock;
    };

    // Receives the usage report ("FT00101" and its JSON text) when a session
    // that carried audio closes.
    typedef std::function<void(const std::string& name, const std::string& kvjson)> UsageReporter;

    // Audio held for a session at most (one minute); later blocks are dropped.
    static constexpr int kMaxQueuedAudio = 60 * 32000;

    CIatWBSess(boost::asio::io_context& ioc, std::shared_ptr<boost::asio::ssl::context> ctx, const SessParam& param);
    ~CIatWBSess();

    void setTiming(const Timing& timing) { timing_ = timing; }
    void setUsageReporter(UsageReporter reporter) { reporter_ = std::move(reporter); }

    // Signs the target, keeps `params` for the first frame, empties the audio
    // queues and starts connecting to `endpoints` (resolving the host first
    // when the list is empty). Returns at once.
    void run(std::string params, boost::asio::ip::tcp::resolver::results_type endpoints);
    int appendAudio(const char* data, int len, bool last);
    int setAnsCb(IatWapperCB cb, void* user_data);
    // Sends the queued audio, then the last frame, then waits (bounded) for
    // the service's last answer.
    int stop();
    // Ends the session at once; an error answer is delivered unless the last
    // answer already was.
    void abort();
    void doIatWapperCB(const char* type, const char* ans, bool finish);
    IatStatus status() const { return sessstatus_; }

private:
    typedef boost::beast::websocket::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>> Stream;

    void on_resolve(boost::beast::error_code ec, boost::asio::ip::tcp::resolver::results_type results);
    void connect(const boost::asio::ip::tcp::resolver::results_type& endpoints);
    void on_connect(boost::beast::error_code ec, const boost::asio::ip::tcp::endpoint& ep);
    void on_ssl_handshake(boost::beast::error_code ec);
    void on_handshake(boost::beast::error_code ec);
    void on_write(boost::beast::error_code ec, std::size_t bytes_transferred);
    void do_read();
    void on_read(boost::beast::error_code ec, std::size_t bytes_transferred);
    void do_close();
    void on_close(boost::beast::error_code ec);
    void on_stop_requested();
    void on_deadline(boost::beast::error_code ec);
    void on_connect_deadline(boost::beast::error_code ec);

    // The writer: sends the next frame when none is being sent and there is
    // audio, or the stop asks for the last frame. Never waits.
    void kick();
    std::string gatherAudio();
    void write(std::string frame);
    void fail(int code, const std::string& what);
    void closeSocket();
    void reportUsage();
    void countWords(const IatResultActions& actions);

    std::shared_ptr<boost::asio::ssl::context> ctx_;
    boost::asio::ip::tcp::resolver resolver_;
    Stream ws_;
    boost::asio::steady_timer deadline_;         // last answer and close
    boost::asio::steady_timer connectDeadline_;  // until the upgrade is done
    boost::beast::flat_buffer buffer_;
    SessParam sessParam_;
    Timing timing_;
    UsageReporter reporter_;
    std::string suburl_;
    std::string params_;
    std::string sendData_;

    std::atomic<IatStatus> sessstatus_{IatStatus_Idle};
    std::atomic<bool> stopFlag_{false};
    std::atomic<bool> ended_{false};  // no more audio is taken

    thread_mutex ojbMutex;  // cb_, user_data_ (held during the callback)
    IatWapperCB cb_ = nullptr;
    void* user_data_ = nullptr;

    thread_mutex m_buff_vec_mutex;  // m_buff_vec, statAutioLen_, queuedBytes_
    VEC_CHAR_LEN_PTR m_buff_vec;
    int statAutioLen_ = 0;
    int queuedBytes_ = 0;

    // I/O thread only.
    VEC_CHAR_LEN_PTR m_buff_vec_all;
    int statWordLen_ = 0;
    IatResultAssembler words_;  // counts committed characters like the result handler
    bool writing_ = false;
    bool lastSent_ = false;
    bool writeFailed_ = false;
    bool finished_ = false;  // the last answer (or an error) was delivered
    bool closing_ = false;
    bool socketClosed_ = false;
    bool reported_ = false;
};
