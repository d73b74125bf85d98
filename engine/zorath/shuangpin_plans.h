// The seven double-pinyin plans the settings offer, as decoder profiles.
#pragma once

#include <memory>

namespace libime {
class ShuangpinProfile;
}

namespace zorath {

constexpr int kFirstPlan = 1;
constexpr int kLastPlan = 7;

// The profile of plan 1..7 (智能ABC, 微软, 拼音加加, 小鹤, 紫光, 自然码,
// 搜狗); an unknown number gives plan 1. Profiles are built once and shared.
std::shared_ptr<const libime::ShuangpinProfile> shuangpinProfile(int plan);

// Whether the plan uses ";" as a key (the module sends it as "'").
bool planUsesSemicolon(int plan);

}  // namespace zorath
