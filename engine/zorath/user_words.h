// The learned words of the user dictionary in libime's text form, one word a
// line: "text pin'yin cost". The text form is what the saved block trusts:
// libime's binary trie is handed over unchecked by its loader, and a trie
// that passes the container's checksum but holds bad data (another version's,
// restored from elsewhere, written by a bug) crashes the next save after a
// word is added. Words read from text are inserted one by one, so the trie
// in memory is always one libime built itself.
#pragma once

#include <string>
#include <string_view>

namespace libime {
class PinyinDictionary;
}

namespace zorath {

// The user dictionary's words in text form.
std::string saveUserWords(libime::PinyinDictionary& dict);

// Replaces the user dictionary's words with those of `text`. Every non-empty
// line must hold a BMP text, a full pinyin reading the decoder accepts and a
// number; otherwise nothing is added, `why` names the first bad line and the
// result is false.
bool loadUserWords(std::string_view text, libime::PinyinDictionary& dict, std::string& why);

// "zorath-convert-user-words" in the folder of the library (or program)
// that holds this code: it is installed beside libzorath.so.
std::string userWordsConverter();

// The words of a binary user dictionary (what older saves hold) in text
// form. libime may crash or loop walking a damaged trie, so the walk is done
// by the program `converter` (zorath-convert-user-words), started afresh
// with exec: it inherits none of the caller's threads, locks or crash
// handlers, and its crash is its own. False when it cannot be started,
// fails, crashes or takes longer than a few seconds.
bool binaryUserWordsToText(const std::string& binary, std::string& text,
                           const std::string& converter = userWordsConverter());


}  // namespace zorath
