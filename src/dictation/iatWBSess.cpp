/*
 * Carries one dictation through a chain of asynchronous steps: run signs the target, then
 * resolving, connecting, TLS and the upgrade each start the next step from their handler. After
 * the upgrade one read stays pending while kick sends one frame at a time, called again from
 * on_write, appendAudio and stop. Answers leave through doIatWapperCB; one with `finish` set marks
 * the session finished, after which do_close or fail leads to closeSocket. Audio crosses threads
 * through a locked queue, while the plain flags belong to the I/O thread.
 */
#include "iatWBSess.h"

#include <json/json.h>

#include <cstring>
#include <memory>

#include "GBK_Unicode.h"
#include "vexlelog.h"
#include "hmacSha256.h"
#include "iatFrames.h"
#include "root_certificates.h"

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

constexpr int kMaxCountedUnits = 1024;

// Accepts any JSON value, so on_read checks for an object itself.
bool parseJson(const std::string& text, Json::Value* out) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), out, &errors);
}

int intMember(const Json::Value& obj, const char* name) {
    // A missing or null member reads as 0, which on_read takes as success for "code" and as not
    // final for "status". The string "0" gives -1.
    if (!obj.isObject() || !obj.isMember(name)) return 0;
    const Json::Value& v = obj[name];
    if (v.isInt()) return v.asInt();
    if (v.isNumeric()) return static_cast<int>(v.asDouble());
    // A code that is no number is still not success.
    return v.isNull() ? 0 : -1;
}

}  // namespace

// ctx_ is declared before ws_, so it is set before the stream uses it and released after the
// stream is gone.
CIatWBSess::CIatWBSess(net::io_context& ioc, std::shared_ptr<net::ssl::context> ctx, const SessParam& param)
    : ctx_(std::move(ctx)),
      resolver_(ioc),
      ws_(ioc, *ctx_),
      deadline_(ioc),
      connectDeadline_(ioc),
      sessParam_(param) {}

CIatWBSess::~CIatWBSess() = default;

void CIatWBSess::run(std::string params, tcp::resolver::results_type endpoints) {
    // timing_ and reporter_ are read without a lock, so setTiming and setUsageReporter belong
    // before run.
    const std::time_t now = timing_.clock ? timing_.clock() : std::time(nullptr);
    suburl_ = assembleAuthUrl(sessParam_.host, sessParam_.url, sessParam_.apiKey, sessParam_.apiSecret, now);
    params_ = std::move(params);
    {
        mutex_guard<thread_mutex> guard(m_buff_vec_mutex);
        // Audio appended before run is discarded. Blocks that arrive while the connection is being
        // made stay queued until the first frame has been written.
        m_buff_vec.clear();
        queuedBytes_ = 0;
    }
    m_buff_vec_all.clear();
    // Each pending handler holds a copy of `self`, which is what keeps the session alive.
    // shared_from_this needs the session to be in a shared_ptr already.
    auto self = shared_from_this();
    connectDeadline_.expires_after(timing_.connect);
    connectDeadline_.async_wait([self](beast::error_code ec) { self->on_connect_deadline(ec); });
    if (endpoints.empty()) {
        resolver_.async_resolve(sessParam_.host, sessParam_.port,
                                [self](beast::error_code ec, tcp::resolver::results_type results) {
                                    self->on_resolve(ec, std::move(results));
                                });
    } else {
        connect(endpoints);
    }
}

void CIatWBSess::on_resolve(beast::error_code ec, tcp::resolver::results_type results) {
    if (ec) {
        VEXLELOG_ERROR("CIatWBSess::on_resolve | err:%s", ec.message().c_str());
        return fail(kIatErrResolve, "resolve: " + ec.message());
    }
    connect(results);
}

void CIatWBSess::on_connect_deadline(beast::error_code ec) {
    // Cancelling a timer does not recall a handler that is already queued, so the status is tested
    // too: once the upgrade is done it is no longer Idle.
    if (ec == net::error::operation_aborted || sessstatus_ != IatStatus_Idle) return;
    VEXLELOG_ERROR("CIatWBSess::on_connect | err:%s", "timed out");
    fail(kIatErrTimeout, "connect: timed out");
}

void CIatWBSess::connect(const tcp::resolver::results_type& endpoints) {
    // An abort or timeout may have finished the session while the resolver's answer was still
    // queued.
    if (finished_) return;
    auto self = shared_from_this();
    beast::get_lowest_layer(ws_).async_connect(
        endpoints, [self](beast::error_code ec, const tcp::endpoint& ep) { self->on_connect(ec, ep); });
}

void CIatWBSess::on_connect(beast::error_code ec, const tcp::endpoint&) {
    if (ec) {
        VEXLELOG_ERROR("CIatWBSess::on_connect | err:%s", ec.message().c_str());
        return fail(kIatErrConnect, "connect: " + ec.message());
    }
    VEXLELOG_DEBUG("CIatWBSess::on_connect |succ");
    std::string error;
    // The peer name has to be set on the TLS handle before the handshake starts.
    if (!setTlsPeerName(ws_.next_layer().native_handle(), sessParam_.host, &error)) {
        VEXLELOG_ERROR("CIatWBSess::on_connect | err:%s", error.c_str());
        return fail(kIatErrTls, error);
    }
    auto self = shared_from_this();
    ws_.next_layer().async_handshake(net::ssl::stream_base::client,
                                     [self](beast::error_code e) { self->on_ssl_handshake(e); });
}

void CIatWBSess::on_ssl_handshake(beast::error_code ec) {
    if (ec) {
        VEXLELOG_ERROR("CIatWBSess::on_ssl_handshake | err:%s", ec.message().c_str());
        return fail(kIatErrTls, "tls: " + ec.message());
    }
    VEXLELOG_DEBUG("CIatWBSess::on_ssl_handshake |succ");
    // Our own timers bound every phase; the stream keeps none that could
    // hold the worker after a failure.
    websocket::stream_base::timeout opt{};
    opt.handshake_timeout = websocket::stream_base::none();
    opt.idle_timeout = websocket::stream_base::none();
    opt.keep_alive_pings = false;
    ws_.set_option(opt);
    auto self = shared_from_this();
    // suburl_ is the signed target, and the host sent here is the one that was signed with it.
    ws_.async_handshake(sessParam_.host, suburl_, [self](beast::error_code e) { self->on_handshake(e); });
}

void CIatWBSess::on_handshake(beast::error_code ec) {
    if (ec) {
        VEXLELOG_ERROR("CIatWBSess::on_handshake | err:%s", ec.message().c_str());
        return fail(kIatErrUpgrade, "upgrade: " + ec.message());
    }
    VEXLELOG_DEBUG("CIatWBSess::on_handshake |succ");
    // The session may have been aborted while this handler was queued; going on would set its
    // status back to Working.
    if (finished_) return;
    connectDeadline_.cancel();
    // Set before the first write, because on_write and kick do nothing in any other status.
    sessstatus_ = IatStatus_Working;
    ws_.text(true);
    bool parsed = false;
    const Json::Value business = iatBusinessParams(params_, &parsed);
    if (!parsed) VEXLELOG_ERROR("CIatWBSess::on_handshake | sessParam[%s] passer err", params_.c_str());
    // Sent directly instead of through kick. It sets writing_, so audio waits until on_write
    // reports this frame as sent, which keeps it the first one.
    write(iatFirstFrame(sessParam_.appid, business));
    do_read();
}

void CIatWBSess::write(std::string frame) {
    writing_ = true;
    // async_write only refers to the bytes, so the frame lives in a member until on_write runs.
    // Calling write while writing_ is set would overwrite a frame in flight.
    sendData_ = std::move(frame);
    auto self = shared_from_this();
    ws_.async_write(net::buffer(sendData_),
                    [self](beast::error_code ec, std::size_t n) { self->on_write(ec, n); });
}

void CIatWBSess::on_write(beast::error_code ec, std::size_t) {
    writing_ = false;
    if (ec) {
        // The read that is always pending reports the broken connection.
        VEXLELOG_ERROR("CIatWBSess::on_write | err:%s", ec.message().c_str());
        writeFailed_ = true;
        return;
    }
    // An answer read during the write may have ended the session, and no further frame is wanted
    // then.
    if (sessstatus_ != IatStatus_Working) {
        VEXLELOG_ERROR("CIatWBSess::on_write | sessstatus_ != IatStatus_Working");
        return;
    }
    // Each finished write looks for the next frame, so queued audio drains without a loop or a
    // wait.
    kick();
}

std::string CIatWBSess::gatherAudio() {
    {
        // The lock covers only the move into the I/O thread's own list, so the audio thread is not
        // held up while the frame is packed.
        mutex_guard<thread_mutex> guard(m_buff_vec_mutex);
        for (auto& block : m_buff_vec) m_buff_vec_all.push_back(std::move(block));
        m_buff_vec.clear();
        // The limit in appendAudio therefore counts only blocks that have not been moved yet.
        queuedBytes_ = 0;
    }
    std::string audio;
    while (!m_buff_vec_all.empty()) {
        ptr_len_block& front = *m_buff_vec_all.front();
        // With blocks of 4000 bytes two fit, leaving room for 1749, so the third waits for the
        // next frame. A block is not split to fill up a frame that already holds audio.
        const size_t room = kIatMaxFrameAudio - audio.size();
        if (static_cast<size_t>(front.len) <= room) {
            audio.append(front.data.get(), front.len);
            m_buff_vec_all.pop_front();
            continue;
        }
        if (audio.empty()) {
            // A block larger than a frame: send it in pieces, whole samples each.
            const size_t take = room & ~static_cast<size_t>(1);
            audio.append(front.data.get(), take);
            // The remainder is built from the old block's bytes before reset releases that block.
            // `front` must not be used after this.
            m_buff_vec_all.front().reset(
                new ptr_len_block(front.data.get() + take, front.len - static_cast<int>(take), front.last));
        }
        break;
    }
    return audio;
}

void CIatWBSess::kick() {
    if (sessstatus_ != IatStatus_Working || writing_ || lastSent_ || writeFailed_ || closing_) return;
    // Read before the queue is emptied. The other way round, audio appended and a stop requested
    // just after an empty gather would send the last frame with that audio still queued.
    const bool stopping = stopFlag_;
    const std::string audio = gatherAudio();
    if (audio.empty() && !stopping) return;  // the next appendAudio or stop kicks again
    VEXLELOG_DEBUG("CIatWBSess::on_write | audiolen:%d", static_cast<int>(audio.size()));
    // At stop every queued block goes out first; the last frame carries none.
    const int status = audio.empty() ? 2 : 1;
    // Closes the writer: on_write calls kick again after this frame, and nothing may follow it.
    if (status == 2) lastSent_ = true;
    write(iatAudioFrame(status, audio));
}

int CIatWBSess::appendAudio(const char* data, int len, bool last) {
    VEXLELOG_DEBUG("IatWapper::appendAudio |data:%p, len:%d, last:%d", static_cast<const void*>(data), len, static_cast<int>(last));
    // Every path returns 0, so the caller cannot tell accepted audio from ignored or dropped
    // audio.
    if (!data || len <= 0 || ended_) return 0;
    {
        mutex_guard<thread_mutex> guard(m_buff_vec_mutex);
        // The limit is 1920000 bytes, and a block that would pass it is dropped whole. With
        // 1919000 queued, 2000 more are refused while a later 1000 still fit.
        if (queuedBytes_ + len > kMaxQueuedAudio) {
            VEXLELOG_WARN("CIatWBSess::appendAudio | queue full, %d bytes dropped", len);
            return 0;
        }
        m_buff_vec.emplace_back(new ptr_len_block(data, len, last));
        statAutioLen_ += len;
        queuedBytes_ += len;
    }
    auto self = shared_from_this();
    // kick uses flags that have no lock, so it is posted to the I/O thread instead of being called
    // from here.
    net::post(ws_.get_executor(), [self] { self->kick(); });
    return 0;
}

int CIatWBSess::setAnsCb(IatWapperCB cb, void* user_data) {
    VEXLELOG_INFO("CIatWBSess::setAnsCb | cb:%p, user_data:%p", reinterpret_cast<void*>(cb), user_data);
    // The callback runs under this mutex, so a change waits for a running callback, and the old
    // pair is not used once this returns.
    mutex_guard<thread_mutex> guard(ojbMutex);
    cb_ = cb;
    user_data_ = user_data;
    return 0;
}

int CIatWBSess::stop() {
    // Set before posting, so a stop during connecting is not lost: kick returns early then, but
    // the one after the first frame sees the flag.
    stopFlag_ = true;
    auto self = shared_from_this();
    net::post(ws_.get_executor(), [self] { self->on_stop_requested(); });
    return 0;
}

void CIatWBSess::on_stop_requested() {
    if (finished_ || closing_) return;
    // Runs even while still connecting, so connection and last answer must then both fit into
    // finalAnswer. A repeated stop restarts the timer, and the replaced wait ends with
    // operation_aborted.
    deadline_.expires_after(timing_.finalAnswer);
    auto self = shared_from_this();
    deadline_.async_wait([self](beast::error_code ec) { self->on_deadline(ec); });
    kick();
}

void CIatWBSess::on_deadline(beast::error_code ec) {
    if (ec == net::error::operation_aborted) return;
    // One timer serves two waits. Before the last answer its expiry is an error; afterwards it
    // means the closing handshake took too long, and the socket is simply closed.
    if (!finished_) {
        VEXLELOG_ERROR("CIatWBSess::on_deadline | no last answer in time");
        fail(kIatErrTimeout, "no last answer in time");
    } else {
        closeSocket();
    }
}

void CIatWBSess::abort() {
    auto self = shared_from_this();
    // Posted because fail touches I/O thread state. If the last answer was already delivered, fail
    // only reports usage and closes.
    net::post(ws_.get_executor(), [self] { self->fail(kIatErrAborted, "aborted"); });
}

void CIatWBSess::do_read() {
    auto self = shared_from_this();
    ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t n) { self->on_read(ec, n); });
}

void CIatWBSess::on_read(beast::error_code ec, std::size_t) {
    if (ec) {
        if (finished_) return;  // our own close or abort
        VEXLELOG_ERROR("CIatWBSess::on_read | err:%s", ec.message().c_str());
        return fail(kIatErrRead, "read: " + ec.message());
    }
    const std::string text = beast::buffers_to_string(buffer_.data());
    // The next read appends to buffer_, so this message must be removed first or the two would be
    // parsed as one.
    buffer_.consume(buffer_.size());
    VEXLELOG_DEBUG("CIatWBSess::on_read |buffer_:%s", text.c_str());
    Json::Value root;
    if (!parseJson(text, &root) || !root.isObject()) {
        VEXLELOG_ERROR("CIatWBSess::on_read | [%s] json parse ", text.c_str());
        // A message that is not a JSON object is skipped and the session goes on.
        return do_read();
    }
    const int code = intMember(root, "code");
    if (code != 0) {
        Json::Value err;
        err["errcode"] = code;
        const std::string answer = iatStyledJson(err);
        VEXLELOG_ERROR("CIatWBSess::getResult | lastERR_ error:%s", answer.c_str());
        // Changed before the callback, so whoever asks status() from there no longer sees Working,
        // and kick sends nothing more.
        sessstatus_ = IatStatus_Stoping;
        doIatWapperCB("error", answer.c_str(), true);
        return do_close();
    }
    const Json::Value& data = root["data"];
    // A missing result is no text at all (never the word "null").
    const std::string answer =
        data.isObject() && data.isMember("result") && !data["result"].isNull() ? iatStyledJson(data["result"]) : "";
    if (data.isObject() && intMember(data, "status") == 2) {
        VEXLELOG_INFO("CIatWBSess::on_read | sess stop!!!");
        sessstatus_ = IatStatus_Stoping;
        doIatWapperCB("result", answer.c_str(), true);
        return do_close();
    }
    // Delivered even when the answer is empty, so receivers must accept empty text.
    doIatWapperCB("result", answer.c_str(), false);
    do_read();
}

void CIatWBSess::do_close() {
    if (closing_ || socketClosed_) return;
    closing_ = true;
    ended_ = true;
    // Replaces the wait started by stop, giving the closing handshake its own full period.
    deadline_.expires_after(timing_.finalAnswer);
    auto self = shared_from_this();
    deadline_.async_wait([self](beast::error_code ec) { self->on_deadline(ec); });
    ws_.async_close(websocket::close_code::normal, [self](beast::error_code ec) { self->on_close(ec); });
}

void CIatWBSess::on_close(beast::error_code ec) {
    deadline_.cancel();
    reportUsage();
    if (ec)
        VEXLELOG_ERROR("CIatWBSess::on_close | err:%s", ec.message().c_str());
    else
        VEXLELOG_DEBUG("CIatWBSess::on_close |succ");
    closeSocket();
}

void CIatWBSess::fail(int code, const std::string& what) {
    ended_ = true;
    // Guarantees a single final answer: handlers that fail after the session is finished add no
    // second error.
    if (!finished_) {
        Json::Value err;
        err["errcode"] = code;
        err["errmsg"] = what;
        sessstatus_ = IatStatus_Stoping;
        doIatWapperCB("error", iatStyledJson(err).c_str(), true);
    }
    reportUsage();
    closeSocket();
}

void CIatWBSess::closeSocket() {
    // Reached from several paths, so only the first call acts. Closing ends the pending
    // operations, and their handlers then let go of the session.
    if (socketClosed_) return;
    socketClosed_ = true;
    ended_ = true;
    deadline_.cancel();
    connectDeadline_.cancel();
    resolver_.cancel();
    beast::get_lowest_layer(ws_).close();
}

void CIatWBSess::reportUsage() {
    int audioLen = 0;
    {
        mutex_guard<thread_mutex> guard(m_buff_vec_mutex);
        audioLen = statAutioLen_;
        // Taken and zeroed under the lock, since appendAudio adds to it from another thread. It
        // counts audio accepted into the queue, whether or not it was sent.
        statAutioLen_ = 0;
    }
    if (audioLen == 0 || reported_) return;
    reported_ = true;
    VEXLELOG_INFO("CIatWBSess::on_close | statAutioLen_:%d, statWordLen_:%d", audioLen, statWordLen_);
    Json::Value kv;
    // 16000 samples of two bytes make 32000 bytes a second. Whole seconds only: 50000 bytes count
    // as 1.
    kv["c_second_count"] = audioLen / 32000;
    kv["c_word_count"] = statWordLen_;
    if (reporter_) reporter_("FT00101", iatStyledJson(kv));
    statWordLen_ = 0;
}

// Counts committed text only, so words that were shown as preedit and later replaced are left out.
void CIatWBSess::countWords(const IatResultActions& actions) {
    for (const std::string& text : actions.commits)
        statWordLen_ += utf8ucs2s(text.c_str(), nullptr, kMaxCountedUnits);
}

void CIatWBSess::doIatWapperCB(const char* type, const char* ans, bool finish) {
    const bool isResult = type && std::strcmp(type, "result") == 0;
    if (isResult)
        VEXLELOG_DEBUG("CIatWBSess::doIatWapperCB | type:%s, ans:%s, finish:%d,", type, ans ? ans : "NULL", static_cast<int>(finish));
    else
        VEXLELOG_WARN("CIatWBSess::doIatWapperCB | type:%s, ans:%s, finish:%d,", type ? type : "NULL",
                  ans ? ans : "NULL", static_cast<int>(finish));
    if (finish) {
        // Set before the callback, so no more audio is accepted by the time the receiver learns of
        // the end. finished_ and words_ have no lock, which ties this method to the I/O thread.
        finished_ = true;
        ended_ = true;
    }
    {
        mutex_guard<thread_mutex> guard(ojbMutex);
        if (cb_) cb_(type, ans, finish, user_data_);
    }
    if (isResult && ans && *ans) countWords(words_.feed(ans));
    // Runs for errors as well, so text still held back is counted before do_close or fail gets to
    // reportUsage.
    if (finish) countWords(words_.finish());
    int audioLen = 0;
    {
        mutex_guard<thread_mutex> guard(m_buff_vec_mutex);
        audioLen = statAutioLen_;
    }
    VEXLELOG_DEBUG("CIatWBSess::doIatWapperCB | statAutioLen_:%d, statWordLen_:%d, resultStr:%s, pgs_:%s", audioLen,
                   statWordLen_, ans ? ans : "NULL", words_.heldBack().c_str());
}
