// The set phrases (set_phrases.txt in the engine's data folder): what people
// send as a whole message, such as greetings, thanks and apologies. Typed as
// initials, each is taken as at least one word in ten thousand, which the
// language model, built from written text, would not give them (see
// ranking_decoder.h).
//
// Format: UTF-8 text, one phrase a line; lines starting with "#" are
// comments; spaces and tabs around a phrase and empty lines are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorath {

constexpr char kSetPhrasesFile[] = "set_phrases.txt";

std::vector<std::string> parseSetPhrases(std::string_view text);

}  // namespace zorath
