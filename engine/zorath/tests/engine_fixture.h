// A test fixture over the module's own binding (module_engine.h): the staged
// libzorath.so loaded from a temporary install prefix with the start-up
// resources, the way the module loads it.
//
// The contract of the entry points themselves (bad records, buffer sizes,
// parameters the module never sends) is tested through `EntryPoints`, the
// named symbols of the same library, on an engine of its own.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module_engine.h"

namespace zorath {
namespace testing {

// The library's named entry points, for the contract tests, and (given a
// resource folder) one engine of their own.
struct EntryPoints {
    explicit EntryPoints(const std::string& resourceDir = std::string());
    ~EntryPoints();
    EntryPoints(const EntryPoints&) = delete;
    EntryPoints& operator=(const EntryPoints&) = delete;
    void* symbol(const char* name) const;

    ZorInterface* engine = nullptr;
    ZorFn_CreateInst createInst = nullptr;
    ZorFn_DestoryInst destroyInst = nullptr;
    ZorFn_SetParam setParam = nullptr;
    ZorFn_GetParam getParam = nullptr;
    ZorFn_ProcessKeys processKeys = nullptr;
    ZorFn_GetResult getResult = nullptr;
    ZorFn_UtilSimpleToTrad simpleToTrad = nullptr;
    ZorFn_ResLoad resLoad = nullptr;
    ZorFn_ResSave resSave = nullptr;
    ZorFn_ResQuery resQuery = nullptr;
    ZorFn_ResModify resModify = nullptr;

private:
    void* handle_ = nullptr;
    ZorFn_Destory destroy_ = nullptr;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        real_ = std::make_unique<RealEngine>();
        ASSERT_EQ(real_->loadResult(), 0);
        engine_ = std::make_unique<ModuleEngine>(*real_);
    }
    void TearDown() override {
        engine_.reset();
        real_.reset();
    }

    ModuleEngine& engine() { return *engine_; }
    std::string resourceDir() const { return real_->userDir() + "/res"; }
    const std::string& userDir() const { return real_->userDir(); }

    // The first candidate's text after typing `keys` on a fresh instance.
    std::string firstCandidate(int method, const std::string& keys, int plan = 0, uint32_t fuzzy = 0) {
        Session s(*engine_, method, plan, fuzzy);
        if (!s.ok() || s.type(keys) != 0) return "<refused>";
        Result r;
        return s.result(0, r) ? r.text : "<none>";
    }

    // The first candidate as "text|reading", "<none>" when there is none.
    static std::string first(Session& s) {
        Result r;
        return s.result(0, r) ? r.text + "|" + r.pinyin : "<none>";
    }

private:
    std::unique_ptr<RealEngine> real_;
    std::unique_ptr<ModuleEngine> engine_;
};

}  // namespace testing
}  // namespace zorath
