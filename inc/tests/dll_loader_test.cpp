/*
 * Checks that lw::dll_loader loads a shared library, resolves its entry points and closes it
 * again. Plugin supplies the getaddress() step, whose non-zero result makes loadmod() fail.
 * stillLoaded() then asks the dynamic loader itself whether the library is resident, so the tests
 * do not rely on loaded() alone.
 */
#include "lw_dll_loader.h"

#include <gtest/gtest.h>

namespace {

bool stillLoaded(const char* path) {
    // RTLD_NOLOAD yields a handle just when the library is already resident. That handle counts as
    // a reference, so it must be closed or the probe would keep the library loaded.
    void* h = ::dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
    if (h) ::dlclose(h);
    return h != nullptr;
}

class Plugin : public lw::dll_loader {
public:
    explicit Plugin(bool needMissing = false, bool probeOptional = false)
        : needMissing_(needMissing), probeOptional_(probeOptional) {}

    int getaddress() override {
        if (!resolve(answer, "plugin_answer")) return -1;
        if (probeOptional_) {
            int (*optional)() = nullptr;
            // The result is dropped on purpose, so a failed lookup here does not make getaddress()
            // return -1.
            resolve(optional, "plugin_optional_extra");  // may be absent
        }
        if (needMissing_ && !resolve(missing, "plugin_not_there")) return -1;
        return 0;
    }

    int (*answer)() = nullptr;
    int (*missing)() = nullptr;

private:
    bool needMissing_;
    bool probeOptional_;
};

TEST(DllLoader, LoadsAndResolvesEntryPoints) {
    Plugin p;
    ASSERT_EQ(p.loadmod(WENLORA_TEST_PLUGIN), 0);
    ASSERT_NE(p.answer, nullptr);
    EXPECT_EQ(p.answer(), 42);
    EXPECT_TRUE(stillLoaded(WENLORA_TEST_PLUGIN));
    EXPECT_EQ(p.freemod(), 0);
    EXPECT_FALSE(p.loaded());
    EXPECT_FALSE(stillLoaded(WENLORA_TEST_PLUGIN));
}

TEST(DllLoader, MissingFileFailsAndLeavesNothingOpen) {
    Plugin p;
    EXPECT_EQ(p.loadmod("/nonexistent/libnothing.so"), -1);
    EXPECT_FALSE(p.loaded());
    EXPECT_EQ(p.freemod(), 0);
}

TEST(DllLoader, MissingEntryPointClosesTheLibrary) {
    Plugin p(true);
    // plugin_answer resolves first and plugin_not_there does not, so the failure comes after a
    // successful dlopen.
    EXPECT_EQ(p.loadmod(WENLORA_TEST_PLUGIN), -1);
    EXPECT_FALSE(p.loaded());
    EXPECT_FALSE(stillLoaded(WENLORA_TEST_PLUGIN));
}

TEST(DllLoader, LeftoverLoaderMessagesDoNotFailALoad) {
    ::dlopen("/nonexistent/leaves-an-error.so", RTLD_LAZY);  // dlerror() now has text
    Plugin p(false, true);  // looks up an optional entry point that is absent
    EXPECT_EQ(p.loadmod(WENLORA_TEST_PLUGIN), 0);
    EXPECT_TRUE(p.loaded());
}

}  // namespace
