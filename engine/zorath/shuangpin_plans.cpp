#include "shuangpin_plans.h"

#include <libime/pinyin/shuangpinprofile.h>

#include <array>
#include <mutex>
#include <sstream>

namespace zorath {
namespace {

// Plan 7 is not built into the decoder: the MS layout, except that "ve"
// sits on T only (V carries "ui" alone). The scheme name must differ from the
// decoder's built-in names, or the built-in table would be used instead.
const char kPlan7Profile[] =
    "方案名称=搜狗双拼方案\n"
    "=o\n"
    "zh=v\nch=i\nsh=u\n"
    "iu=q\nia=w\nua=w\ner=r\nuan=r\nue=t\nve=t\nuai=y\nv=y\nuo=o\nun=p\n"
    "iong=s\nong=s\niang=d\nuang=d\nen=f\neng=g\nang=h\nan=j\nao=k\nai=l\n"
    "ing=;\nei=z\nie=x\niao=c\nui=v\nou=b\nin=n\nian=m\n";

std::shared_ptr<const libime::ShuangpinProfile> build(int plan) {
    using libime::ShuangpinBuiltinProfile;
    switch (plan) {
    case 2: return std::make_shared<libime::ShuangpinProfile>(ShuangpinBuiltinProfile::MS);
    case 3: return std::make_shared<libime::ShuangpinProfile>(ShuangpinBuiltinProfile::PinyinJiajia);
    case 4: return std::make_shared<libime::ShuangpinProfile>(ShuangpinBuiltinProfile::Xiaohe);
    case 5: return std::make_shared<libime::ShuangpinProfile>(ShuangpinBuiltinProfile::Ziguang);
    case 6: return std::make_shared<libime::ShuangpinProfile>(ShuangpinBuiltinProfile::Ziranma);
    case 7: {
        std::istringstream in(kPlan7Profile);
        return std::make_shared<libime::ShuangpinProfile>(in);
    }
    default: return std::make_shared<libime::ShuangpinProfile>(ShuangpinBuiltinProfile::ABC);
    }
}

}  // namespace

std::shared_ptr<const libime::ShuangpinProfile> shuangpinProfile(int plan) {
    static std::mutex lock;
    static std::array<std::shared_ptr<const libime::ShuangpinProfile>, kLastPlan + 1> cache;
    if (plan < kFirstPlan || plan > kLastPlan) plan = kFirstPlan;
    std::lock_guard<std::mutex> guard(lock);
    if (!cache[plan]) cache[plan] = build(plan);
    return cache[plan];
}

bool planUsesSemicolon(int plan) {
    const auto& valid = shuangpinProfile(plan)->validInput();
    return valid.count(';') != 0;
}

}  // namespace zorath
