// The session's life cycle: the engine instance a composition runs on, the
// resets between compositions, and what the other parts ask of the state.
#include "zor_session.h"

#include "norvishCfg.h"
#include "setting_switches.h"
#include "vexlelog.h"
#include "zor_session_internal.h"

using zor_session_detail::Guard;

ZorSession::ZorSession(NorvishCfg* cfg) : cfg_(cfg) {}

ZorSession::~ZorSession() {
    FreeContext();
    // The instance belongs to its engine, which the module destroys at stop.
}

NorvishCfg& ZorSession::cfg() { return *cfg_; }

bool ZorSession::Init(Engine* e) {
    Guard guard(sessionLock_);
    // An existing instance is kept as it is, so the settings read below take effect only after
    // Destroy() or Reset() has dropped it.
    if (inst_) return true;
    if (!e) return false;
    // Each composition starts from the files as they are now: phrases the
    // settings program saved since the last reset apply at once, not after
    // the next one.
    CheckResource(e);
    inst_ = e->NewEngineInst();
    if (!inst_) {
        VEXLELOG_ERROR("ZorSession::Init | NewEngineInst failed");
        return false;
    }
    // Destroy() gives the instance back to this engine, not to the one it is passed, so both
    // pointers are set and cleared together.
    instOwner_ = e;
    NorvishCfg& c = cfg();
    const int method = engineMethod();
    int rc = e->SetParam(inst_, ZOR_PARAM_METHOD, method);
    if (rc != 0) {
        VEXLELOG_ERROR("ZorSession::Init | SetParam par_param_method %d, ret: %d", method, rc);
        return false;
    }
    // CORRECT is a flag on top of the method, so it is masked off before the comparison; only
    // DP_26 needs the plan.
    if ((method & ~CORRECT) == DP_26) {
        rc = e->SetParam(inst_, ZOR_PARAM_SUBMETHOD, c.double_phonetic_plan());
        if (rc != 0) {
            VEXLELOG_ERROR("ZorSession::Init | SetParam par_param_submethod, ret: %d", rc);
            return false;
        }
    }
    if (!isFiveStroke()) {
        uint32_t fuzzy = setting_switches::FuzzyEngineBits(c.fuzzy_syllables());
        if (fuzzy != 0) {
            rc = e->SetParam(inst_, ZOR_PARAM_FUZZY, static_cast<int>(fuzzy));
            if (rc != 0) {
                VEXLELOG_ERROR("ZorSession::Init | SetParam ipt_param_fuzzypy, ret: %d", rc);
                return false;
            }
        }
    }
    rc = inst_->Control(CTRL_START_PROCESSING, 0);
    if (rc != 0) {
        VEXLELOG_ERROR("ZorSession::Init | Control CTRL_START_PROCESSING, ret: %d", rc);
        return false;
    }
    // The word committed last serves as context for this composition. Unlike the failures above,
    // an error here is only logged and the set-up goes on.
    if (!lastContent_.empty() && !c.disable_content()) {
        rc = inst_->Control(lastContent_);
        if (rc != 0) VEXLELOG_ERROR("ZorSession::Init | Control CTRL_SET_CONTENT, ret: %d", rc);
    }
    candNum_ = c.candidatesPerPage();
    pageBtnCtl_ = setting_switches::PageKeys(c.page_turning_shortcut());
    // Keys are cleared here, so the letter that begins a composition has to be added after Init(),
    // not before it.
    keys_.clear();
    ResetVariables();
    return true;
}

bool ZorSession::Destroy(Engine* /*e*/) {
    Guard guard(sessionLock_);
    FreeContext();
    ResetVariables();
    if (inst_) {
        // The instance goes back to the engine it came from.
        int rc = inst_->Control(CTRL_STOP_PROCESSING, 0);
        if (rc != 0) VEXLELOG_ERROR("ZorSession::Destroy | Control CTRL_STOP_PROCESSING, ret: %d", rc);
        // Errors are only logged and the pointers are cleared regardless, so the next Init() asks
        // for a new instance.
        rc = instOwner_->DeleteEngineInst(inst_);
        if (rc != 0) VEXLELOG_ERROR("ZorSession::Destroy | DeleteEngineInst, ret: %d", rc);
        inst_ = nullptr;
        instOwner_ = nullptr;
    }
    candVec_.clear();
    sWords_.clear();
    return true;
}

// choose() calls this with `outside` false after a commit, which lets the word it has just put in
// lastContent_ reach the next Init(). Destroy() runs before CheckResource(), so the user files are
// checked while this session holds no instance. The nested calls lock sessionLock_ again, which
// relies on it being recursive.
bool ZorSession::Reset(Engine* e, bool outside) {
    Guard guard(sessionLock_);
    if (outside) lastContent_.clear();
    nextCodeKey_ = false;
    Destroy(e);
    CheckResource(e);
    isStroke_ = false;
    keys_.clear();
    ResetVariables();
    return true;
}

void ZorSession::CheckResource(Engine* e) {
    Guard guard(sessionLock_);
    if (!e || !e->IsReady()) return;
    int rc = e->CheckUserdictResource();
    // The two checks are independent: when the first fails, the second still runs.
    if (rc != 0) VEXLELOG_ERROR("ZorSession::CheckResource | CheckUserdictResource, ret: %d", rc);
    rc = e->CheckUsercustomResource();
    if (rc != 0) VEXLELOG_ERROR("ZorSession::CheckResource | CheckUsercustomResource, ret: %d", rc);
}

// Touches only the paging state. choose() relies on that after a partial choice, when the next
// list starts at page 0 but sWords_ and keys_ must stay.
void ZorSession::ResetVariables() {
    Guard guard(sessionLock_);
    pageNo_ = 0;
    candIndex_ = 0;
    isLastPage_ = false;
    leftOffset_ = 0;
}

bool ZorSession::ensureInstance(Engine* e) {
    // inst_ is read here without taking the lock, so the caller must already hold sessionLock_.
    if (!inst_) Init(e);
    return inst_ != nullptr;
}

// Empties the composition but keeps inst_ and lastContent_, where Reset() would also give the
// instance back.
void ZorSession::dropComposition() {
    keys_.clear();
    sWords_.clear();
    candVec_.clear();
    isStroke_ = false;
    ResetVariables();
}

bool ZorSession::hasCandidates() {
    int count = 0;
    // An engine error counts as having no candidates.
    return inst_ && inst_->GetAllCount(&count) == 0 && count > 0;
}

// A reading has one character per key, so the sum is also the number of keys covered: readings of
// 2 and 3 characters give 5, and unconvertedKeys() goes on from keys_[5].
size_t ZorSession::chosenPinyinLength() const {
    size_t n = 0;
    for (const resultInfo& w : sWords_) n += w.pinyin.size();
    return n;
}

size_t ZorSession::chosenIncodeLength() const {
    size_t n = 0;
    for (const resultInfo& w : sWords_) n += w.incode.size();
    return n;
}

std::string ZorSession::Keys() {
    Guard guard(sessionLock_);
    // The copy is made under the lock, so the caller can use it after releasing the session.
    return keys_;
}

bool ZorSession::IsStroke() {
    Guard guard(sessionLock_);
    return isStroke_;
}

bool ZorSession::HasInstance() {
    Guard guard(sessionLock_);
    return inst_ != nullptr;
}

