// A test fixture that loads libzorath.so from the staged install prefix the
// way the module does, creates an engine on a temporary resource folder and
// loads the shipped system resources.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine_driver.h"
#include "temp_home.h"

namespace zorath {
namespace testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        lib_ = std::make_unique<driver::EngineLibrary>();
        ASSERT_TRUE(lib_->ok()) << lib_->error();
        engine_ = std::make_unique<driver::Engine>(*lib_, resDir_.path());
        ASSERT_TRUE(engine_->ok());
        ASSERT_EQ(engine_->loadSystemResources(), 0);
        ASSERT_EQ(engine_->load(RESID_USER_DICT, "USER_DICT", ""), 0);
    }
    void TearDown() override {
        engine_.reset();
        lib_.reset();
    }

    driver::Engine& engine() { return *engine_; }
    const std::string& resourceDir() const { return resDir_.path(); }

    // The first candidate's text after typing `keys` on a fresh instance.
    std::string firstCandidate(int method, const std::string& keys, int plan = 0, uint32_t fuzzy = 0) {
        driver::Session s(*engine_, method, plan, fuzzy);
        if (!s.ok() || s.type(keys) != 0) return "<refused>";
        driver::Result r;
        return s.result(0, r) ? r.text : "<none>";
    }

    // The first candidate as "text|reading", "<none>" when there is none.
    static std::string first(driver::Session& s) {
        driver::Result r;
        return s.result(0, r) ? r.text + "|" + r.pinyin : "<none>";
    }

private:
    wenlora::testing::TempDir resDir_{"zorath-res"};
    std::unique_ptr<driver::EngineLibrary> lib_;
    std::unique_ptr<driver::Engine> engine_;
};

}  // namespace testing
}  // namespace zorath
