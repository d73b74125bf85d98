// Create, Destroy and the engine's load, on the fake host.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine_load_hook.h"
#include "engine_startup.h"
#include "key_handling.h"
#include "module_binding.h"
#include "module_fixture.h"

using fake_fcitx::countStatuses;
using fake_fcitx::press;
using fake_fcitx::takeCommits;
using fake_fcitx::type;
using wenlora::testing::readFile;

namespace {
using LifeCycleTest = ModuleTest;
}  // namespace

TEST_F(LifeCycleTest, CreateRegistersEverythingOnce) {
    EXPECT_EQ(host().imName, "wenlora");
    EXPECT_EQ(host().imRegistrations, 1);
    for (const char* name : {"wenlora-enzh", "wenlora-wupin", "wenlora-shuangpin", "wenlora-statusbar"}) {
        ASSERT_EQ(countStatuses(name), 1) << name;
        EXPECT_FALSE(fake_fcitx::findStatus(name)->visible) << name;  // hidden until used
    }
    EXPECT_EQ(host().hotkeyFilters.size(), 4u);
    EXPECT_EQ(host().imChangedHooks.size(), 1u);
    EXPECT_EQ(host().timeouts.size(), 1u);  // the host-call timer
    // The companions wait for fcitx's loop to run it (a fcitx that gives up
    // during its start-up exits before).
    EXPECT_FALSE(state()->loopRunning);
    fake_fcitx::runTimers();
    EXPECT_TRUE(state()->loopRunning);
    // Every start begins in Chinese mode and says so in the file.
    EXPECT_EQ(cfg().enzh(), 1);
    EXPECT_NE(readFile(settingsFile()).find("enzh=1"), std::string::npos);
}

TEST_F(LifeCycleTest, SecondCreateAfterDestroyTypesAndRegistersNothingTwice) {
    destroy();
    EXPECT_EQ(module_binding::current(), nullptr);
    EXPECT_TRUE(host().timeouts.empty());
    create();
    EXPECT_TRUE(engineReady(state()));
    type("nihao ");
    EXPECT_EQ(takeCommits(), "w0");
    EXPECT_EQ(countStatuses("wenlora-enzh"), 1);
    EXPECT_EQ(host().hotkeyFilters.size(), 4u);
    EXPECT_EQ(host().imChangedHooks.size(), 1u);
    EXPECT_EQ(host().timeouts.size(), 1u);
}

TEST_F(LifeCycleTest, RegistrationsOutlivingDestroyDoNothing) {
    const FcitxHotkeyHook filter = host().hotkeyFilters[0];
    const fake_fcitx::Status enzh = *fake_fcitx::findStatus("wenlora-enzh");
    destroy();
    EXPECT_EQ(filter.hotkeyhandle(filter.arg), IRV_TO_PROCESS);
    EXPECT_EQ(filter.hotkey[0].sym, FcitxKey_None);  // matches no key any more
    enzh.toggle(enzh.arg);                            // a click on a stale item
    for (const FcitxIMEventHook& hook : host().imChangedHooks) hook.func(hook.arg);
    create();
    EXPECT_EQ(cfg().enzh(), 1);
}

TEST_F(LifeCycleTest, EngineFolderPreparationDoesNotGrowAtEveryStart) {
    fake_fcitx::resetInput();
    fake_fcitx::resetInput();
    const std::string zorCfg = readFile(home() + "/.config/wenlora/res/zor.cfg");
    destroy();
    create();
    EXPECT_EQ(readFile(home() + "/.config/wenlora/res/zor.cfg"), zorCfg);
    EXPECT_EQ(zorCfg, home() + "/.config/wenlora/res\n");
}

// A reset reads the settings file only when another program changed it.
TEST_F(LifeCycleTest, ResetReadsTheSettingsOnlyWhenTheFileChanged) {
    fake_fcitx::resetInput();
    cfg().preliminary_word_num(7);  // held in memory only: a re-read would undo it
    fake_fcitx::resetInput();
    fake_fcitx::resetInput();
    EXPECT_EQ(cfg().preliminary_word_num(), 7);

    writeSettings("[common]\npreliminary_word_num=8\n");
    fake_fcitx::resetInput();
    EXPECT_EQ(cfg().preliminary_word_num(), 8);
}

// A settings file that cannot be written (a folder in its place: not even
// root can replace it) is told once, through fcitx's notification add-on,
// from fcitx's thread; the toggles that fail after it only log, and typing
// goes on.
TEST_F(LifeCycleTest, ASaveThatFailsIsToldOnceAndTypingGoesOn) {
    destroy();
    ASSERT_TRUE(wenlora::testing::makeUnwritable(settingsFile()));
    create();
    fake_fcitx::runTimers();
    ASSERT_EQ(host().notifications.size(), 1u);
    const fake_fcitx::Host::Notification told = host().notifications[0];
    EXPECT_EQ(told.appName, "fcitx");
    EXPECT_EQ(told.summary, "设置未能保存");
    EXPECT_NE(told.body.find(settingsFile()), std::string::npos) << told.body;

    fake_fcitx::Status* enzh = fake_fcitx::findStatus("wenlora-enzh");
    enzh->toggle(enzh->arg);
    enzh->toggle(enzh->arg);
    fake_fcitx::runTimers();
    EXPECT_EQ(host().notifications.size(), 1u);
    type("nihao ");
    EXPECT_EQ(takeCommits(), "w0");

    // The next start (in a host without the notification add-on) is a new
    // session: the notice goes to the log only.
    destroy();
    fake_fcitx::reset();
    host().notificationAddon = false;
    create();
    fake_fcitx::runTimers();
    EXPECT_TRUE(host().notifications.empty());
    type("nihao ");
    EXPECT_EQ(takeCommits(), "w0");
}

// The counts go to the service's cache off fcitx's thread; every commit's
// is there once the module is gone.
TEST_F(LifeCycleTest, EveryCommitIsCountedByTheTimeTheModuleIsGone) {
    for (int i = 0; i < 3; ++i) {
        type("nihao ");
        EXPECT_EQ(takeCommits(), "w0");
    }
    destroy();
    const std::string cache =
        wenlora::testing::readFile(home() + "/.local/share/wenlora/service/logs/count-cache.jsonl");
    auto occurrences = [&cache](const std::string& what) {
        int n = 0;
        for (size_t at = cache.find(what); at != std::string::npos; at = cache.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(occurrences("\"pinyinWordCount\""), 3) << cache;
    EXPECT_EQ(occurrences("\"pinyinCount\""), 3) << cache;
    create();  // for TearDown
}

// Words are learned once the commit key is answered (a timer of no delay),
// and a commit whose timer never ran is learned when the module goes: what
// the fake engine was told, read from its journal.
TEST_F(LifeCycleTest, CommittedWordsAreLearnedAfterTheKeyAndNoneIsLostAtDestroy) {
    void* fake = ::dlopen(FAKE_ZORATH_PATH, RTLD_NOW | RTLD_NOLOAD);  // the module's engine
    ASSERT_NE(fake, nullptr);
    auto journal = reinterpret_cast<const char* (*)()>(::dlsym(fake, "FakeZor_Journal"));
    auto clearJournal = reinterpret_cast<void (*)()>(::dlsym(fake, "FakeZor_ClearJournal"));
    ASSERT_TRUE(journal && clearJournal);
    auto learned = [&] {
        int n = 0;
        const std::string all = journal();
        for (size_t at = all.find("ResModify user"); at != std::string::npos; at = all.find("ResModify user", at + 1)) {
            ++n;
        }
        return n;
    };

    clearJournal();
    type("nihao");
    host().holdTimers = true;  // the key as fcitx answers it, before its loop runs the timers
    press(FcitxKey_space);
    EXPECT_EQ(takeCommits(), "w0");
    EXPECT_EQ(learned(), 0);
    host().holdTimers = false;
    fake_fcitx::runTimers();
    EXPECT_EQ(learned(), 1);

    host().holdTimers = true;  // fcitx stops before its loop gets to the timer
    type("nihao ");
    host().holdTimers = false;
    EXPECT_EQ(takeCommits(), "w0");
    EXPECT_EQ(learned(), 1);
    destroy();
    EXPECT_EQ(learned(), 2);
    create();  // for TearDown
    ::dlclose(fake);
}

namespace {

class EngineMissingTest : public ModuleTest {
protected:
    EngineMissingTest() { installEngine_ = false; }
};

}  // namespace

TEST_F(EngineMissingTest, KeysGoToTheApplication) {
    EXPECT_FALSE(engineReady(state()));
    EXPECT_EQ(state()->loader.state(), EngineState::Failed);
    EXPECT_EQ(press(FcitxKey_n), IRV_TO_PROCESS);
    EXPECT_EQ(press(FcitxKey_space), IRV_TO_PROCESS);
    EXPECT_TRUE(host().candidates.empty());
    fake_fcitx::resetInput();  // no engine to reset: nothing breaks
    EXPECT_EQ(takeCommits(), "");
}

namespace {

// The engine's load waits for the test's word.
class SlowEngineTest : public ModuleTest {
protected:
    SlowEngineTest() { waitForEngine_ = false; }
    void SetUp() override {
        setEngineLoadStep([this](Engine& engine, NorvishCfg& cfg) {
            std::unique_lock<std::mutex> lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            lock.unlock();
            const bool loaded = loadEngine(engine, cfg);
            loadEnded_ = true;
            return loaded;
        });
        ModuleTest::SetUp();
    }
    void TearDown() override {
        releaseEngine();
        ModuleTest::TearDown();
        setEngineLoadStep(nullptr);
    }
    void releaseEngine() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::atomic<bool> loadEnded_{false};
};

}  // namespace

TEST_F(SlowEngineTest, KeysTypedWhileLoadingAreReplayedOnceReady) {
    EXPECT_EQ(state()->loader.state(), EngineState::Loading);
    type("nihao");
    press(FcitxKey_space);
    type("ni");
    EXPECT_EQ(takeCommits(), "");
    releaseEngine();
    ASSERT_EQ(state()->loader.waitSettled(std::chrono::seconds(30)), EngineState::Ready);
    fake_fcitx::runTimers();
    EXPECT_EQ(takeCommits(), "w0");
    EXPECT_EQ(host().clientPreedit, "w0");  // "ni" still composing
    press(FcitxKey_space);
    EXPECT_EQ(takeCommits(), "w0");
}

TEST_F(SlowEngineTest, KeysThatBeginNoCompositionGoOnUnlessKeysAreHeld) {
    // Nothing composed yet: Return, BackSpace, punctuation and digits belong
    // to the application, through fcitx's punctuation and width switches
    // (held, they could only be given back later as their bare characters).
    EXPECT_EQ(press(FcitxKey_Return), IRV_TO_PROCESS);
    EXPECT_EQ(press(FcitxKey_BackSpace), IRV_TO_PROCESS);
    EXPECT_EQ(press(FcitxKey_comma), IRV_TO_PROCESS);
    EXPECT_EQ(press(FcitxKey_1), IRV_TO_PROCESS);
    EXPECT_EQ(takeCommits(), "");
    // Behind held letters they edit and commit the composition.
    type("nih");
    EXPECT_EQ(press(FcitxKey_BackSpace), IRV_DISPLAY_CANDWORDS);
    EXPECT_EQ(press(FcitxKey_Return), IRV_DISPLAY_CANDWORDS);
    releaseEngine();
    ASSERT_EQ(state()->loader.waitSettled(std::chrono::seconds(30)), EngineState::Ready);
    fake_fcitx::runTimers();
    EXPECT_EQ(takeCommits(), "ni");
}

TEST_F(SlowEngineTest, KeysHeldTooLongGoToTheApplicationAsText) {
    setEngineWaitLimit(*state()->keys, 1);
    EXPECT_EQ(press(FcitxKey_a), IRV_DISPLAY_CANDWORDS);  // held
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fake_fcitx::runTimers();
    EXPECT_EQ(takeCommits(), "a");
    // Until the load ends, keys go on untouched.
    EXPECT_EQ(press(FcitxKey_b), IRV_TO_PROCESS);
    releaseEngine();
    ASSERT_EQ(state()->loader.waitSettled(std::chrono::seconds(30)), EngineState::Ready);
    type("ni ");
    EXPECT_EQ(takeCommits(), "w0");
}

TEST_F(SlowEngineTest, DestroyWhileLoadingWaitsForTheLoadAndFreesEverything) {
    EXPECT_EQ(state()->loader.state(), EngineState::Loading);
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        releaseEngine();
    });
    destroy();  // joins the engine thread, then releases the engine
    EXPECT_TRUE(loadEnded_);
    releaser.join();
}

// fcitx may end the process with exit() without Destroy, as a second fcitx on
// a taken display does right after creating its add-ons: every thread the
// module started is stopped and joined on the way out (a thread left running
// ends the process with std::terminate), the engine's load included.
TEST_F(SlowEngineTest, ExitWithoutDestroyWhileLoadingStopsEveryThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's own temporary folders go below this test's, which go away.
    wenlora::testing::ScopedEnv tmp("TMPDIR", home());
    EXPECT_EXIT(
        {
            if (state()->loader.state() != EngineState::Loading) std::_Exit(10);
            releaseEngine();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}
