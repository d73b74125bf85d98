// A module-side server of the companion link for the pad's tests. It records
// every request and answers "process" and "wordAssociation" the way the
// module does: the request's command and params, response false, errcode 0
// and the compact results document followed by a line feed; or, when the
// script says so, an error answer (response true) or raw data. A "commit"
// of text is answered as the module does once it typed it, or, while
// typing is off, "not typed"; a named editing key ("fake_left") is pressed
// without an answer.
#pragma once

#include <QString>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ImeGrpcServerMgrI.h"
#include "ImeGrpcSvrRstMgr.h"

struct Candidate {
    const char* pinyin;
    const char* word;
};

class FakeModule : public GrpcServer::GrpcServerNotify {
public:
    FakeModule();
    ~FakeModule();

    // The answers to the next requests that ask for one, in order; once they
    // are used up requests are recorded without an answer.
    void answerWith(const std::vector<Candidate>& candidates);
    void answerWithData(const std::string& data);
    void answerWithError(int code, const std::string& text);

    // Off: commits are answered "not typed", as when the field lost the focus.
    void setTyping(bool on) { typing_ = on; }

    std::vector<ImeParamsBody> requests();
    // Sends `body` to the pad as the module would (0 when queued).
    int send(ImeParamsBody body) { return server_.AsyncSendData(body); }

    // The document the module writes for these candidates.
    static std::string resultsDocument(const std::vector<Candidate>& candidates);

    void onNotify(ImeParamsBody& body) override;
    bool onResponse(ImeParamsBody& body) override;

private:
    struct Answer {
        bool error;
        int code;
        std::string text;  // data, or the error text
    };

    ImeGrpcSvrRstMgr server_;
    std::mutex mutex_;
    std::vector<ImeParamsBody> requests_;
    std::deque<Answer> script_;
    std::atomic<bool> typing_{true};
};
