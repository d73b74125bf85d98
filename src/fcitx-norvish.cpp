#include "fcitx-norvish.h"

#include <fcitx-utils/utils.h>
#include <fcitx/context.h>
#include <fcitx/hook.h>
#include <libintl.h>
#include <malloc.h>
#include <nubi/NubiApi.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "candidate_window.h"
#include "companion_link.h"
#include "deferred_learning.h"
#include "deferred_window.h"
#include "dictation_link.h"
#include "dumptool.h"
#include "engine_load_step.h"
#include "engine_loader.h"
#include "engine_startup.h"
#include "exit_teardown.h"
#include "failure_teller.h"
#include "host_call_queue.h"
#include "imehotkey.h"
#include "input_reset.h"
#include "key_handling.h"
#include "module_binding.h"
#include "module_env.h"
#include "module_state.h"
#include "mutex.h"
#include "norvishCfg.h"
#include "panel_keeper.h"
#include "status_display.h"
#include "status_items.h"
#include "stoppable_thread.h"
#include "text_toolkit.h"
#include "translated_text.h"
#include "vexlelog.h"
#include "wenlora_paths.h"
#include "zor_engine.h"
#include "zor_session.h"

namespace {

// How long the companions wait for the engine's load at most.
constexpr std::chrono::seconds kCompanionsAfterEngineLimit(5);
// By then the engine's background builds are done too (about half a second
// after it loaded).
constexpr std::chrono::seconds kStartSettled(3);

// The host timer that carries out calls posted by other threads.
constexpr long kHostTickMs = 100;

constexpr std::chrono::minutes kOnlineServicePeriod(60);

// Learned words go to disk shortly after their commit: a stop by SIGTERM
// never reaches FcitxRimeDestroy, which saves the rest.
void saveLearnedWords(FcitxRime* record) {
    if (!engineReady(record)) return;  // the loading engine thread holds the engine
    const int rc = record->e.SaveUserWordsWhenDue(Engine::Clock::now());
    if (rc != 0) VEXLELOG_ERROR("saveLearnedWords | learned words not saved, ret:%d; tried again later", rc);
}

// Create calls it once itself (`arg` null); every later call is fcitx's loop
// running its timer.
void onHostTick(void* arg) {
    FcitxRime* record = module_binding::current();
    if (!record) return;
    if (arg) record->loopRunning = true;
    record->tick.fired();
    record->companion->hostTick(record);
    record->hostCalls->drain(record);
    serviceHeldKeys(record);
    saveLearnedWords(record);
    record->tick.arm(record->owner, kHostTickMs, onHostTick);
}

void FcitxRimeResetUI(void*) {}
// Companion text goes only to the field focused when the user acted.
void FcitxRimeInputFocus(void* arg) {
    VEXLELOG_INFO("FcitxRimeInputFocus");
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    record->companion->noteFocus(reinterpret_cast<uintptr_t>(FcitxInstanceGetCurrentIC(record->owner)));
}
void FcitxRimeInputUnFocus(void* arg) {
    VEXLELOG_INFO("FcitxRimeInputUnFocus");
    static_cast<FcitxRime*>(arg)->companion->noteFocus(0);
}

// Hooks are registered with the binding (see module_binding.h).
template <void (*Hook)(void*)>
void onHook(void*) {
    if (FcitxRime* record = module_binding::current()) {
        record->hostCalls->drain(record);
        Hook(record);
    }
}

void registerHooks(FcitxInstance* instance) {
    if (!module_binding::firstTime(instance, "hooks")) return;
    FcitxIMEventHook hook;
    hook.arg = module_binding::arg();
    hook.func = onHook<FcitxRimeResetUI>;
    FcitxInstanceRegisterResetInputHook(instance, hook);
    hook.func = onHook<FcitxRimeInputUnFocus>;
    FcitxInstanceRegisterInputUnFocusHook(instance, hook);
    hook.func = onHook<FcitxRimeInputFocus>;
    FcitxInstanceRegisterInputFocusHook(instance, hook);
    hook.func = onHook<ChttransIMChanged>;
    FcitxInstanceRegisterIMChangedHook(instance, hook);
}

// What the candidate window's controls and the hotkeys do: the key
// handler's and the toggles' (neither the window nor the hotkey manager
// knows them).
CandidateActions candidateActions() {
    CandidateActions candidates;
    candidates.choose = FcitxRimeGetCandWord;
    candidates.page = FcitxRimePaging;
    return candidates;
}

HotkeyActions hotkeyActions() {
    HotkeyActions hotkeys;
    hotkeys.inputEngine = ToggleFcitxRimeInputEngineHotkey;
    hotkeys.chineseEnglishPunctuation = ToggleFcitxRimeChineseEnglishPunctuationHotkey;
    hotkeys.simplifiedTraditional = ToggleFcitxRimeSimplifiedTraditionalHotkey;
    hotkeys.fullHalfAngle = ToggleFcitxRimeFullHalfAngleHotkey;
    return hotkeys;
}

void registerInputMethod(FcitxRime* record) {
    FcitxIMIFace iface;
    std::memset(&iface, 0, sizeof iface);
    iface.ResetIM = FcitxRimeReset;
    iface.DoInput = FcitxRimeDoInput;
    iface.GetCandWords = FcitxRimeGetCandWords;
    iface.Init = FcitxRimeInit;
    iface.ReloadConfig = FcitxRimeReloadConfig;
    iface.DoReleaseInput = FcitxRimeDoReleaseInput;
    iface.OnClose = FcitxRimeOnClose;
    FcitxInstanceRegisterIMv2(record->owner, record, "wenlora", tr("Wenlora"), "wenlora", iface, 10, "zh_CN");
}

// How long keys typed while the engine loads are held for it
// (milliseconds): WENLORA_ENGINE_WAIT_MS when it is a positive number, else
// five seconds.
int engineWaitLimitMs() {
    const char* text = std::getenv("WENLORA_ENGINE_WAIT_MS");
    int value = 0;
    return text && textkit::parseInt(text, &value) && value > 0 ? value : 5000;
}

// The keeper's thread asks `cfg`, which outlives it (the module state stops
// the keeper first).
PanelKeeper::Options panelOptions(NorvishCfg& cfg) {
    PanelKeeper::Options panel;
    panel.program = wenlora::paths::applicationsDir() + "/wenlora-qimpanel";
    panel.enabled = [&cfg] { return cfg.start_norvish_qimpanel(); };
    const char* display = std::getenv("DISPLAY");
    panel.display = display ? display : "";
    return panel;
}

// The companion server's threads and listening socket take tens of
// milliseconds that fcitx would otherwise wait for before it answers, and the
// first key needs none of it: they, the handwriting model the server loads
// and the panel start once the engine has loaded, so that they do not compete
// with the load the first key waits for, and once fcitx's loop runs: a fcitx
// that gives up during its start-up (another one holds the display) exits
// while the server would be starting, under its feet. The panel follows the
// server, so it never reads where a previous server listened.
// The thread uses only the loader, the panel keeper and the thread itself
// of the module state: all three are stopped before the state goes.
void startCompanions(FcitxRime* record) {
    StoppableThread& thread = record->companionStart;
    thread.stop();
    thread.start([record, &thread, panel = panelOptions(record->cfg)]() mutable {
        const auto until = std::chrono::steady_clock::now() + kCompanionsAfterEngineLimit;
        while (std::chrono::steady_clock::now() < until &&
               record->loader.waitSettled(std::chrono::milliseconds(50)) == EngineState::Loading) {
            if (thread.pauseFor(std::chrono::milliseconds(0))) return;
        }
        while (!record->loopRunning.load()) {
            if (thread.pauseFor(std::chrono::milliseconds(10))) return;
        }
        if (thread.pauseFor(std::chrono::milliseconds(0))) return;
        if (record->companion->start() != 0) VEXLELOG_ERROR("FcitxRimeCreate | the companion server did not start");
        record->panelKeeper.start(std::move(panel));
        // The start's threads (the engine's load and background builds, the
        // server's start) freed what they built with, but glibc keeps the
        // freed memory of each thread's pool: it goes back to the system.
        if (!thread.pauseFor(kStartSettled)) ::malloc_trim(0);
    });
}

void startThreads(FcitxRime* record) {
    record->companion->attach();
    Engine& engine = record->e;
    NorvishCfg& cfg = record->cfg;
    record->loader.start([&engine, &cfg] { return engineLoadStep(engine, cfg); }, [&cfg] { nubiAction(cfg); },
                         kOnlineServicePeriod);
    startCompanions(record);
}

// Every thread Create started, stopped and joined, the companion start
// first (it starts the server and the panel); the engine thread last, after
// its load has ended.
void stopThreads(FcitxRime* record, const char* caller) {
    record->companionStart.stop();
    // No companion thread may reach the record, engine or session from here on.
    record->companion->setGlobalIme(nullptr, caller);
    record->companion->setZorEngineInst(nullptr);
    record->companion->setZorSession(nullptr);
    record->companion->stop();
    record->dictation->destroy();
    record->panelKeeper.stop();
    record->usage.stop();
    record->loader.stop();
}

// The session's instance and the engine, with the threads the engine runs
// for its own builds; learned words not yet saved are saved.
void releaseEngine(FcitxRime* record) {
    {
        mutex_guard<thread_mutex> guard(record->sess.SessionLock());
        record->sess.LearnChosen(&record->e);  // a commit's words whose timer did not run
        record->sess.Destroy(&record->e);
    }
    record->e.UnloadResource(-1);
    record->e.Release();
}

// fcitx ends the process without Destroy (see exit_teardown.h). Nothing of
// fcitx is touched: its instance may be half made or half gone. The state
// is found through the binding (exit handlers take no argument) and stays
// allocated: the process is ending.
void stopAtExit() {
    FcitxRime* record = module_binding::current();
    if (!record) return;
    VEXLELOG_INFO("fcitx exits without unloading the module: stopping its threads");
    stopThreads(record, "exit");
    releaseEngine(record);
}

}  // namespace

// The module state is assembled here, where the types of all its parts are
// known (the input layer's parts are declared only by name below it).
_FcitxRime::_FcitxRime(FcitxInstance* instance)
    : owner(instance),
      hostCalls(std::make_shared<HostCallQueue>()),
      companion(makeCompanionLink(*hostCalls)),
      dictation(makeDictationLink(*hostCalls, *companion, cfg)),
      sess(&cfg),
      keys(new KeyBookkeeping()),
      statusItems(new StatusItemsState()),
      candidateActions(new CandidateActions(::candidateActions())),
      usage([](const std::string& name, int count) { NubiApi::StatLog(name, count); }) {}

_FcitxRime::~_FcitxRime() = default;

void* FcitxRimeCreate(FcitxInstance* instance) {
    // The environment first: every thread and program started below sees it.
    module_env::setLibraryPathOnce();
    module_env::openLogOnce();
    FcitxRime* record = new FcitxRime(instance);
    failure_teller::install(record->hostCalls);  // a settings file that cannot be written is told from here on
    DumpTool::getInstance()->setAppName("fcitx-wenlora");
    DumpTool::getInstance()->installHandler();

    NorvishCfg* cfg = &record->cfg;
    const std::string cfgPath = NorvishCfg::settingsPath();
    const int rc = cfg->loadCfg(cfgPath);
    if (rc != 0) VEXLELOG_ERROR("FcitxRimeCreate | loadCfg(%s) ret:%d", cfgPath.c_str(), rc);
    VEXLELOG_INFO("FcitxRimeCreate | page size:%d, input mode:%d", cfg->preliminary_word_num(), cfg->input_mode());
    FcitxRimeStartInChinese(record);  // every start begins in Chinese mode
    record->dictation->init();

    module_binding::bind(record);
    registerInputMethod(record);
    FcitxRimeRegisterStatusItems(record);
    registerHooks(instance);
    setEngineWaitLimit(*record->keys, engineWaitLimitMs());
    startThreads(record);
    exit_teardown::arm(stopAtExit);
    record->photkeymgr.reset(new CIMEHotKeyMgr(record, hotkeyActions()));
    record->photkeymgr->RegistHotKey();
    onHostTick(nullptr);
    VEXLELOG_INFO("FcitxRimeCreate | input method \"wenlora\" registered; the engine is loading");
    return record;
}

void FcitxRimeDestroy(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    VEXLELOG_INFO("FcitxRimeDestroy | stopping");
    exit_teardown::disarm();
    stopThreads(record, "FcitxRimeDestroy");

    record->tick.disarm(record->owner);
    deferred_window::disarm(record);
    deferred_learning::disarm(record);
    failure_teller::uninstall();
    record->hostCalls->clear();
    if (record->photkeymgr) {
        record->photkeymgr->UnRegistHotKey();
        record->photkeymgr.reset();
    }
    module_binding::unbind();
    releaseEngine(record);
    record->e.UnloadLibrary();
    delete record;
}

boolean FcitxRimeInit(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    static const boolean kTrue = true;
    FcitxInstanceSetContext(record->owner, CONTEXT_IM_KEYBOARD_LAYOUT, "us");
    FcitxInstanceSetContext(record->owner, CONTEXT_DISABLE_AUTO_FIRST_CANDIDATE_HIGHTLIGHT, &kTrue);
    FcitxInstanceSetContext(record->owner, CONTEXT_DISABLE_AUTOENG, &kTrue);
    FcitxInstanceSetContext(record->owner, CONTEXT_DISABLE_QUICKPHRASE, &kTrue);
    FcitxRimeUpdateStatus(record);
    FcitxRimeSettleStartPunctuation(record);
    return true;
}

void FcitxRimeReset(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    FcitxRimeResetImpl(record);
    resetKeyBookkeeping(*record->keys);
    // A companion commit whose Pause key was lost with the focus change.
    record->companion->wakeCommitQueue();
}

void FcitxRimeReloadConfig(void* arg) {
    FcitxRime* record = static_cast<FcitxRime*>(arg);
    if (engineReady(record)) {
        mutex_guard<thread_mutex> guard(record->sess.SessionLock());
        record->sess.Reset(&record->e, true);
    }
    FcitxRimeUpdateStatus(record);
}

void FcitxRimeOnClose(void*, FcitxIMCloseEventType event) {
    VEXLELOG_INFO("FcitxRimeOnClose | type:%d", static_cast<int>(event));
}
