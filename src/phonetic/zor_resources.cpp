// Engine resources: loading them from files, the list of what is loaded,
// reloading the learned words and the custom phrases when another program
// changed their files, learning committed words and saving them.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "atomic_file.h"
#include "custom_phrases.h"
#include "failure_notice.h"
#include "vexlelog.h"
#include "zor_engine.h"
#include "zor_engine_internal.h"
#include "zor_text.h"

typedef mutex_guard<thread_mutex> Guard;


namespace {

// The custom-phrase resource is always built from this seed; the user's
// phrases are added to it one by one.
std::string customSeedBlock() { return zor_text::Utf16LeFile("qvtz=1,PelloraTolvane"); }

// The type has to match the bytes loadBlock hands over: the custom seed is UTF-16LE text, while a
// resource of an id not named here goes in as binary.
ResLoadType loadTypeOf(int id) {
    if (id == RESID_CUSTOM) return RES_LOAD_TXT_UNICODE;
    if (id == RESID_EMOJI) return RES_LOAD_TXT;
    return RES_LOAD_BIN;
}

// For log lines only; the checks compare whole stamps. Two changes within one second, say at 1.2 s
// and 1.9 s, both print as 1.
long seconds(const FileStamp& stamp) { return static_cast<long>(stamp.mtimeNs / 1000000000LL); }

// Moves a user file the engine refused out of the way, so the next save
// cannot overwrite it and the user (or support) still has it. The name
// carries the time, so an earlier damaged file is never replaced.
void setAside(const std::string& path) {
    // The format gives 8 + 1 + 6 = 15 characters for a four-digit year, which fit with their
    // terminator.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    struct tm parts;
    ::localtime_r(&now, &parts);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string aside = path + ".damaged-" + stamp;
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        VEXLELOG_WARN("Load resource path: %s was refused by the engine; kept as %s, starting an empty one",
                      path.c_str(), aside.c_str());
        failure_notice::setAside(failure_notice::kLearnedWords, path, aside);
    } else {
        VEXLELOG_ERROR("Load resource path: %s was refused by the engine and cannot be set aside (%s)",
                       path.c_str(), std::strerror(errno));
    }
}

// A modify request: the head and its record in one block.
template <class Record>
struct ModifyBlock {
    ResModifyParam head;
    Record record;
};
// The engine receives only the head's address and reads the record behind it. Padding between the
// two would shift the fields, so the build stops instead; a new record type for modifyResource
// needs its own check here.
static_assert(offsetof(ModifyBlock<ModifyCustomParam>, record) == sizeof(ResModifyParam),
              "the record must follow the head directly");
static_assert(offsetof(ModifyBlock<ModifyUserDictParam>, record) == sizeof(ResModifyParam),
              "the record must follow the head directly");

}  // namespace

int Engine::readFile(const std::string& path, std::string& bytes) { return sp::read_file(path, &bytes); }

int Engine::LoadResource(const std::vector<ZorResource>& list) {
    return LoadResource(list.data(), static_cast<int>(list.size()));
}

// The lock is held for the whole list, so other threads see the resources before or after the
// load, not halfway. An empty list succeeds as long as there is an engine.
int Engine::LoadResource(const ZorResource* list, int n) {
    Guard guard(lock_);
    if (!pInterface_ || !fn_->ResLoad) return -1;
    for (int i = 0; i < n; ++i) {
        int rc = loadOne(list[i]);
        if (rc != 0) return rc;
    }
    return 0;
}

// Loads one resource and, for the two user files, remembers its entry and stamp for the later
// checks. The custom-phrase file is not mapped: the engine gets the seed block, and
// LoadCustomPhrase then adds the file's phrases. Both entry and stamp are set only after success,
// so a failed load leaves the earlier ones in place. Call with the lock held and the engine
// created.
int Engine::loadOne(const ZorResource& res) {
    VEXLELOG_INFO("Load resource path: %s", res.path.c_str());
    // Stamp before reading: a change made while we read is seen next time.
    FileStamp stamp = FileStamp::of(res.path);
    std::string block;
    MappedFile file;
    if (res.id != RESID_CUSTOM && file.open(res.path) == -1) {  // a file that does not open counts as empty
        VEXLELOG_ERROR("Load resource path: %s, ret: %d", res.path.c_str(), -1);
        return -1;
    }
    if (file.size() <= 4) {
        file.close();
        if (res.id == RESID_USER_DICT) {
            // the engine starts an empty dictionary
        } else if (res.id == RESID_CUSTOM) {
            block = customSeedBlock();
        } else {
            VEXLELOG_ERROR("Load resource path: %s, ret: %d", res.path.c_str(), -2);
            return -2;
        }
    }
    // Worked out now because the next line moves `file` away. Only a dictionary that had content
    // can be refused and set aside; an empty one has nothing worth keeping.
    const bool refusableUserWords = res.id == RESID_USER_DICT && file.size() != 0;
    int rc = loadBlock(res, std::move(block), std::move(file));
    if (rc != 0 && refusableUserWords) {
        // Learning goes on in an empty dictionary; the refused file is kept.
        setAside(res.path);
        // The rename changed what is at this path. With the stamp from before it, the next check
        // would take that for another program's change and reload.
        stamp = FileStamp::of(res.path);
        rc = loadBlock(res, std::string(), MappedFile());
    }
    if (rc != 0) return rc;
    if (res.id == RESID_USER_DICT) {
        // Set once, at the first successful load. Until then the check functions return -1, and
        // writeUserdict has no path to write to.
        if (!userdictEntry_) userdictEntry_.reset(new ZorResource(res));
        userdictStamp_ = stamp;
    } else if (res.id == RESID_CUSTOM) {
        if (!usercustomEntry_) usercustomEntry_.reset(new ZorResource(res));
        usercustomStamp_ = stamp;
        // Comes after loadBlock, since the phrases are added to the resource just loaded. Its
        // failure is only logged: with a missing file the load still succeeds and holds the seed
        // alone, so deleting the file removes the user's phrases at the next check.
        int phrasesRc = LoadCustomPhrase(res.path);
        if (phrasesRc != 0) VEXLELOG_ERROR("LoadCustomPhrase: %s, ret: %d", res.path.c_str(), phrasesRc);
    }
    return 0;
}

// Hands the bytes to the engine and takes ownership of them in `loaded_`. The entry is allocated
// on its own because `param` points into its strings: when the vector grows only the unique_ptr
// moves, and the pointers stay valid.
int Engine::loadBlock(const ZorResource& res, std::string block, MappedFile file) {
    std::unique_ptr<LoadedRes> entry(new LoadedRes());
    entry->res = res;
    entry->name = res.name;
    entry->block = std::move(block);
    entry->file = std::move(file);
    // Taken from the entry after the moves, not from the arguments: a short string keeps its
    // characters inside the object, so an earlier pointer would not follow the move.
    const std::string_view bytes = entry->file.size() ? entry->file.bytes() : std::string_view(entry->block);
    entry->param.res_type_id = static_cast<ResType>(res.id);
    entry->param.res_str_id = entry->name.c_str();
    // An empty block is passed as null with size 0; this is how an empty learned-word dictionary
    // is started.
    entry->param.memory = bytes.empty() ? nullptr : bytes.data();
    entry->param.memorysize = bytes.size();
    int rc = fn_->ResLoad(pInterface_, &entry->param, loadTypeOf(res.id));
    if (rc != 0) {
        VEXLELOG_ERROR("Load resource path: %s, ret: %d", res.path.c_str(), rc);
        // `entry` is freed on this return, while an older resource of the same name keeps its
        // bytes, as the list has not been touched yet.
        return rc;
    }
    // The engine has read the file; should it read it again, the pages come
    // back from the file, so they need not stay in fcitx's memory meanwhile.
    entry->file.dropPages();
    // Loading under a name already loaded replaced it in the engine.
    for (size_t i = 0; i < loaded_.size();) {
        // Both id and name must match, so category dictionaries, which share one id, stay side by
        // side. The new entry is appended after the loop, or it would erase itself.
        if (loaded_[i]->res.id == res.id && loaded_[i]->name == res.name) {
            loaded_.erase(loaded_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Pending words belonged to the dictionary just replaced and can no longer be saved from it.
    if (res.id == RESID_USER_DICT) unsavedWords_ = 0;
    loaded_.push_back(std::move(entry));
    return 0;
}

// Tells the engine only; `loaded_` and the bytes are untouched. Use removeEntry to drop the list
// entry as well.
int Engine::unLoadRes(ResType type, const std::string& name) {
    Guard guard(lock_);
    if (!pInterface_ || !fn_->ResUnLoad) return -1;
    ResUnLoadParam param{type, name.c_str()};
    return fn_->ResUnLoad(pInterface_, &param);
}

// The engine lets go first and the bytes are freed afterwards. When it refuses, the entry stays in
// the list and its memory stays valid. `index` must be in range and the lock held.
int Engine::removeEntry(size_t index) {
    const LoadedRes& entry = *loaded_[index];
    int rc = unLoadRes(entry.param.res_type_id, entry.name);
    if (rc != 0) return rc;
    // Learned words not yet saved go with the dictionary they were in.
    if (entry.res.id == RESID_USER_DICT) unsavedWords_ = 0;
    loaded_.erase(loaded_.begin() + static_cast<long>(index));
    return 0;
}

int Engine::UnloadResource(int id) {
    Guard guard(lock_);
    if (id == -1) {
        // Has to run before the loop: it may reload the dictionary, which erases and appends
        // entries in `loaded_`.
        FlushUserWords();
        for (const auto& entry : loaded_) unLoadRes(entry->param.res_type_id, entry->name);
        loaded_.clear();
        unsavedWords_ = 0;
        return 0;
    }
    int index = findIndex(static_cast<ResType>(id));
    if (index < 0) return 0;
    return removeEntry(static_cast<size_t>(index));
}

int Engine::UnloadThesaurusResource(const std::string& path) {
    Guard guard(lock_);
    for (size_t i = 0; i < loaded_.size(); ++i) {
        if (loaded_[i]->res.id == RESID_CLASS_DICT && loaded_[i]->name == path) {
            VEXLELOG_INFO("Unload resource: %s", path.c_str());
            return removeEntry(i);
        }
    }
    return 0;
}

int Engine::findIndex(ResType type) {
    Guard guard(lock_);
    for (size_t i = 0; i < loaded_.size(); ++i) {
        if (loaded_[i]->res.id == type) return static_cast<int>(i);
    }
    return -1;
}

std::vector<ZorResource> Engine::LoadedResources() {
    Guard guard(lock_);
    std::vector<ZorResource> list;
    for (const auto& entry : loaded_) list.push_back(entry->res);
    return list;
}

int Engine::CheckUserdictResource() {
    Guard guard(lock_);
    if (!userdictEntry_) return -1;
    const ZorResource entry = *userdictEntry_;
    const FileStamp now = FileStamp::of(entry.path);
    VEXLELOG_INFO("CheckUserdictResource | mtime: %ld, userdictMT_: %ld", seconds(now), seconds(userdictStamp_));
    // An equal stamp is not enough: when no dictionary is loaded, the file is read again even
    // though it did not change.
    if (findIndex(RESID_USER_DICT) >= 0 && now == userdictStamp_) return 0;
    int rc = reloadFromFile(entry, "CheckUserdictResource");
    // Reached only when nothing is loaded. If the engine refused to unload, the old dictionary is
    // still there with its old stamp, and the next check tries again.
    if (rc != 0 && findIndex(RESID_USER_DICT) < 0) {
        // Learning and saving go on in an empty dictionary; this file is
        // not tried again until it changes.
        if (loadBlock(entry, std::string(), MappedFile()) == 0) userdictStamp_ = now;
    }
    return rc;
}

int Engine::CheckUsercustomResource() {
    Guard guard(lock_);
    if (!usercustomEntry_) return -1;
    const ZorResource entry = *usercustomEntry_;
    // After a reload that left no custom resource, each check loads again without comparing
    // stamps, until one succeeds.
    if (isLoadCustomResErr) {
        int rc = loadOne(entry);
        if (rc == 0) {
            isLoadCustomResErr = false;
            return 0;
        }
        VEXLELOG_ERROR("CheckUsercustomResource | LoadResource     ret:%d", rc);
        return rc;
    }
    const FileStamp now = FileStamp::of(entry.path);
    VEXLELOG_INFO("CheckUsercustomResource | mtime: %ld, usercustomMT_: %ld", seconds(now),
                  seconds(usercustomStamp_));
    // A file rewritten by the phrase editor, or removed, gives another stamp and goes on to the
    // reload.
    if (now == usercustomStamp_) return 0;
    int rc = reloadFromFile(entry, "CheckUsercustomResource");
    // Not set when the unload failed: the old phrases are then still loaded, and the unchanged
    // stamp brings the next check back here.
    if (rc != 0 && findIndex(RESID_CUSTOM) < 0) isLoadCustomResErr = true;
    return rc;
}

int Engine::reloadFromFile(const ZorResource& entry, const char* caller) {
    // Custom phrases are added one by one, so the old resource must go first; otherwise a phrase
    // deleted from the file would live on. For the learned words this also drops those not yet
    // saved, so the file on disk wins.
    if (findIndex(static_cast<ResType>(entry.id)) >= 0) {
        int rc = UnloadResource(entry.id);
        if (rc != 0) {
            VEXLELOG_ERROR("%s | UnloadResource     ret:%d", caller, rc);
            return rc;
        }
    }
    int rc = loadOne(entry);
    if (rc != 0) VEXLELOG_ERROR("%s | LoadResource     ret:%d", caller, rc);
    return rc;
}

int Engine::LoadCustomPhrase(const std::string& path) {
    Guard guard(lock_);
    std::string bytes;
    // Four bytes are the byte-order mark and one unit, too little for a phrase: the shortest line,
    // such as "a=1,b", takes 5 units, so 2 + 10 = 12 bytes.
    if (readFile(path, bytes) != 0 || bytes.size() <= 4) return -1;
    CustomPhraseFile file = ParseCustomPhrases(bytes.data(), bytes.size());
    if (file.skippedLines) {
        VEXLELOG_WARN("LoadCustomPhrase | %s: %zu lines hold no phrase, skipped", path.c_str(),
                      file.skippedLines);
    }
    for (const CustomPhrase& p : file.phrases) {
        // A phrase the engine refuses is logged and the rest still go in; the result stays 0.
        int rc = ModifyCustomPhraseResource(p.key, p.phrase, p.position);
        if (rc != 0) VEXLELOG_ERROR("LoadCustomPhrase | ModifyCustomPhraseResource     ret:%d", rc);
    }
    return 0;
}

template <class Record>
int Engine::modifyResource(ResType type, const Record& record) {
    Guard guard(lock_);
    if (!pInterface_ || !fn_->ResModify) return -1;
    ModifyBlock<Record> block;
    // The size tells the engine how many bytes of record follow the head. The block is a local, so
    // it is valid only during the call.
    block.head = {type, static_cast<int32_t>(sizeof(Record))};
    block.record = record;
    return fn_->ResModify(pInterface_, &block.head, RES_ADD);
}

int Engine::ModifyCustomPhraseResource(const std::u16string& key, const std::u16string& phrase,
                                       int position) {
    // Key and phrase go over in different encodings and units: the key as UTF-8 with its length in
    // bytes, the phrase as UTF-16 with its length in units. The string must be a named local, as
    // the record points into it until the call returns.
    const std::string keyUtf8 = zor_text::ToUtf8(key);
    return modifyResource(RESID_CUSTOM,
                          ModifyCustomParam{reinterpret_cast<const uint8_t*>(keyUtf8.data()),
                                            static_cast<int32_t>(keyUtf8.size()),
                                            reinterpret_cast<const uint16_t*>(phrase.data()),
                                            static_cast<int32_t>(phrase.size()), position});
}

int Engine::ModifyUserdictResource(const std::u16string& word, int context) {
    return modifyResource(RESID_USER_DICT,
                          ModifyUserDictParam{reinterpret_cast<const uint16_t*>(word.data()),
                                              static_cast<int32_t>(word.size()), WORD_INCODE, context});
}

int Engine::CommitUserWord(const std::u16string& word, int context) {
    Guard guard(lock_);
    // A dictionary cleared or restored by the settings program wins over
    // what the engine holds: take it in before learning, so the next save
    // cannot write the old words back.
    CheckUserdictResource();
    int rc = ModifyUserdictResource(word, context);
    if (rc != 0) {
        VEXLELOG_ERROR("Engine::CommitUserWord | ModifyUserdictResource   ret:%d", rc);
        return rc;
    }
    const Clock::time_point now = Clock::now();
    // The first pending word starts the kSaveLimit period; later ones move only `lastLearnedAt_`.
    // A word the engine refused has returned above and is not counted.
    if (unsavedWords_++ == 0) firstUnsavedAt_ = now;
    lastLearnedAt_ = now;
    rc = SaveUserdictResource(RESID_USER_DICT);
    if (rc != 0) VEXLELOG_ERROR("Engine::CommitUserWord | SaveUserdictResource   ret:%d", rc);
    return rc;
}

int Engine::SaveUserdictResource(ResType type) {
    Guard guard(lock_);
    ++userwordCount_;
    // The count runs on through saves made by the timer: after one at word 4, word 5 still writes
    // the dictionary. Words 1 to 4 return 0 without looking at `type`.
    if (userwordCount_ % PER_COUNT != 0) return 0;
    if (type != RESID_USER_DICT) return -1;
    return writeUserdict();
}

int Engine::FlushUserWords() {
    Guard guard(lock_);
    if (unsavedWords_ == 0 || !pInterface_) return 0;
    CheckUserdictResource();  // a cleared file drops the pending words
    // Tested again because the check may have reloaded a changed file and dropped the pending
    // words; writing now would only replace that file needlessly.
    if (unsavedWords_ == 0) return 0;
    int rc = writeUserdict();
    if (rc != 0) VEXLELOG_ERROR("Engine::FlushUserWords | save ret:%d", rc);
    return rc;
}

int Engine::SaveUserWordsWhenDue(Clock::time_point now) {
    Guard guard(lock_);
    if (unsavedWords_ == 0 || !pInterface_) return 0;
    // The earlier of the two periods counts, but not before a retry is allowed. First word at 0 ms
    // and last at 300: min(1300, 1500) = 1300. Last at 900: min(1900, 1500) = 1500. If that write
    // fails at 1500, the next try is due at 11500.
    const Clock::time_point due =
        std::max(std::min(lastLearnedAt_ + kSaveQuiet, firstUnsavedAt_ + kSaveLimit), retryAt_);
    if (now < due) return 0;
    const int rc = FlushUserWords();
    // The words stay pending after a failure, so without this the host's timer would repeat the
    // write at every call.
    if (rc != 0) retryAt_ = now + kSaveRetry;
    return rc;
}

// Asks the engine twice: first without a buffer, to learn the size, then with one of that size to
// receive the bytes. Needs the lock held throughout, so that the dictionary cannot grow between
// the two calls.
int Engine::writeUserdict() {
    if (!pInterface_ || !fn_->ResSave || !userdictEntry_ || findIndex(RESID_USER_DICT) < 0) return -1;
    const ZorResource entry = *userdictEntry_;
    ResSaveParam param{RESID_USER_DICT, entry.name.c_str(), nullptr, -1};
    int rc = fn_->ResSave(pInterface_, &param, RES_SAVE_BIN);
    if (rc != 0) return rc;
    if (param.memorysize < 1) return -2;
    std::string buffer(static_cast<size_t>(param.memorysize), '\0');
    param.memory = &buffer[0];
    rc = fn_->ResSave(pInterface_, &param, RES_SAVE_BIN);
    if (rc != 0) return rc;
    std::string error;
    // The whole dictionary is written, not just the new words. On failure `unsavedWords_` keeps
    // its value, which is what lets a later call try again.
    int err = sp::write_file_atomic(entry.path, buffer, &error);
    if (err != 0) {
        VEXLELOG_ERROR("Engine::writeUserdict | %s: %s", entry.path.c_str(), error.c_str());
        failure_notice::notSaved(failure_notice::kLearnedWords, entry.path, error);
        // Errors about the path or its permissions give -4; others, such as ENOSPC on a full disk,
        // give -3.
        bool notOpened = err == ENOENT || err == EACCES || err == EPERM || err == EROFS || err == ENOTDIR;
        return notOpened ? -4 : -3;
    }
    // Taken after our own write, so the next check does not mistake it for another program's
    // change and reload the dictionary.
    userdictStamp_ = FileStamp::of(entry.path);
    unsavedWords_ = 0;
    return 0;
}
