#include "speechParam.h"

std::map<int, std::string> speech_param;

void FcitxRimeFillSpeechParam() {
    speech_param[1] = "language = zh_cn, accent = mandarin";    // 普通话（中）
    speech_param[2] = "language = zh_cn, accent = cantonese";   // 粤语（粤）
    speech_param[3] = "language = en_us, accent = mandarin";    // 英文（英）
    speech_param[4] = "language = zh_cn, accent = lmz";         // 四川话
    speech_param[5] = "language = zh_cn, accent = henanese";    // 河南话
    speech_param[6] = "language = zh_cn, accent = dongbeiese";  // 东北话
    speech_param[7] = "language = zh_cn, accent = tianjinese";  // 天津话
    speech_param[8] = "language = zh_cn, accent = changshanese";  // 长沙话
    speech_param[9] = "language = zh_cn, accent = wuhanese";    // 武汉话
    speech_param[10] = "language = zh_cn, accent = hefeinese";  // 合肥话
}

std::string iatSessionParams(int speechLanguage) {
    if (speech_param.empty()) FcitxRimeFillSpeechParam();
    auto it = speech_param.find(speechLanguage);
    const std::string language = it == speech_param.end() ? std::string() : it->second;
    return "domain = iat," + language + ", vad_eos=1800, dwa=wpgs";
}
