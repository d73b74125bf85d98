// What loading the module brings into fcitx before anyone types: the
// libraries only a rarely used feature needs stay out of its load path and
// are opened when that feature is first used.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string mappedFiles() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str();
}

TEST(ModuleLoadPath, LibrariesOfTheCompanionServerAndDictationAreNotLoadedWithTheModule) {
    void* module = ::dlopen(FCITX_NORVISH_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    ASSERT_NE(::dlsym(module, "ime"), nullptr);
    const std::string maps = mappedFiles();
    // The companion server (gRPC, protobuf, abseil), opened when it starts;
    // microphone capture (PortAudio and the sound systems it loads), opened
    // with the first recording.
    for (const char* library : {"libgrpc", "libprotobuf", "libabsl", "libportaudio", "libjack", "libasound"}) {
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped:\n" << maps;
    }
}

}  // namespace
