// A user dictionary that passes the container's checksum but holds bad word
// data (the fixture: a reading the decoder refuses, and a word trie that made
// libime crash on the save after the next learned word): refused, kept
// beside under another name, and learning and saving go on in an empty
// dictionary from which the next start loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_engine.h"
#include "startup_resources.h"
#include "temp_home.h"
#include "zor_session.h"

using namespace wenlora::testing;

namespace {

std::string fixture() { return readFile(ZORATH_DAMAGED_USERDICT); }

std::vector<std::string> setAsideFiles(const std::string& userDir) {
    std::vector<std::string> files, aside;
    listDir(userDir, files);
    for (const std::string& f : files) {
        if (f.find("/userdict.bin.damaged-") != std::string::npos) aside.push_back(f);
    }
    return aside;
}

// The internal code of the first candidate of `keys` in full pinyin.
std::u16string firstCode(Engine& e, const std::string& keys) {
    EngineInst* inst = e.NewEngineInst();
    std::u16string code;
    if (!inst) return code;
    e.SetParam(inst, ZOR_PARAM_METHOD, PY_26);
    inst->Control(CTRL_START_PROCESSING, 0);
    for (char k : keys) inst->ProcessKey(k, KP_KEY, 0);
    std::string word, pinyin;
    WordNode node{};
    inst->GetResult(0, word, pinyin, code, node);
    e.DeleteEngineInst(inst);
    return code;
}

TEST(DamagedUserDictionary, IsSetAsideAndLearningGoesOn) {
    ASSERT_GT(fixture().size(), 100u);
    std::string userDir;
    RealEngine real([&](const std::string& dir) {
        userDir = dir;
        writeFile(dir + "/userdict.bin", fixture());
    });
    ASSERT_EQ(0, real.loadResult());
    Engine& e = real.engine();
    const std::vector<std::string> aside = setAsideFiles(userDir);
    ASSERT_EQ(1u, aside.size());
    EXPECT_EQ(fixture(), readFile(aside[0]));
    EXPECT_FALSE(fileExists(userDir + "/userdict.bin"));

    // Five commits save the dictionary: the step that crashed.
    const std::u16string code = firstCode(e, "zeluo");
    ASSERT_FALSE(code.empty());
    for (int i = 0; i < Engine::PER_COUNT; ++i) ASSERT_EQ(0, e.CommitUserWord(code, 0));
    const std::string saved = readFile(userDir + "/userdict.bin");
    ASSERT_FALSE(saved.empty());

    // What was saved loads again, and the damaged file stays as it was.
    ASSERT_EQ(0, e.UnloadResource(RESID_USER_DICT));
    ASSERT_EQ(0, e.LoadResource({{"USER_DICT", userDir + "/userdict.bin", RESID_USER_DICT}}));
    EXPECT_EQ(1u, setAsideFiles(userDir).size());
    EXPECT_EQ(saved, readFile(userDir + "/userdict.bin"));
}

}  // namespace
