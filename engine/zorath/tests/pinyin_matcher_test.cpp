// The engine's matching must report exactly what libime's own matching
// reports for the same dictionaries: the same words, on the same segment
// paths, at the same costs, with the same pinyin, in the same order, key
// after key as the typing session decodes them. Checked with the system
// words mapped from the table made at build time, and read from libime's
// trie where that table cannot be used.
#include <gtest/gtest.h>

#include <libime/core/segmentgraph.h>
#include <libime/core/userlanguagemodel.h>
#include <libime/pinyin/pinyincontext.h>
#include <libime/pinyin/pinyindecoder.h>
#include <libime/pinyin/pinyinencoder.h>
#include <libime/pinyin/pinyinime.h>
#include <libime/pinyin/pinyinmatchstate.h>
#include <libime/pinyin/shuangpinprofile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "best_sentences.h"
#include "key_graph.h"
#include "pinyin_matcher.h"
#include "ranking_decoder.h"
#include "temp_home.h"

#ifndef ZORATH_LIBIME_DATADIR
#define ZORATH_LIBIME_DATADIR "/usr/share/libime"
#endif

namespace zorath {
namespace {

using libime::PinyinFuzzyFlag;
using libime::PinyinFuzzyFlags;
using Nodes = std::unordered_set<const libime::SegmentGraphNode*>;

const PinyinFuzzyFlags kTyping{PinyinFuzzyFlag::Inner, PinyinFuzzyFlag::InnerShort, PinyinFuzzyFlag::PartialFinal,
                               PinyinFuzzyFlag::CommonTypo, PinyinFuzzyFlag::VE_UE};
const PinyinFuzzyFlags kEveryPair{kTyping | PinyinFuzzyFlag::Z_ZH | PinyinFuzzyFlag::C_CH | PinyinFuzzyFlag::S_SH |
                                  PinyinFuzzyFlag::L_N | PinyinFuzzyFlag::F_H | PinyinFuzzyFlag::AN_ANG |
                                  PinyinFuzzyFlag::EN_ENG | PinyinFuzzyFlag::IN_ING | PinyinFuzzyFlag::IAN_IANG |
                                  PinyinFuzzyFlag::UAN_UANG | PinyinFuzzyFlag::U_OU | PinyinFuzzyFlag::V_U};

// The user's words and a category dictionary, in every dictionary compared.
void addOwnWords(libime::PinyinDictionary& dict) {
    dict.addWord(libime::PinyinDictionary::UserDict, "ni'hao", "你号");
    dict.addWord(libime::PinyinDictionary::UserDict, "xi'an", "西安城");
    dict.addWord(libime::PinyinDictionary::UserDict, "zhong'guo'ren", "中过人");
    dict.addEmptyDict();
    dict.addWord(libime::PinyinDictionary::UserDict + 1, "ma'nong'ge", "码农哥", -1.5F);
    dict.addWord(libime::PinyinDictionary::UserDict + 1, "ni", "妮妮", -0.5F);
}

// What one call of the matching reported, a line a word.
struct Recorder {
    const libime::LanguageModelBase* model = nullptr;
    std::vector<std::string> lines;
    Nodes ended;  // nodes words end at: the decoder leaves them alone next time
    libime::GraphMatchCallback callback() {
        return [this](const libime::SegmentGraphPath& path, libime::WordNode& word, float cost,
                      std::unique_ptr<libime::LatticeNodeData> data) {
            std::string line;
            for (const auto* node : path) line += std::to_string(node->index()) + ">";
            uint32_t bits;
            std::memcpy(&bits, &cost, sizeof bits);
            // The word's number in the model, as the decoder takes it: the
            // table's own, or looked up.
            libime::WordIndex index = word.idx() == libime::InvalidWordIndex ? model->index(word.word()) : word.idx();
            line += " " + std::string(word.word()) + " " + std::to_string(bits) + " " + pinyinOf(data.get()) + " " +
                    std::to_string(index);
            lines.push_back(line);
            ended.insert(path.back());
        };
    }
    static std::string pinyinOf(const libime::LatticeNodeData* data) {
        const auto* spelled = dynamic_cast<const SpelledWord*>(data);
        return spelled ? spelled->encodedPinyin : "-";
    }
};

// One side of the comparison: a dictionary, its graph and what it matched.
class Side {
public:
    virtual ~Side() = default;
    explicit Side(const libime::LanguageModelBase& model) { recorder_.model = &model; }
    // The keys as typed so far, then what matching them reported.
    std::vector<std::string> type(const std::string& keys, const libime::ShuangpinProfile* plan) {
        libime::SegmentGraph next = plan ? libime::PinyinEncoder::parseUserShuangpin(keys, *plan, flags_)
                                         : libime::PinyinEncoder::parseUserPinyin(keys, flags_);
        graph_.merge(next, [this](const Nodes& gone) {
            for (const auto* node : gone) recorder_.ended.erase(node);
            discard(gone);
        });
        recorder_.ended.insert(&graph_.start());
        Nodes ignore = recorder_.ended;
        recorder_.lines.clear();
        match(graph_, ignore);
        return recorder_.lines;
    }

protected:
    virtual void discard(const Nodes& gone) = 0;
    virtual void match(const libime::SegmentGraph& graph, const Nodes& ignore) = 0;

    PinyinFuzzyFlags flags_;
    libime::SegmentGraph graph_;
    Recorder recorder_;
};

// libime's matching. Its words carry data only libime's decoder reads: a
// node made from it tells their pinyin, recorded as ours is.
class Theirs final : public Side {
    struct NodeMaker : libime::PinyinDecoder {
        using PinyinDecoder::PinyinDecoder;
        using PinyinDecoder::createLatticeNode;
    };


public:
    Theirs(libime::PinyinIME& ime, PinyinFuzzyFlags flags, bool doublePinyin)
        : Side(*ime.model()), context_(&ime), state_(&context_) {
        flags_ = flags;
        ime.setFuzzyFlags(flags);
        context_.setUseShuangpin(doublePinyin);
        dict_ = ime.dict();
        decoder_ = std::make_unique<NodeMaker>(dict_, ime.model());
    }

private:
    void discard(const Nodes& gone) override { state_.discardNode(gone); }
    void match(const libime::SegmentGraph& graph, const Nodes& ignore) override {
        auto record = recorder_.callback();
        dict_->matchPrefix(
            graph,
            [&](const libime::SegmentGraphPath& path, libime::WordNode& word, float cost,
                std::unique_ptr<libime::LatticeNodeData> data) {
                std::string pinyin = "-";
                if (data) {
                    // libime's decoder turns its data into a node that tells the pinyin.
                    std::unique_ptr<libime::LatticeNode> node(decoder_->createLatticeNode(
                        graph, context_.ime()->model(), word.word(), 0, path, libime::State(), cost, std::move(data),
                        true));
                    pinyin = static_cast<libime::PinyinLatticeNode&>(*node).encodedPinyin();
                }
                record(path, word, cost, pinyin == "-" ? nullptr : std::make_unique<SpelledWord>(pinyin));
            },
            ignore, &state_);
    }

    libime::PinyinContext context_;
    libime::PinyinMatchState state_;
    const libime::PinyinDictionary* dict_;
    std::unique_ptr<NodeMaker> decoder_;
};

class Ours final : public Side {
public:
    Ours(const PinyinWordsDictionary& dict, const libime::LanguageModelBase& model, PinyinFuzzyFlags flags,
         std::shared_ptr<const libime::ShuangpinProfile> plan)
        : Side(model), dict_(dict) {
        flags_ = flags;
        paths_.setReading(flags, std::move(plan));
    }

private:
    void discard(const Nodes& gone) override { paths_.discardNodes(gone); }
    void match(const libime::SegmentGraph& graph, const Nodes& ignore) override {
        dict_.matchPrefix(graph, recorder_.callback(), ignore, &paths_);
    }

    const PinyinWordsDictionary& dict_;
    MatchedPaths paths_;
};

class PinyinMatcherTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        auto lm = libime::DefaultLanguageModelResolver::instance().languageModelFileForLanguage("zh_CN");
        ASSERT_TRUE(lm);
        auto dict = std::make_unique<libime::PinyinDictionary>();
        dict->load(libime::PinyinDictionary::SystemDict, ZORATH_LIBIME_DATADIR "/sc.dict",
                   libime::PinyinDictFormat::Binary);
        // The table as the build makes it, from libime's system words.
        wenlora::testing::TempDir dir;
        const std::string table = dir.file("pinyin_words.index");
        {
            std::ofstream out(table, std::ios::binary);
            out << pinyinWordsImage(*pinyinWordsOfTrie(*dict, libime::PinyinDictionary::SystemDict),
                                    libime::LanguageModel(lm));
        }
        addOwnWords(*dict);
        theirs_ = new libime::PinyinIME(std::move(dict), std::make_unique<libime::UserLanguageModel>(lm));
        model_ = theirs_->model();
        std::string why;
        auto words = mapPinyinWords(table, why);
        ASSERT_TRUE(words) << why;
        mapped_ = new PinyinWordsDictionary(std::move(words));
        mapped_->useModel(*model_);
        addOwnWords(*mapped_);
        inTrie_ = new PinyinWordsDictionary(nullptr);
        inTrie_->load(libime::PinyinDictionary::SystemDict, ZORATH_LIBIME_DATADIR "/sc.dict",
                      libime::PinyinDictFormat::Binary);
        addOwnWords(*inTrie_);
    }
    static void TearDownTestSuite() {
        delete theirs_;
        delete mapped_;
        delete inTrie_;
    }

    // Types `keys` one at a time on libime's matching and on each of ours,
    // comparing what every key reported.
    void compare(const std::string& keys, PinyinFuzzyFlags flags, libime::ShuangpinBuiltinProfile* planName) {
        std::shared_ptr<const libime::ShuangpinProfile> plan;
        if (planName) {
            plan = std::make_shared<libime::ShuangpinProfile>(*planName);
            theirs_->setShuangpinProfile(plan);
        }
        Theirs reference(*theirs_, flags, plan != nullptr);
        Ours fromTable(*mapped_, *model_, flags, plan);
        Ours fromTrie(*inTrie_, *model_, flags, plan);
        for (size_t n = 1; n <= keys.size(); ++n) {
            const std::string typed = keys.substr(0, n);
            SCOPED_TRACE(typed);
            const auto want = reference.type(typed, plan.get());
            EXPECT_EQ(fromTable.type(typed, plan.get()), want);
            EXPECT_EQ(fromTrie.type(typed, plan.get()), want);
            if (HasFailure()) return;
        }
    }

    static libime::PinyinIME* theirs_;
    static const libime::LanguageModelBase* model_;
    static PinyinWordsDictionary* mapped_;
    static PinyinWordsDictionary* inTrie_;
};

libime::PinyinIME* PinyinMatcherTest::theirs_ = nullptr;
const libime::LanguageModelBase* PinyinMatcherTest::model_ = nullptr;
PinyinWordsDictionary* PinyinMatcherTest::mapped_ = nullptr;
PinyinWordsDictionary* PinyinMatcherTest::inTrie_ = nullptr;

TEST_F(PinyinMatcherTest, FullPinyinKeyByKeyAsLibimeMatchesIt) {
    // Whole syllables, initials alone, inner splits (xian, fangan), typos and
    // fuzzy pairs, separators (at the end, doubled, between), the user's and
    // the category's words, a long sentence, letters no syllable starts.
    const char* const keys[] = {"nihao",         "xian",       "xi'an",    "fangan", "zhongguorenmin", "nhzg",
                                "manongge",      "lvsenve",    "shi'",     "a''ba",  "woxiangqubeijingkankan",
                                "zhuangshishu", "iuv",         "ceshi'ni", "gnag",   "nvhai"};
    for (PinyinFuzzyFlags flags : {PinyinFuzzyFlags(PinyinFuzzyFlag::None), kTyping, kEveryPair}) {
        for (const char* k : keys) {
            SCOPED_TRACE(std::string(k) + " flags " + std::to_string(static_cast<uint32_t>(flags)));
            compare(k, flags, nullptr);
        }
    }
}

// The decoder drops a word between two inner nodes once the frame holds
// better ones; the engine does not make such a word at all. Every node kept,
// its cost and score, and the sentences must come out the same, key by key.
TEST_F(PinyinMatcherTest, WordsTheDecoderWouldDropAreNotMadeAndNothingElseChanges) {
    constexpr size_t kFrame = 20;
    RankingDecoder decoder(mapped_, model_);
    auto lattice = [&](const std::string& keys, bool skipDropped) {
        libime::SegmentGraph graph;
        libime::Lattice built;
        MatchedPaths paths;
        paths.setReading(kTyping, nullptr);
        std::vector<std::string> lines;
        for (size_t n = 1; n <= keys.size(); ++n) {
            libime::SegmentGraph next = libime::PinyinEncoder::parseUserPinyin(keys.substr(0, n), kTyping);
            graph.merge(next, [&](const Nodes& gone) {
                built.discardNode(gone);
                paths.discardNodes(gone);
            });
            decoder.startDecoding(skipDropped ? kFrame : 0);
            decoder.decode(built, graph, 2, model_->nullState(), 0, 0, 20, kFrame, &paths);
            // The decoder hands its frames over in no fixed order: compared as sets.
            std::vector<std::string> step;
            graph.bfs(&graph.start(), [&](const libime::SegmentGraphBase&, const libime::SegmentGraphNode* node) {
                for (const auto& made : built.nodes(node)) {
                    const std::string from = made.from() ? std::to_string(made.from()->index()) : "^";
                    step.push_back(from + ">" + std::to_string(node->index()) +
                                   " " + std::string(made.word()) + " " + std::to_string(made.cost()) + " " +
                                   std::to_string(made.score()));
                }
                return true;
            });
            std::sort(step.begin(), step.end());
            lines.insert(lines.end(), step.begin(), step.end());
            for (size_t i = 0; i < built.sentenceSize(); ++i) lines.push_back(built.sentence(i).toString());
        }
        return lines;
    };
    for (const char* keys : {"nihao", "woxiangqubeijingkankan", "zhongguorenmin", "xianzai", "nhzgr"}) {
        SCOPED_TRACE(keys);
        const auto made = lattice(keys, true);
        EXPECT_EQ(made, lattice(keys, false));
        EXPECT_GT(made.size(), 100u);
    }
}

// The engine keeps each reading's graph from key to key (key_graph.h): the
// node where a key changes the graph's way on stays, with the words ending
// there, instead of being replaced. Key by key, typing on and taking keys
// back, the graph must be the one parsed afresh (same nodes, same edges in
// the same order) and the lattice must hold what one built afresh holds,
// with the same sentences.
TEST_F(PinyinMatcherTest, AGraphKeptFromKeyToKeyDecodesAsOneBuiltAfresh) {
    constexpr size_t kFrame = 20;
    RankingDecoder decoder(mapped_, model_);
    auto shape = [](const libime::SegmentGraph& graph) {
        std::string out = graph.data() + ":";
        for (size_t i = 0; i <= graph.size(); ++i) {
            for (const auto& node : graph.nodes(i)) {
                out += " " + std::to_string(i) + "<";
                for (const auto& prev : node.prevs()) out += std::to_string(prev.index()) + ",";
                out += ">";
                for (const auto& next : node.nexts()) out += std::to_string(next.index()) + ",";
            }
        }
        return out;
    };
    auto decoded = [&](const libime::SegmentGraph& graph, libime::Lattice& built, MatchedPaths& paths) {
        decoder.startDecoding(kFrame);
        decoder.decode(built, graph, 2, model_->nullState(), 0, 0, 20, kFrame, &paths);
        std::vector<std::string> lines;
        graph.bfs(&graph.start(), [&](const libime::SegmentGraphBase&, const libime::SegmentGraphNode* node) {
            for (const auto& made : built.nodes(node)) {
                const std::string from = made.from() ? std::to_string(made.from()->index()) : "^";
                const std::string prev = made.prev() ? std::string(made.prev()->word()) : "^";
                lines.push_back(from + ">" + std::to_string(node->index()) + " " + std::string(made.word()) + " " +
                                std::to_string(made.cost()) + " " + std::to_string(made.score()) + " " + prev);
            }
            return true;
        });
        // Nodes of equal score come in no fixed order: compared as sets.
        std::sort(lines.begin(), lines.end());
        for (size_t i = 0; i < built.sentenceSize(); ++i) lines.push_back(built.sentence(i).toString());
        return lines;
    };
    auto steps = [](const std::string& typed, size_t back, const std::string& then) {
        std::vector<std::string> out;
        for (size_t n = 1; n <= typed.size(); ++n) out.push_back(typed.substr(0, n));
        for (size_t n = 1; n <= back; ++n) out.push_back(typed.substr(0, typed.size() - n));
        for (size_t n = 1; n <= then.size(); ++n) out.push_back(out.back() + then.substr(n - 1, 1));
        return out;
    };
    const libime::ShuangpinProfile ziranma(libime::ShuangpinBuiltinProfile::Ziranma);
    struct Case {
        std::vector<std::string> keys;
        const libime::ShuangpinProfile* plan;
    };
    const Case cases[] = {{steps("woxiangqubeijingkankan", 4, "ba"), nullptr},
                          {steps("nihao", 3, "en'shi"), nullptr},
                          {steps("xi'an", 2, "anfangan"), nullptr},
                          {steps("zhongguorenmin", 5, "''ba'"), nullptr},
                          {steps("nhzgr", 1, "xian"), nullptr},
                          {steps("shi'", 0, "jie''a"), nullptr},
                          {steps("wouijqbzjkkj", 3, "nihk"), &ziranma}};
    size_t kept = 0;
    for (const Case& c : cases) {
        KeyGraph graph;
        libime::Lattice built;
        MatchedPaths paths;
        paths.setReading(kTyping, nullptr);
        for (const std::string& keys : c.keys) {
            SCOPED_TRACE(keys);
            auto parse = [&] {
                return c.plan ? libime::PinyinEncoder::parseUserShuangpin(keys, *c.plan, kTyping)
                              : libime::PinyinEncoder::parseUserPinyin(keys, kTyping);
            };
            libime::SegmentGraph next = parse();
            const size_t before = graph.size();
            const auto* stays = graph.update(next, [&](const Nodes& gone) {
                built.discardNode(gone);
                paths.discardNodes(gone);
            });
            if (stays) {
                paths.rematch(stays);
                EXPECT_LE(stays->index(), before);
                ++kept;
            }
            libime::SegmentGraph afresh = parse();
            ASSERT_EQ(shape(graph), shape(afresh));
            libime::Lattice builtAfresh;
            MatchedPaths pathsAfresh;
            pathsAfresh.setReading(kTyping, nullptr);
            EXPECT_EQ(decoded(graph, built, paths), decoded(afresh, builtAfresh, pathsAfresh));
        }
    }
    EXPECT_GT(kept, 50u);
}

// The engine asks the decoder for its best sentence alone and finds the n
// best itself, scoring a word after a predecessor only when that can still
// matter: the same sentences in the same order with the same scores, key by
// key, from the start of a text or after a word, with the decoder's limits
// off and on.
TEST_F(PinyinMatcherTest, TheBestSentencesAreTheDecodersOwn) {
    constexpr float kNoLimit = std::numeric_limits<float>::max();
    RankingDecoder decoder(mapped_, model_);
    const libime::WordNode before("我们", model_->index("我们"));
    libime::State afterWord;
    model_->score(model_->beginState(), before, afterWord);
    struct Case {
        size_t nbest;
        float max, min;
        const libime::State* state;
    };
    const Case cases[] = {{2, kNoLimit, -kNoLimit, &model_->nullState()},
                          {2, kNoLimit, -kNoLimit, &afterWord},
                          {5, 3.0F, -6.0F, &model_->nullState()},
                          {8, kNoLimit, -kNoLimit, &afterWord}};
    size_t compared = 0;
    for (const Case& c : cases) {
        for (const char* keys : {"nihao", "woxiangqubeijingkankan", "zhongguorenmin", "nhzgr", "shi'", "xian"}) {
            SCOPED_TRACE(std::string(keys) + " n " + std::to_string(c.nbest));
            libime::SegmentGraph graph;
            libime::Lattice built;
            MatchedPaths paths;
            paths.setReading(kTyping, nullptr);
            for (size_t n = 1; n <= std::strlen(keys); ++n) {
                libime::SegmentGraph next = libime::PinyinEncoder::parseUserPinyin(std::string(keys, n), kTyping);
                graph.merge(next, [&](const Nodes& gone) {
                    built.discardNode(gone);
                    paths.discardNodes(gone);
                });
                decoder.startDecoding(20);
                decoder.decode(built, graph, c.nbest, *c.state, c.max, c.min, 20, 20, &paths);
                const auto ours = bestSentences(built, graph, *model_, c.nbest, c.max, c.min);
                ASSERT_EQ(ours.size(), built.sentenceSize()) << n;
                for (size_t i = 0; i < ours.size(); ++i) {
                    EXPECT_EQ(ours[i].toString(), built.sentence(i).toString()) << n;
                    EXPECT_EQ(ours[i].score(), built.sentence(i).score()) << n;
                    EXPECT_EQ(ours[i].sentence(), built.sentence(i).sentence()) << n;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 500u);
}

TEST_F(PinyinMatcherTest, DoublePinyinKeyByKeyAsLibimeMatchesIt) {
    auto plan = libime::ShuangpinBuiltinProfile::Ziranma;
    for (const char* k : {"nihk", "vsgo", "wouijqbzjkkj", "a;b", "ni;"}) {
        SCOPED_TRACE(k);
        compare(k, kTyping | PinyinFuzzyFlag::PartialSp, &plan);
    }
}

}  // namespace
}  // namespace zorath
