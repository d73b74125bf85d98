// The handwriting pad's requests ("wenloraSpecificHwr") and the recogniser
// behind them.
//
// "process" recognises the points document, one-shot or incrementally (with
// "online": a request with a writing area restarts the recognition, one
// without adds to it); "wordAssociation" asks the phonetic engine for the
// words that follow a committed text; "commit" and "fakekey" type text or
// press keys. Every request is dropped, unanswered, while the recogniser is
// not loaded: the pad cannot commit without handwriting.
//
// Answers go back to the request's client with its command and params:
// success has response false, errcode 0 and the results document; failure
// response true, the code, a text and no data.
//
// Locks: recognition and the recogniser's state under hwrProcessMutex_;
// association under hwrAssociationMutex_; engine and session calls under
// gnorvishMutex_, always taken after those two. Answers are built and sent
// with hwrProcessMutex_ released.
#include "LinkLog.h"
#include "grpcWapper.h"
#include "hwr_points.h"
#include "hwr_results.h"
#include "text_toolkit.h"
#include "zor_engine.h"
#include "zor_session.h"

namespace {

// Data longer than this has its size logged.
const size_t kLoggedDataSize = 1000;
// The answer to an association request without text, fixed as the pad has
// always received it (no line feed).
const char kNoAssociation[] = "{\"results\": []}";

// The whole text as a decimal integer of 32 bits (an optional sign, then
// digits only).
bool parseInt(const std::string* text, int& out) { return text && textkit::parseInt(*text, &out); }

bool readIntParam(const ImeParamsBody& body, const char* key, int& out, std::string& fault) {
    if (parseInt(body.param(key), out)) return true;
    fault = std::string("missing or non-numeric param \"") + key + "\"";
    return false;
}

}  // namespace

// ---- The recogniser ----

int GrpcWapper::InitHwrEngine() {
    mutex_guard<thread_mutex> guard(hwrProcessMutex_);
    if (hwrReady_) return 0;
    int rc = hwrEngine_.Init(HwrEngine::DefaultModelPath());
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::InitHwrEngine | Init ret: %d", rc);
    } else if ((rc = hwrEngine_.LoadResource(HwrEngine::DefaultResources())) != 0) {
        LINK_LOG_ERROR("GrpcWapper::InitHwrEngine | LoadResource ret: %d", rc);
    } else if ((rc = hwrEngine_.SetParam()) != 0) {
        LINK_LOG_ERROR("GrpcWapper::InitHwrEngine | SetParam ret: %d", rc);
    }
    if (rc != 0) {
        // The next request loads again from the start: the library must not
        // keep pointing at the blocks that attempt will replace.
        hwrEngine_.UnloadResource();
        hwrEngine_.Release();
        return rc;
    }
    hwrReady_ = true;
    isStart_ = false;
    return 0;
}

int GrpcWapper::releaseHwrEngine() {
    mutex_guard<thread_mutex> guard(hwrProcessMutex_);
    if (!hwrReady_) return 0;
    int rc = hwrEngine_.UnloadResource();
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::releaseHwrEngine | UnloadResource ret: %d", rc);
        return rc;
    }
    rc = hwrEngine_.Release();
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::releaseHwrEngine | Release ret: %d", rc);
        return rc;
    }
    hwrReady_ = false;
    isStart_ = false;
    return 0;
}

int GrpcWapper::resetHwr() {
    mutex_guard<thread_mutex> guard(hwrProcessMutex_);
    if (!isStart_) return 0;
    const int rc = hwrEngine_.Stop();
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::resetHwr | ret: %d", rc);
        return rc;
    }
    isStart_ = false;
    return 0;
}

int GrpcWapper::restartRecognition(int manner, const char* caller) {
    resetHwr();  // a failure is logged there; the new recognition replaces the old one anyway
    int rc = hwrEngine_.SetRecogManner(manner);
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::%s | SetRecogManner ret: %d", caller, rc);
        return rc;
    }
    rc = hwrEngine_.Start();
    if (rc != 0) LINK_LOG_ERROR("GrpcWapper::%s | Start ret: %d", caller, rc);
    return rc;
}

int GrpcWapper::offlineHwrMode(int manner, const Inkra_RECT* rect, const std::vector<Inkra_POINT_T>& points,
                               std::vector<std::string>& candidates) {
    mutex_guard<thread_mutex> guard(hwrProcessMutex_);
    int rc = restartRecognition(manner, "offlineHwrMode");
    if (rc != 0) return rc;
    rc = hwrEngine_.Recognize(points, rect, candidates);
    if (rc != 0) {
        hwrEngine_.Stop();
        LINK_LOG_ERROR("GrpcWapper::offlineHwrMode | Recognize ret: %d", rc);
        return rc;
    }
    rc = hwrEngine_.Stop();
    if (rc != 0) LINK_LOG_ERROR("GrpcWapper::offlineHwrMode | Stop ret: %d", rc);
    return rc;
}

int GrpcWapper::onlineHwrMode(int manner, const Inkra_RECT* rect, const std::vector<Inkra_POINT_T>& points,
                              std::vector<std::string>& candidates) {
    mutex_guard<thread_mutex> guard(hwrProcessMutex_);
    int rc = 0;
    if (rect) {
        if ((rc = restartRecognition(manner, "onlineHwrMode")) != 0) return rc;
        isStart_ = true;
    }
    rc = hwrEngine_.Recognize(points, rect, candidates);
    if (rc != 0) {
        hwrEngine_.Stop();  // isStart_ stays: the next reset stops once more, harmlessly
        LINK_LOG_ERROR("GrpcWapper::onlineHwrMode | Recognize ret: %d", rc);
    }
    return rc;
}

// ---- Requests ----

void GrpcWapper::answerHwr(const ImeParamsBody& request, int code, const std::string& text) {
    const bool failed = code != 0;
    ImeParamsBody answer(request.clientname, request.command, request.params, failed ? std::string() : text, failed,
                         code, failed ? text : std::string(), false);
    server_->AsyncSendData(answer);
}

std::string GrpcWapper::hwrResultsDocument(const std::vector<std::string>& words) {
    std::vector<hwr::Candidate> candidates;
    candidates.reserve(words.size());
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    for (const std::string& word : words) {
        hwr::Candidate c;
        c.word = word;
        if (pZorEngine_ && pZorEngine_->WordToPinyin(word, c.pinyin) != 0) c.pinyin.clear();
        candidates.push_back(std::move(c));
    }
    return hwr::ResultsDocument(candidates);
}

bool GrpcWapper::onNotifyHwr(ImeParamsBody& body) {
    if (body.data.size() > kLoggedDataSize) {
        LINK_LOG_INFO("GrpcWapper::onNotifyHwr | cmd:%s, data size:%zu", body.command.c_str(), body.data.size());
    } else {
        LINK_LOG_INFO("GrpcWapper::onNotifyHwr | cmd:%s", body.command.c_str());
    }
    bool ready = false;
    {
        mutex_guard<thread_mutex> guard(hwrProcessMutex_);
        ready = hwrReady_;
    }
    if (!ready) {
        LINK_LOG_ERROR("GrpcWapper::onNotifyHwr | hwr engine is not ready.");
        return false;
    }
    return true;
}

void GrpcWapper::onHwrProcess(ImeParamsBody& body) {
    std::vector<Inkra_POINT_T> points;
    std::string fault;
    if (!hwr::ParsePoints(body.data, points, fault)) {
        LINK_LOG_ERROR("GrpcWapper::onNotifyHwr | process refused: %s", fault.c_str());
        answerHwr(body, -1, fault);
        return;
    }
    Inkra_RECT rect{0, 0, 0, 0};
    const bool hasRect = body.param("left") != nullptr;
    const bool online = body.param("online") != nullptr;
    int manner = 0;
    const bool valid = (!hasRect || (readIntParam(body, "left", rect.left, fault) &&
                                     readIntParam(body, "right", rect.right, fault) &&
                                     readIntParam(body, "top", rect.top, fault) &&
                                     readIntParam(body, "bottom", rect.bottom, fault))) &&
                       ((online && !hasRect) || readIntParam(body, "recogManner", manner, fault));
    if (!valid) {
        LINK_LOG_ERROR("GrpcWapper::onNotifyHwr | process refused: %s", fault.c_str());
        answerHwr(body, -1, fault);
        return;
    }
    std::vector<std::string> words;
    int rc = 0;
    if (online) {
        rc = onlineHwrMode(manner, hasRect ? &rect : nullptr, points, words);
    } else {
        LINK_LOG_INFO("GrpcWapper::onNotifyHwr | offline recognition, manner:%d", manner);
        rc = offlineHwrMode(manner, hasRect ? &rect : nullptr, points, words);
    }
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::onNotifyHwr | hwr process, ret: %d", rc);
        answerHwr(body, rc, "Failed to process");
        return;
    }
    const std::string document = hwrResultsDocument(words);
    LINK_LOG_INFO("GrpcWapper::onNotifyHwr | %zu candidates", words.size());
    LINK_LOG_DEBUG("GrpcWapper::onNotifyHwr | results:%s", document.c_str());
    answerHwr(body, 0, document);
}

void GrpcWapper::onHwrWordAssociation(ImeParamsBody& body) {
    if (body.data.empty()) {
        LINK_LOG_WARN("GrpcWapper::onNotifyHwr | empty data");
        answerHwr(body, 0, kNoAssociation);
        return;
    }
    mutex_guard<thread_mutex> serial(hwrAssociationMutex_);
    std::string document;
    int rc = -1;
    {
        mutex_guard<thread_mutex> guard(gnorvishMutex_);
        if (pZorEngine_ && sess_) {
            std::string simplified;
            rc = pZorEngine_->TradToSimple(body.data, simplified);
            LINK_LOG_DEBUG("GrpcWapper::onNotifyHwr | TradToSimple ret: %d", rc);
            std::vector<std::string> words;
            int count = 0;
            // Without the conversion there is no text to associate on.
            if (rc == 0) rc = sess_->WordAssociation(pZorEngine_, simplified, words, count);
            if (rc == 0) {
                LINK_LOG_INFO("GrpcWapper::onNotifyHwr | association: %zu candidates of %d", words.size(), count);
                document = hwrResultsDocument(words);
            }
        }
    }
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::onNotifyHwr | WordAssociation ret: %d", rc);
        answerHwr(body, rc, "Failed to WordAssociation");
        return;
    }
    answerHwr(body, 0, document);
}
