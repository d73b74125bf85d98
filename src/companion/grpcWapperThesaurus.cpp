// The settings program's category-dictionary requests
// ("wenloraSpecificThesaurus"): "addRes" loads a dictionary file of the
// user's celldcits folder into the running engine, downloading it first when
// the request names an "id"; "delRes" unloads it. Every answer has response
// true, no params and empty data.
//
// Locks: the download runs with no lock held; writing the file and the
// engine calls run under thesaurusMutex_, each engine call also under
// gnorvishMutex_ (module stop clears the engine pointer under it).
#include "LinkLog.h"
#include "celldict_fetch.h"
#include "celldict_file.h"
#include "celldict_path.h"
#include "grpcWapper.h"
#include "nubiDictionarySource.h"
#include "sdk/zorath_api.h"
#include "zor_engine.h"

namespace {

// Whether `path` may be written, loaded or unloaded; logs a refusal.
bool isAllowedPath(const std::string& path, const std::string& command) {
    if (celldict::IsDictionaryPath(path, celldict::Folder())) return true;
    LINK_LOG_ERROR("GrpcWapper::onNotifyThesaurus | %s refused, not a file of the dictionary folder: %s",
                   command.c_str(), path.c_str());
    return false;
}

}  // namespace

void GrpcWapper::setDictionarySource(DictionarySource* source) { dictionarySource_ = source; }

void GrpcWapper::answerThesaurus(const ImeParamsBody& request, const celldict::Outcome& outcome) {
    ImeParamsBody answer(request.clientname, request.command, ImeGrpcParam(), std::string(), true, outcome.code,
                         outcome.text, false);
    server_->AsyncSendData(answer);
}

bool GrpcWapper::onNotifyThesaurus(ImeParamsBody& body) {
    LINK_LOG_INFO("GrpcWapper::onNotifyThesaurus | cmd:%s", body.command.c_str());
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    if (!pZorEngine_) {
        LINK_LOG_ERROR("GrpcWapper::onNotifyThesaurus | pZorEngine_ is nullptr.");
        return false;
    }
    return true;
}

void GrpcWapper::onAddRes(ImeParamsBody& body) { answerThesaurus(body, addCellDict(body)); }

void GrpcWapper::onDelRes(ImeParamsBody& body) { answerThesaurus(body, removeCellDict(body)); }

celldict::Outcome GrpcWapper::addCellDict(const ImeParamsBody& body) {
    const std::string& path = body.data;
    const celldict::Outcome loadFailure = celldict::Outcome::Failure(-1, "Failed to load resource");
    if (!isAllowedPath(path, body.command)) return loadFailure;
    const std::string* id = body.param("id");
    std::string content;
    if (id) {
        DictionarySource* source = dictionarySource_.load();
        NubiDictionarySource fromService;
        celldict::Outcome fetched = celldict::Fetch(source ? *source : fromService, *id, content);
        if (!fetched.ok()) return fetched;
    }

    mutex_guard<thread_mutex> serial(thesaurusMutex_);
    // A download replaces the installed file only once the engine took it:
    // a dictionary it refuses leaves the old one on disk and in use.
    sp::StagedFile staged;
    if (id) {
        std::string why;
        const int rc = celldict::StageDictionaryFile(path, content, staged, &why);
        if (rc != 0) {
            LINK_LOG_ERROR("GrpcWapper::onNotifyThesaurus | addRes, %s", why.c_str());
            return celldict::Outcome::Failure(rc, "Failed to write resource");
        }
        const int rcStaged = loadCellDict(staged.temporary());
        unloadCellDict(staged.temporary());
        if (rcStaged != 0) {
            LINK_LOG_ERROR("GrpcWapper::onNotifyThesaurus | the download of %s was refused (ret: %d); the installed "
                           "file is kept", path.c_str(), rcStaged);
            return celldict::Outcome::Failure(rcStaged, "Failed to load resource");
        }
        if (staged.commit(&why) != 0) {
            LINK_LOG_ERROR("GrpcWapper::onNotifyThesaurus | addRes, %s", why.c_str());
            return celldict::Outcome::Failure(-3, "Failed to write resource");
        }
    } else if (celldict::PathExists(path) && !celldict::IsRegularFile(path)) {
        // A link or a special file would make the engine read whatever it
        // points at, outside the folder.
        LINK_LOG_ERROR("GrpcWapper::onNotifyThesaurus | addRes refused, not a regular file: %s", path.c_str());
        return loadFailure;
    }
    const int rc = loadCellDict(path);
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::onNotifyThesaurus | LoadResource %s, ret: %d", path.c_str(), rc);
        return celldict::Outcome::Failure(rc, "Failed to load resource");
    }
    return celldict::Outcome();
}

int GrpcWapper::loadCellDict(const std::string& path) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    if (!pZorEngine_) return -1;
    ZorResource res;
    res.name = path;
    res.path = path;
    res.id = RESID_CLASS_DICT;
    return pZorEngine_->LoadResource(&res, 1);
}

int GrpcWapper::unloadCellDict(const std::string& path) {
    mutex_guard<thread_mutex> guard(gnorvishMutex_);
    return pZorEngine_ ? pZorEngine_->UnloadThesaurusResource(path) : -1;
}

celldict::Outcome GrpcWapper::removeCellDict(const ImeParamsBody& body) {
    const std::string& path = body.data;
    const celldict::Outcome unloadFailure = celldict::Outcome::Failure(-1, "Failed to unload resource");
    if (!isAllowedPath(path, body.command)) return unloadFailure;
    mutex_guard<thread_mutex> serial(thesaurusMutex_);
    const int rc = unloadCellDict(path);
    if (rc != 0) {
        LINK_LOG_ERROR("GrpcWapper::onNotifyThesaurus | UnloadThesaurusResource %s, ret: %d", path.c_str(), rc);
        return celldict::Outcome::Failure(rc, "Failed to unload resource");
    }
    return celldict::Outcome();
}
