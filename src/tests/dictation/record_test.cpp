#include <gtest/gtest.h>

#include <portaudio.h>

#include <string>
#include <vector>

#include "record.h"

namespace {

struct Sink {
    std::vector<std::string> blocks;
    static void cb(const char* type, const char* data, int len, void* user) {
        EXPECT_STREQ(type, "AudioCBAudioData");
        static_cast<Sink*>(user)->blocks.emplace_back(data, len);
    }
};

TEST(Record, BlocksGoToTheRegisteredCallbackOnly) {
    Record rec;
    Sink sink;
    rec.AudioCBImpl("ab", 2);  // no callback yet: dropped
    EXPECT_EQ(rec.setAudioCb(Sink::cb, &sink), 0);
    rec.AudioCBImpl("cd", 2);
    EXPECT_EQ(rec.setAudioCb(nullptr, nullptr), 0);
    rec.AudioCBImpl("ef", 2);
    EXPECT_EQ(sink.blocks, (std::vector<std::string>{"cd"}));
}

// Every start initialises PortAudio; every stop or failed start must end
// it again, or the library stays initialised (and holds its devices).
TEST(Record, StartFailsCleanlyAndPortAudioIsBalanced) {
    Record rec;
    EXPECT_FALSE(rec.StartRecord(9999));  // no such device
    EXPECT_EQ(Pa_Terminate(), paNotInitialized);
    EXPECT_TRUE(rec.StopRecord());        // nothing open: nothing to do

    // The default device: none on a machine without audio hardware.
    if (rec.StartRecord(-1)) {
        EXPECT_TRUE(rec.StopRecord());
    }
    EXPECT_EQ(Pa_Terminate(), paNotInitialized);
}

}  // namespace
