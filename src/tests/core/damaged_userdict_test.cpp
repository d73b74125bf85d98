// A user dictionary that passes the container's checksum but holds bad word
// data (the fixture: a reading the decoder refuses, and a word trie that made
// libime crash on the save after the next learned word): refused, kept
// beside under another name, and learning and saving go on in an empty
// dictionary from which the next start loads.
//
// A dictionary of an older version holds its words only as libime's trie:
// it is converted once, by a program of its own, so a trie that crashes
// libime ends that program and never leaves a crash dump of the module's.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dumptool.h"

#include "real_engine.h"
#include "startup_resources.h"
#include "temp_home.h"
#include "zor_session.h"

using namespace wenlora::testing;

namespace {

std::string fixture() { return readFile(ZORATH_DAMAGED_USERDICT); }
std::string fixtureFile(const std::string& name) { return readFile(std::string(ZORATH_TEST_DATA) + "/" + name); }

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The saved block of the learned words (magic, version 1, tagged sections,
// CRC-32) with the given sections.
std::string userDataBlock(const std::vector<std::pair<char, std::string>>& sections) {
    std::string out = "ZORUDIC1";
    putU32(out, 1);
    putU32(out, static_cast<uint32_t>(sections.size()));
    for (const auto& section : sections) {
        putU32(out, static_cast<uint32_t>(section.first));
        putU32(out, static_cast<uint32_t>(section.second.size()));
        out += section.second;
    }
    putU32(out, crc32(out));
    return out;
}

// The text section of a saved block, or "<none>".
std::string wordsSection(const std::string& block) {
    size_t at = 16;
    while (at + 8 <= block.size() - 4) {
        const auto u32 = [&](size_t i) {
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<unsigned char>(block[i + k])) << (8 * k);
            return v;
        };
        const uint32_t tag = u32(at), length = u32(at + 4);
        if (tag == 'T') return block.substr(at + 8, length);
        at += 8 + length;
    }
    return "<none>";
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> files;
    listDir(folder, files);
    return files;
}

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

// The module's crash handler is installed, as in fcitx. An older file whose
// trie libime cannot walk is refused and set aside without a dump; a
// readable one is taken in and saved with its words as text, so no later
// start converts it again; a block with a text section, even an empty one,
// is never converted (its trie is not read at all).
TEST(OlderUserDictionary, IsConvertedByAProgramOfItsOwnAndOnlyOnce) {
    const std::string words = fixtureFile("old_trie_words.bin");
    const std::string crashing = fixtureFile("old_trie_crashing.bin");
    ASSERT_GT(words.size(), 100u);
    ASSERT_EQ(words.size(), crashing.size());
    const struct {
        const char* what;
        std::string block;
        bool setAside;
        bool keepsTheTriesWords;
    } cases[] = {
        {"a trie that crashes libime", userDataBlock({{'D', crashing}, {'H', ""}}), true, false},
        {"a readable trie", userDataBlock({{'D', words}, {'H', ""}}), false, true},
        {"an empty word list beside a bad trie", userDataBlock({{'T', ""}, {'D', crashing}, {'H', ""}}), false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dumps;
        RealEngine real([&](const std::string& dir) {
            DumpTool::getInstance()->setAppName("fcitx-wenlora");
            ASSERT_TRUE(DumpTool::getInstance()->installHandler());
            dumps = DumpTool::getInstance()->getDumpFilePath();
            writeFile(dir + "/userdict.bin", c.block);
        });
        ASSERT_EQ(0, real.loadResult());
        Engine& e = real.engine();
        EXPECT_EQ(std::vector<std::string>(), filesIn(dumps)) << "no crash dump";
        EXPECT_EQ(c.setAside ? 1u : 0u, setAsideFiles(real.userDir()).size());
        if (c.setAside) continue;

        // Saved with its words as text: a later start has nothing to convert.
        ASSERT_EQ(0, e.CommitUserWord(firstCode(e, "nihao"), 0));
        ASSERT_EQ(0, e.FlushUserWords());
        const std::string saved = wordsSection(readFile(real.userDir() + "/userdict.bin"));
        EXPECT_NE(std::string::npos, saved.find("你好 ni'hao")) << saved;
        EXPECT_EQ(c.keepsTheTriesWords, saved.find("泽洛 ze'luo") != std::string::npos) << saved;
    }
}

}  // namespace
