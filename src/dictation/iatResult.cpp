/*
 * Reads recognition results and sorts their text into settled and still changeable.
 * paserIatResultPgs extracts the words, the kind of result and the last flag;
 * IatResultAssembler::feed uses the kind to commit text, hold it back in pgs_ or replace what is
 * held. pgs_ is the only state between calls, so results must be fed in the order they arrive,
 * with finish() after the last.
 */
#include "iatResult.h"

#include <json/json.h>

#include <memory>

#include "vexlelog.h"

int paserIatResultPgs(const char* text, std::string& ans, IatResultType& type, bool& last) {
    if (!text) return -1;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    const std::string source(text);
    if (!reader->parse(source.data(), source.data() + source.size(), &root, &errors) || !root.isObject())
        return -1;

    // Only a JSON true counts: a missing "ls" or the string "true" gives false. The outputs are
    // written from here on, after parsing has succeeded.
    last = root.isMember("ls") && root["ls"].isBool() && root["ls"].asBool();
    if (!root.isMember("pgs"))
        type = eIatResultType_NoPgs;
    else if (root["pgs"].isString() && root["pgs"].asString() == "rpl")
        type = eIatResultType_PgsRpl;
    else
        type = eIatResultType_PgsApd;

    const Json::Value& ws = root["ws"];
    if (ws.isArray()) {
        for (const Json::Value& word : ws) {
            if (!word.isObject()) continue;
            const Json::Value& cw = word["cw"];
            // Only the first entry of "cw" is used. A word of another shape is skipped without
            // failing the whole result.
            if (cw.isArray() && !cw.empty() && cw[0].isObject() && cw[0]["w"].isString())
                ans += cw[0]["w"].asString();
        }
    }
    // The recognised text is what the user said: debug level only.
    VEXLELOG_DEBUG("paserIatResultPgs | ans:%s, resultType:%d, isLast:%d", ans.c_str(), static_cast<int>(type), static_cast<int>(last));
    return 0;
}

void IatResultAssembler::addCommit(IatResultActions& actions, const std::string& text) {
    if (!text.empty()) actions.commits.push_back(text);
}

IatResultActions IatResultAssembler::feed(const std::string& text) {
    IatResultActions actions;
    if (text.find('{') == std::string::npos && text.find('}') == std::string::npos) {
        addCommit(actions, text);
        return actions;
    }
    std::string ans;
    IatResultType type = eIatResultType_NoPgs;
    bool last = false;
    if (paserIatResultPgs(text.c_str(), ans, type, last) != 0) return actions;

    switch (type) {
    case eIatResultType_NoPgs:
        addCommit(actions, ans);
        break;
    case eIatResultType_PgsApd:
        // With "ab" held back, a further "cd" commits "ab" and holds "cd". If "e" then arrives as
        // the last one, "cde" is committed in one piece and nothing stays held.
        if (last) {
            pgs_ += ans;
            addCommit(actions, pgs_);
            pgs_.clear();
        } else {
            addCommit(actions, pgs_);
            pgs_ = ans;
        }
        // The preedit always mirrors the held-back text, so text that was
        // just committed is not shown a second time.
        actions.showPreedit = true;
        actions.preedit = pgs_;
        break;
    case eIatResultType_PgsRpl:
        // Nothing is committed here, even when `last` is set; the replaced text stays held until a
        // following result or finish() settles it.
        pgs_ = ans;
        actions.showPreedit = true;
        actions.preedit = pgs_;
        break;
    }
    return actions;
}

IatResultActions IatResultAssembler::finish() {
    IatResultActions actions;
    addCommit(actions, pgs_);
    // Emptying pgs_ makes a second finish() commit nothing.
    pgs_.clear();
    actions.showPreedit = true;  // clear whatever preedit is still shown
    return actions;
}
