// A command handler over the real phonetic engine, loaded once per test
// suite (loading takes most of a second) in a temporary HOME and prefix whose
// files are the build tree's staged installation.
#pragma once

#include "handler_fixture.h"
#include "real_engine.h"

class RealEngineHandlerTest : public HandlerTest {
protected:
    static void SetUpTestSuite() { real_ = new RealEngine(); }
    static void TearDownTestSuite() {
        delete real_;
        real_ = nullptr;
    }
    void SetUp() override {
        HandlerTest::SetUp();
        ASSERT_EQ(0, real_->loadResult());
        wapper->setZorEngineInst(&engine());
    }
    static Engine& engine() { return real_->engine(); }

    inline static RealEngine* real_ = nullptr;
};
