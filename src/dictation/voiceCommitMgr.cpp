/*
 * Passes dictation results and status texts to the host under one lock. Service answers go through
 * pgs_, which turns them into actions, and applyLocked carries those out. Host calls are made with
 * the lock held, so once setHost or setGlobalIme returns, no call that uses the earlier pointer is
 * still running.
 */
#include "voiceCommitMgr.h"

#include "translated_text.h"
#include "vexlelog.h"

void VoiceCommitMgr::setHost(DictationHost* host) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    host_ = host;
}

void VoiceCommitMgr::setGlobalIme(_FcitxRime* record) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    gnorvish_ = record;
}

void VoiceCommitMgr::commitStr(std::string text) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    if (host_ && !text.empty()) host_->commit(text);
}

// The caller holds gnorvishMutex_. Commits need just a host, while the preedit also needs a
// record. Without a host the actions are dropped, although pgs_ has already moved on, so they are
// not delivered later.
void VoiceCommitMgr::applyLocked(const IatResultActions& actions) {
    if (!host_) return;
    for (const std::string& text : actions.commits) host_->commit(text);
    if (actions.showPreedit && gnorvish_) {
        VEXLELOG_DEBUG("FcitxRimeCommitPgs | norvish->session_id:%p pgs:%s", static_cast<void*>(gnorvish_), actions.preedit.c_str());
        host_->showPreedit(gnorvish_, actions.preedit);
    }
}

void VoiceCommitMgr::paserResult(std::string text) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    // Feeding and applying under the same lock keeps the output of two answers in the order in
    // which they were fed.
    applyLocked(pgs_.feed(text));
}

void VoiceCommitMgr::endDictation() {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    // Takes the same path as an answer, so the last commits come before the preedit update.
    applyLocked(pgs_.finish());
}

void VoiceCommitMgr::setVoiceStatus(_FcitxRime* record, const std::string& shortText, const std::string& longText) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    if (host_ && record) host_->setVoiceStatus(record, shortText, longText);
}

void VoiceCommitMgr::showPreedit(_FcitxRime* record, const std::string& text) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    if (host_ && record) host_->showPreedit(record, text);
}

void VoiceCommitMgr::resetUiStatus() {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    if (host_ && gnorvish_) host_->setVoiceStatus(gnorvish_, "voiceidle", tr("开始Pellora语音输入"));
}
