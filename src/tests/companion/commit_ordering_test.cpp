// The whole road of a companion commit: client library -> server -> handler
// -> commit queue -> Pause keys -> the module's key handler.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CompanionFakes.h"
#include "Eventually.h"
#include "ImeGrpcClientMgr.h"
#include "ImeGrpcSvrRstMgr.h"
#include "grpcWapper.h"
#include "imeconfmgr.h"
#include "temp_home.h"

namespace {

// Sends numbered texts through a real client and server and checks that they come out in order,
// with one Pause for each.
TEST(CompanionCommits, AThousandQuickCommitsArriveInOrder) {
    // Declared first, so it is destroyed last and outlives the server, the handler and the link.
    wenlora::testing::TempHome home;
    ServerOptions options;
    // With four processing threads the order is not simply that of a single worker.
    options.processThreads = 4;
    ImeGrpcSvrRstMgr server(options);
    RecordingKeys keys;
    GrpcWapperTimings timings;
    timings.servicePeriod = std::chrono::hours(1);  // every Pause below answers a request
    GrpcWapper wapper(&server, &keys, timings);
    ASSERT_EQ(wapper.StartServer(), 0);
    // Only the address serves as the record; static storage keeps it valid for the whole test.
    static char record;
    wapper.setGlobalIme(reinterpret_cast<_FcitxRime*>(&record), "test");

    LinkTimings linkTimings;
    linkTimings.scanPeriod = std::chrono::milliseconds(10);
    ImeGrpcClientMgr link(linkTimings);
    link.NewGrpcClient("wenloraSpecificSymbol");
    link.GlobalInitalizeGrpc();
    // The link comes up in the background. Each send below must return 0, so sending starts only
    // after the connection is seen.
    ASSERT_TRUE(eventually([&] { return link.isConnected("wenloraSpecificSymbol"); }));

    const int kCount = 1000;
    for (int i = 0; i < kCount; ++i) {
        ImeParamsBody body("wenloraSpecificSymbol", "commit", ImeGrpcParam{{"str", std::to_string(i)}}, "", false, 0,
                           "", false);
        ASSERT_EQ(link.AsyncSendData(body), 0);
    }

    // The fcitx thread: each Pause key takes one entry.
    std::vector<std::string> committed;
    size_t seen = 0;
    while (committed.size() < static_cast<size_t>(kCount) && keys.waitBeyond(seen, std::chrono::seconds(30))) {
        // The count is read before the entry is taken, because taking one can send the next Pause.
        // Read afterwards, that Pause would count as seen and the loop would wait 30 seconds for a
        // key that had already come.
        seen = keys.count();
        GrpcWapper::_GrpcCommitContext context;
        if (wapper.getCommit(context)) committed.push_back(context.str);
    }
    // A timeout above leaves the list short; stopping here keeps the index in the next loop in
    // range.
    ASSERT_EQ(committed.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(committed[i], std::to_string(i));
    EXPECT_EQ(keys.count(), static_cast<size_t>(kCount)) << "exactly one Pause per entry";

    // The client stops before the server it is connected to; the port is looked up only after both
    // are down.
    link.Stop();
    wapper.Shutdown();
    EXPECT_EQ(ImeConfMgr::instance()->loadLocalPort(), 0) << "a clean stop withdraws the port";
}

}  // namespace
