// The dictation language: one parameter text per value of the
// [speech] speech_language setting.
#pragma once

#include <map>
#include <string>

// speech_language value (1 to 10) -> "language = ..., accent = ..."
extern const std::map<int, std::string> speech_param;

// The parameter text of one dictation: "domain = iat," then the language
// part (empty for a value outside 1 to 10), then ", vad_eos=1800, dwa=wpgs".
std::string iatSessionParams(int speechLanguage);
