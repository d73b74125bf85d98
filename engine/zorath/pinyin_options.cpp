#include "pinyin_options.h"

#include <libime/pinyin/pinyinencoder.h>

#include "sdk/zorath_api.h"

namespace zorath {

uint32_t decoderFuzzyFlags(const PinyinOptions& options) {
    using libime::PinyinFuzzyFlag;
    // Inner segmentation lets "xian" also read as "xi'an"; partial finals let
    // an unfinished last syllable match.
    libime::PinyinFuzzyFlags flags{PinyinFuzzyFlag::Inner, PinyinFuzzyFlag::InnerShort,
                                   PinyinFuzzyFlag::PartialFinal};
    if (options.correction) {
        flags |= PinyinFuzzyFlag::CommonTypo;
        flags |= PinyinFuzzyFlag::VE_UE;
    }
    struct Pair {
        uint32_t bits;
        PinyinFuzzyFlag flag;
    };
    // The module sets both directions of a pair; either direction switches the
    // pair on in the decoder, which knows only symmetric pairs.
    static const Pair pairs[] = {
        {FUZZY_ZH_Z | FUZZY_Z_ZH, PinyinFuzzyFlag::Z_ZH},
        {FUZZY_CH_C | FUZZY_C_CH, PinyinFuzzyFlag::C_CH},
        {FUZZY_SH_S | FUZZY_S_SH, PinyinFuzzyFlag::S_SH},
        {FUZZY_F_H | FUZZY_H_F, PinyinFuzzyFlag::F_H},
        {FUZZY_L_N | FUZZY_N_L, PinyinFuzzyFlag::L_N},
        {FUZZY_ANG_AN | FUZZY_AN_ANG, PinyinFuzzyFlag::AN_ANG},
        {FUZZY_ANG_AN | FUZZY_AN_ANG, PinyinFuzzyFlag::IAN_IANG},
        {FUZZY_ANG_AN | FUZZY_AN_ANG, PinyinFuzzyFlag::UAN_UANG},
        {FUZZY_ENG_EN | FUZZY_EN_ENG, PinyinFuzzyFlag::EN_ENG},
        {FUZZY_ING_IN | FUZZY_IN_ING, PinyinFuzzyFlag::IN_ING},
    };
    for (const Pair& p : pairs) {
        if (options.fuzzyBits & p.bits) flags |= p.flag;
    }
    return static_cast<uint32_t>(flags.toInteger());
}

}  // namespace zorath
