#include "backups.h"

#include <cstdio>
#include <string>
#include <utility>

#include "client_state.h"
#include "nubi/NubiResult.h"
#include "service_context.h"
#include "service_folder.h"
#include "store_files.h"
#include "wenlora_paths.h"

namespace nubi {

namespace {

struct Transfer {
    std::string name;   // file name, the same on both sides
    std::string bytes;
};

// Checks the types and the signed-in account; fills the account's backup
// folder and the user's config folder.
int prepare(ServiceContext& ctx, const std::vector<ZuAccountResourceType>& types, std::string& backupDir,
            std::string& configDir) {
    for (ZuAccountResourceType type : types) {
        if (!userFileOfType(type)) return rc::kInvalidArgument;
    }
    ClientState state;
    if (int status = loadClientState(ctx, state)) return status;
    if (!state.signedIn()) return rc::kNotSignedIn;
    backupDir = ctx.path(std::string(layout::kBackups) + "/" + state.accountKey);
    configDir = wenlora::paths::configDir();
    if (configDir.empty()) return ctx.storageFailure("the home folder is unknown");
    return rc::kOk;
}

// Reads the named file of every type from `dir`. A type whose file is absent
// is skipped (a user without custom phrases has no usercustom.bin; an account
// may have backed up only some kinds); `noneCode` when every one is absent.
int readPresent(const ServiceContext& ctx, const std::vector<ZuAccountResourceType>& types, const std::string& dir,
                int noneCode, std::vector<Transfer>& out) {
    for (ZuAccountResourceType type : types) {
        Transfer transfer{userFileOfType(type), std::string()};
        std::string error;
        switch (readWholeFile(dir + "/" + transfer.name, transfer.bytes, error)) {
        case ReadStatus::Missing:
            continue;
        case ReadStatus::Failed:
            return ctx.storageFailure(error);
        case ReadStatus::Ok:
            break;
        }
        out.push_back(std::move(transfer));
    }
    return out.empty() ? noneCode : rc::kOk;
}

// Writes every file beside its final name first and renames them only when
// all are written, so a failure leaves the folder as it was.
int writeAll(const ServiceContext& ctx, const std::string& dir, const std::vector<Transfer>& files) {
    std::string error;
    if (!makeFolders(dir, 0700, error)) return ctx.storageFailure(error);
    const std::string stagedSuffix = ".nubi-staged";
    std::vector<std::string> staged;
    for (const Transfer& file : files) {
        std::string path = dir + "/" + file.name + stagedSuffix;
        if (!writeFileAtomically(path, file.bytes, 0600, error)) {
            for (const std::string& done : staged) removeFile(done, error);
            return ctx.storageFailure(error);
        }
        staged.push_back(path);
    }
    int result = rc::kOk;
    for (const std::string& path : staged) {
        std::string target = path.substr(0, path.size() - stagedSuffix.size());
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            result = ctx.storageFailure(describeErrno("cannot rename into", target));
            removeFile(path, error);
        }
    }
    return result;
}

enum class Direction { ToBackup, ToUserFolder };

int copyFiles(const std::vector<ZuAccountResourceType>& types, Direction direction) {
    ServiceContext ctx;
    std::string backupDir, configDir;
    if (int status = prepare(ctx, types, backupDir, configDir)) return status;
    const bool toBackup = direction == Direction::ToBackup;
    std::vector<Transfer> files;
    if (int status = readPresent(ctx, types, toBackup ? configDir : backupDir,
                                 toBackup ? rc::kNoLocalData : rc::kNoBackup, files)) {
        return status;
    }
    return writeAll(ctx, toBackup ? backupDir : configDir, files);
}

}  // namespace

const char* userFileOfType(int type) {
    switch (type) {
    case ZU_ACCOUNT_RES_USERDICT:
        return "userdict.bin";
    case ZU_ACCOUNT_RES_USERCUSTOM:
        return "usercustom.bin";
    case ZU_ACCOUNT_RES_IMECONFIG:
        return "inputmethod.ini";
    default:
        return nullptr;
    }
}

int uploadBackup(const std::vector<ZuAccountResourceType>& types) { return copyFiles(types, Direction::ToBackup); }

int restoreBackup(const std::vector<ZuAccountResourceType>& types) {
    return copyFiles(types, Direction::ToUserFolder);
}

}  // namespace nubi
