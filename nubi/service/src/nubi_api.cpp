// NubiApi: every entry point runs its operation, fills the error text and
// never lets an exception out into the host program. The tests' build
// (WENLORA_NUBI_FAULT_INJECTION) first checks the test aid.
#include "nubi/NubiApi.h"

#include <exception>

#include "accounts.h"
#include "backups.h"
#include "catalogue_store.h"
#include "diagnostics.h"
#ifdef WENLORA_NUBI_FAULT_INJECTION
#include "fault_injection.h"
#endif
#include "resource_download.h"
#include "session.h"
#include "usage_log.h"
#include "verification.h"

namespace {

#ifdef WENLORA_NUBI_FAULT_INJECTION
bool injected(const char* call, int& code) { return nubi::injectedResult(call, code); }
#else
// Ordinary builds take this variant, so `run` goes straight to the operation.
bool injected(const char*, int&) { return false; }
#endif

// `call` serves both as the name looked up for injection and as the name in the log, so each entry
// point must pass its own public name exactly. `body` runs before this returns, which is why the
// lambdas may capture the caller's arguments by reference.
template <class Body>
int run(const char* call, std::string* errmsg, Body body) {
    int code = nubi::rc::kInternal;
    try {
        // An injected code replaces the operation entirely, so nothing is stored or changed. The
        // check stands inside the try block because it builds strings, which can throw.
        if (!injected(call, code)) code = body();
    } catch (const std::exception& e) {
        // Logs the call's name and the exception's text, not the arguments, which include phone
        // numbers and passwords.
        nubi::logNote(std::string("NubiApi::") + call + " | " + e.what());
        code = nubi::rc::kInternal;
    } catch (...) {
        nubi::logNote(std::string("NubiApi::") + call + " | unknown failure");
        code = nubi::rc::kInternal;
    }
    // Set from the final code, so the text also fits injected codes and caught exceptions, and it
    // is replaced on success too. Entry points without an error text pass nullptr.
    if (errmsg) *errmsg = nubi::resultText(code);
    return code;
}

}  // namespace

// Phone and password are both strings, so swapping them would still compile here and in
// accountRegister and modifyPassword; keep the order.
int NubiApi::accountLogin(const std::string& phone, const std::string& password, std::string& errmsg) {
    return run("accountLogin", &errmsg, [&] { return nubi::signIn(phone, password); });
}

int NubiApi::accountLogout(std::string& errmsg) {
    return run("accountLogout", &errmsg, [] { return nubi::signOut(); });
}

int NubiApi::deleteAccount(std::string& errmsg) {
    return run("deleteAccount", &errmsg, [] { return nubi::deleteSignedInAccount(); });
}

int NubiApi::sendVerify(int flow, const std::string& phone, std::string& errmsg) {
    return run("sendVerify", &errmsg, [&] { return nubi::sendVerificationCode(flow, phone); });
}

// Takes no phone number: the code is checked against the latest sendVerify, whose number is kept
// in the client state, so sendVerify has to come first.
int NubiApi::verifyCode(const std::string& code, std::string& errmsg) {
    return run("verifyCode", &errmsg, [&] { return nubi::checkVerificationCode(code); });
}

int NubiApi::accountRegister(const std::string& phone, const std::string& password, std::string& errmsg) {
    return run("accountRegister", &errmsg, [&] { return nubi::registerAccount(phone, password); });
}

int NubiApi::modifyPassword(const std::string& phone, const std::string& password, std::string& errmsg) {
    return run("modifyPassword", &errmsg, [&] { return nubi::changePassword(phone, password); });
}

int NubiApi::uploadUserdata(const std::vector<ZuAccountResourceType>& types, std::string& errmsg) {
    return run("uploadUserdata", &errmsg, [&] { return nubi::uploadBackup(types); });
}

int NubiApi::downloadUserdata(const std::vector<ZuAccountResourceType>& types, std::string& errmsg) {
    return run("downloadUserdata", &errmsg, [&] { return nubi::restoreBackup(types); });
}

// Without an error text, the returned code is the one sign of failure. `response` then keeps its
// earlier content, so callers should test the code before reading it.
int NubiApi::getThesaurus(const ZuThesaurusRequest& request, ZuThesaurusResponse& response) {
    return run("getThesaurus", nullptr, [&] { return nubi::listCategory(request, response); });
}

int NubiApi::getAreaThesaurusCtg(ZuAreaThesaurusCtgResponse& response) {
    return run("getAreaThesaurusCtg", nullptr, [&] { return nubi::listAreas(response); });
}

int NubiApi::getAreaThesaurusRes(const ZuAreaThesaurusResRequest& request, ZuThesaurusResponse& response) {
    return run("getAreaThesaurusRes", nullptr, [&] { return nubi::listArea(request, response); });
}

// Unknown ids do not make the call fail; callers find them by comparing the ids they asked for
// with those returned.
int NubiApi::getThesaurusRes(const std::vector<std::string>& ids, ZuThesaurusResponse& response) {
    return run("getThesaurusRes", nullptr, [&] { return nubi::findDictionaries(ids, response); });
}

int NubiApi::downloadResourceByUrl(const std::string& url, std::string& content) {
    return run("downloadResourceByUrl", nullptr, [&] { return nubi::downloadArchive(url, content); });
}

// Returns a status, not the uid itself, which NubiConfig::getUid gives while nobody is signed in.
int NubiApi::getAnonLoginInfo() {
    return run("getAnonLoginInfo", nullptr, [] { return nubi::ensureAnonymousUid(); });
}

int NubiApi::updateActiveInfo() {
    return run("updateActiveInfo", nullptr, [] { return nubi::recordActiveDay(); });
}

int NubiApi::StatLog(const std::string& name, int count) {
    return run("StatLog", nullptr, [&] { return nubi::cacheCount(name, count); });
}

// OpLog, MonitorLog and MonitorLogs share cacheRecord and differ in the tag passed first; the JSON
// text is handed on unparsed.
int NubiApi::OpLog(const std::string& name, const std::string& kvjson) {
    return run("OpLog", nullptr, [&] { return nubi::cacheRecord("op", name, kvjson); });
}

int NubiApi::MonitorLog(const std::string& name, const std::string& kvjson) {
    return run("MonitorLog", nullptr, [&] { return nubi::cacheRecord("monitor", name, kvjson); });
}

// The tag "monitors" differs from MonitorLog's by one letter and goes with an array of records, so
// the two must not be mixed up.
int NubiApi::MonitorLogs(const std::string& name, const std::string& kvjsonarr) {
    return run("MonitorLogs", nullptr, [&] { return nubi::cacheRecord("monitors", name, kvjsonarr); });
}

int NubiApi::uploadAllCacheLog() {
    return run("uploadAllCacheLog", nullptr, [] { return nubi::fileCachedLogs(); });
}
