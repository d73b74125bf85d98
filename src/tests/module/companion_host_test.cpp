// The module with the companion server: commits queued by companion
// programs, and the command handler's host calls carried out on the host's
// thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "companion_link_grpc.h"
#include "grpcWapper.h"
#include "ImeParamsBody.h"
#include "host_call_queue.h"
#include "module_fixture.h"

using fake_fcitx::findStatus;
using fake_fcitx::press;
using fake_fcitx::takeCommits;
using fake_fcitx::type;

namespace {

class CompanionTest : public ModuleTest {
protected:
    // The module's command handler, as the server's threads reach it.
    GrpcWapper& handler() { return static_cast<GrpcCompanionLink&>(*state()->companion).handler(); }
};

// Waits (bounded) until something waits in the host-call queue.
bool hostCallPosted(HostCallQueue& hostCalls) {
    for (int i = 0; i < 500; ++i) {
        if (hostCalls.pending() > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST_F(CompanionTest, EachPauseDeliversOneQueuedTextOldestFirst) {
    handler().setCommit("你好");
    handler().setCommit("世界");
    EXPECT_EQ(press(FcitxKey_Pause), IRV_DISPLAY_CANDWORDS);
    EXPECT_EQ(takeCommits(), "你好");
    press(FcitxKey_Pause);
    EXPECT_EQ(takeCommits(), "世界");
    EXPECT_EQ(press(FcitxKey_Pause), IRV_TO_PROCESS);  // nothing left: the key goes on
}

TEST_F(CompanionTest, ASymbolClickedWhileNoFieldHadTheFocusIsNotTypedWhenOneGetsIt) {
    host().focused = false;  // another program without an input context has the focus
    fake_fcitx::runTimers();  // the host tick notes it
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ImeParamsBody click("wenloraSpecificSymbol", "commit", {{"str", "，"}}, "", false, 0, "", false);
    handler().onNotify(click);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    host().focused = true;  // a terminal, say
    EXPECT_EQ(press(FcitxKey_Pause), IRV_DO_NOTHING) << "the wake-up key is ours: it goes nowhere";
    EXPECT_EQ(takeCommits(), "");
    EXPECT_EQ(press(FcitxKey_Pause), IRV_TO_PROCESS) << "nothing waits any more";
}

TEST_F(CompanionTest, PanelPunctuationRequestRunsOnTheHostThread) {
    fake_fcitx::Status& punc = fake_fcitx::addHostStatus("punc", true, "全角标点", "英文标点", true);
    type("a ");  // a commit makes the module the handler's current one
    takeCommits();
    GrpcWapper& notified = handler();
    std::thread server([&notified] {
        ImeParamsBody request("wenloraQimpanel", "uiToggle", {{"str", "/Fcitx/punc"}}, "", false, 0, "", false);
        notified.onNotify(request);
    });
    server.join();
    EXPECT_TRUE(punc.on);  // not touched on the server's thread
    fake_fcitx::runTimers();
    EXPECT_FALSE(punc.on);
}

TEST_F(CompanionTest, StatusItemsFollowTheServiceThreadUnderTheClassicUi) {
    host().currentUI = "fcitx-classic-ui";
    fake_fcitx::runTimers();  // the host tick notes the user interface
    type("a ");
    ASSERT_TRUE(hostCallPosted(*state()->hostCalls));
    fake_fcitx::runTimers();
    EXPECT_TRUE(findStatus("wenlora-enzh")->visible);
}
