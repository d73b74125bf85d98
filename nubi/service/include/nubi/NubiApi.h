// The online service: accounts, backup and restore of user data, the
// category-dictionary catalogue and downloads, usage statistics and logs.
//
// This build keeps the service in a local folder ($WENLORA_SERVICE_DIR, else
// ~/.local/share/wenlora/service/), so every feature works offline. All calls
// are static, take and give UTF-8, block until done and return an int result
// code: 0 on success, otherwise one of nubi/NubiResult.h. Calls that take an
// `errmsg` set it to the user-facing text of the result ("" on success).
//
// Every call is safe from any thread and from several processes at once (the
// input-method module and the settings program share the folder). None of
// them throws.
#pragma once

#include <string>
#include <vector>

#include "nubi/NubiConfig.h"
#include "nubi/NubiExport.h"
#include "nubi/NubiResult.h"
#include "nubi/ZuTypes.h"

class NUBI_EXPORT NubiApi {
public:
    // --- Account -----------------------------------------------------------
    // Signs in with an 11-digit mainland mobile number and its password.
    // 100001 wrong password; 100006 not a mobile number; 100016 locked after
    // too many failed logins; 100005 no account for the number.
    static int accountLogin(const std::string& phone, const std::string& password, std::string& errmsg);
    // Signs out; 100020 when nobody is signed in.
    static int accountLogout(std::string& errmsg);
    // Deletes the signed-in account with its backups and signs out.
    static int deleteAccount(std::string& errmsg);

    // Sends a 6-digit code for `flow` (ZuAccountFlowNotype: 0 registration,
    // 1 password recovery) to the number. The code lands in the service's
    // outbox (see README). 100002 number registered (flow 0); 6 number not
    // registered (flow 1); 100014 a code was sent less than 60 s ago.
    static int sendVerify(int flow, const std::string& phone, std::string& errmsg);
    // Checks a typed code against the code of the latest sendVerify. A code is
    // accepted once, within 10 minutes, with at most 5 tries.
    static int verifyCode(const std::string& code, std::string& errmsg);
    // Both need a successful verifyCode for the same number and flow (0 for
    // register, 1 for modifyPassword) within the code's 10 minutes.
    static int accountRegister(const std::string& phone, const std::string& password, std::string& errmsg);
    static int modifyPassword(const std::string& phone, const std::string& password, std::string& errmsg);

    // --- User data of the signed-in account ---------------------------------
    // Copies the local userdict.bin (2), usercustom.bin (4) or inputmethod.ini
    // (18) of ~/.config/wenlora/ into the account's backup. A type without a
    // local file is skipped and its earlier backup kept; 100022 when no type
    // has one.
    static int uploadUserdata(const std::vector<ZuAccountResourceType>& types, std::string& errmsg);
    // Writes the account's backups of the types back to ~/.config/wenlora/,
    // together (a failure writes none of them). A type never backed up is
    // skipped and its local file left alone; 100021 when no type has a backup.
    static int downloadUserdata(const std::vector<ZuAccountResourceType>& types, std::string& errmsg);

    // --- Dictionary catalogue ------------------------------------------------
    static int getThesaurus(const ZuThesaurusRequest& request, ZuThesaurusResponse& response);
    static int getAreaThesaurusCtg(ZuAreaThesaurusCtgResponse& response);
    static int getAreaThesaurusRes(const ZuAreaThesaurusResRequest& request, ZuThesaurusResponse& response);
    // One record per known id (unknown ids give none, duplicates one).
    static int getThesaurusRes(const std::vector<std::string>& ids, ZuThesaurusResponse& response);
    // Replaces `content` with the ZIP archive (one entry) named by `url`:
    // "local:<id>" or an archive name of the catalogue. Anything else, such as
    // other schemes, paths, ".." or symbolic links, is refused (100030).
    static int downloadResourceByUrl(const std::string& url, std::string& content);

    // --- Identity, statistics and logs ----------------------------------------
    // Gives this installation a random anonymous uid when it has none.
    static int getAnonLoginInfo();
    // Records today as an active day.
    static int updateActiveInfo();
    // Counts an event. Returns at once: one short line appended to a cache.
    static int StatLog(const std::string& name, int count);
    // Operation and monitoring records; the JSON text is kept as given.
    static int OpLog(const std::string& name, const std::string& kvjson);
    static int MonitorLog(const std::string& name, const std::string& kvjson);
    static int MonitorLogs(const std::string& name, const std::string& kvjsonarr);
    // Folds the cached counts into the daily totals and files the cached
    // records.
    static int uploadAllCacheLog();
};
