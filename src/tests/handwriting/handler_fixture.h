// A command handler over a recording server and key injector: a test sends a
// request as the companion server would and reads the answers it caused.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CompanionFakes.h"
#include "grpcWapper.h"

class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GrpcWapperTimings timings;
        timings.servicePeriod = std::chrono::hours(1);  // no service passes while a test runs
        wapper = std::make_unique<GrpcWapper>(&server, &keys, timings);
    }
    void TearDown() override {
        if (wapper) wapper->Shutdown();
    }
    // A fresh handler that keeps the recogniser for `linger` after the last
    // pad left.
    void Recreate(std::chrono::milliseconds linger) {
        wapper.reset();
        GrpcWapperTimings timings;
        timings.servicePeriod = std::chrono::hours(1);
        timings.recogniserLinger = linger;
        wapper = std::make_unique<GrpcWapper>(&server, &keys, timings);
    }

    static ImeParamsBody Request(const std::string& client, const std::string& command, const ImeGrpcParam& params,
                                 const std::string& data) {
        return ImeParamsBody(client, command, params, data, false, 0, std::string(), false);
    }
    // Hands `body` to the handler; the answers sent meanwhile.
    std::vector<ImeParamsBody> Send(ImeParamsBody body) {
        const size_t before = server.sent().size();
        wapper->onNotify(body);
        const std::vector<ImeParamsBody> all = server.sent();
        return std::vector<ImeParamsBody>(all.begin() + static_cast<long>(before), all.end());
    }

    FakeServer server;
    RecordingKeys keys;
    std::unique_ptr<GrpcWapper> wapper;
};

// `answers` is exactly one answer with these fields.
inline void ExpectOneAnswer(const std::vector<ImeParamsBody>& answers, const std::string& client,
                            const std::string& command, bool response, int code, const std::string& errstr,
                            const std::string& data) {
    ASSERT_EQ(answers.size(), 1u);
    const ImeParamsBody& a = answers[0];
    EXPECT_EQ(a.clientname, client);
    EXPECT_EQ(a.command, command);
    EXPECT_EQ(a.response, response);
    EXPECT_EQ(a.errcode, code);
    EXPECT_EQ(a.errstr, errstr);
    EXPECT_EQ(a.data, data);
}
