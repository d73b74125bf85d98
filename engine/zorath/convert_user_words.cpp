// zorath-convert-user-words: the words of a binary user dictionary (libime's
// trie, what older saves hold) in the text form of user_words.h.
//
//     zorath-convert-user-words < trie > text
//
// Exit status 0 when the whole text was written, 1 otherwise. The engine runs
// this program instead of walking an old trie itself: libime may crash or
// loop on a damaged one, and that must end this process, never the input
// method's.
#include <libime/pinyin/pinyindictionary.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <sstream>
#include <string>

#include "user_words.h"

int main() {
    // A damaged trie is expected to crash this program now and then: that
    // is an answer, not a fault to keep a core file of.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    try {
        std::ostringstream binary;
        binary << std::cin.rdbuf();
        libime::PinyinDictionary scratch;
        std::istringstream in(binary.str());
        scratch.load(libime::PinyinDictionary::UserDict, in, libime::PinyinDictFormat::Binary);
        const std::string text = zorath::saveUserWords(scratch);
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return 1;
            done += static_cast<size_t>(n);
        }
        return 0;
    } catch (...) {
        return 1;
    }
}
