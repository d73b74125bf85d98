/*
 * Plays the module's end of the link: the server hands each request to a callback, which records
 * it and may send an answer back. Text commits are answered according to the typing flag,
 * recognition and association requests from a script that the test fills beforehand. The mutex
 * guards the record and the script, which the test and the callbacks share. An answer has to be
 * scripted before its request arrives, because a request that finds the script empty stays
 * unanswered.
 */
#include "fake_module.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "typing_stamp.h"

FakeModule::FakeModule() {
    server_.setServerFlag("wenlora");
    // The callback target is set before the server starts, so the first request already finds it.
    // The destructor goes the other way and detaches this object before it stops the server.
    server_.setNotify(this);
    server_.initalize();
}

FakeModule::~FakeModule() {
    server_.setNotify(nullptr);
    server_.destroy();
}

// For the candidate yi and 一 this gives {"results":[{"pinyin":"yi","word":"一"}]} and a line feed.
// An empty list still gives a document, with an empty array.
std::string FakeModule::resultsDocument(const std::vector<Candidate>& candidates) {
    QJsonArray results;
    for (const Candidate& c : candidates)
        results.append(QJsonObject{{"pinyin", QString::fromUtf8(c.pinyin)}, {"word", QString::fromUtf8(c.word)}});
    return QJsonDocument(QJsonObject{{"results", results}}).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

void FakeModule::answerWith(const std::vector<Candidate>& candidates) { answerWithData(resultsDocument(candidates)); }

void FakeModule::answerWithData(const std::string& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(Answer{false, 0, data});
}

void FakeModule::answerWithError(int code, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(Answer{true, code, text});
}

std::vector<ImeParamsBody> FakeModule::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can read it without the lock while further requests come in.
    return requests_;
}

void FakeModule::onNotify(ImeParamsBody& body) {
    Answer answer{false, 0, std::string()};
    bool answering = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(body);
        const std::string* text = body.param("str");
        // rfind with position 0 tests for a prefix: it gives 0 for "fake_left" and npos for
        // ordinary text. A named key thus passes this branch and, being a commit, takes nothing
        // from the script either.
        if (body.command == "commit" && text && text->rfind("fake_", 0) != 0) {
            ImeParamsBody reply = typing_ ? typing::typedAnswer(body, body.clientname)
                                          : typing::notTypedAnswer(body, body.clientname, "focus moved");
            server_.AsyncSendData(reply);
            return;
        }
        if ((body.command == "process" || body.command == "wordAssociation") && !script_.empty()) {
            answer = script_.front();
            script_.pop_front();
            answering = true;
        }
    }
    if (!answering) return;
    // The script's one text field goes into the error text of an error answer and into the data of
    // any other.
    ImeParamsBody reply = answer.error
                              ? ImeParamsBody(body.clientname, body.command, body.params, std::string(), true,
                                              answer.code, answer.text, false)
                              : ImeParamsBody(body.clientname, body.command, body.params, answer.text, false, 0,
                                              std::string(), false);
    server_.AsyncSendData(reply);
}

bool FakeModule::onResponse(ImeParamsBody& body) {
    // Both callbacks take the same path, so a request is recorded and answered alike whichever one
    // the server calls.
    onNotify(body);
    return true;
}
