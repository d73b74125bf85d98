/*
 * Maps the numeric language setting to the text that goes into the session parameters.
 */
#include "speechParam.h"

const std::map<int, std::string> speech_param = {
    {1, "language = zh_cn, accent = mandarin"},  // 普通话（中）
    {2, "language = zh_cn, accent = cantonese"},  // 粤语（粤）
    {3, "language = en_us, accent = mandarin"},  // 英文（英）
    {4, "language = zh_cn, accent = lmz"},  // 四川话
    {5, "language = zh_cn, accent = henanese"},  // 河南话
    {6, "language = zh_cn, accent = dongbeiese"},  // 东北话
    {7, "language = zh_cn, accent = tianjinese"},  // 天津话
    {8, "language = zh_cn, accent = changshanese"},  // 长沙话
    {9, "language = zh_cn, accent = wuhanese"},  // 武汉话
    {10, "language = zh_cn, accent = hefeinese"},  // 合肥话
};

// 2 gives "domain = iat,language = zh_cn, accent = cantonese, vad_eos=1800, dwa=wpgs". An unknown
// value such as 11 is no error: the language part is empty and the two commas around it remain.
std::string iatSessionParams(int speechLanguage) {
    auto it = speech_param.find(speechLanguage);
    const std::string language = it == speech_param.end() ? std::string() : it->second;
    return "domain = iat," + language + ", vad_eos=1800, dwa=wpgs";
}
