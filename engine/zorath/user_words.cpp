#include "user_words.h"

#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "utf16_text.h"

namespace zorath {
namespace {

struct Word {
    std::string text;
    std::string pinyin;
    float cost = 0;
};

bool parseLine(std::string_view line, Word& word) {
    std::istringstream in{std::string(line)};
    std::string cost, extra;
    if (!(in >> word.text >> word.pinyin >> cost) || (in >> extra)) return false;
    std::u16string units;
    if (!utf8ToUtf16(word.text, units) || units.empty() || !isPlainBmpText(units)) return false;
    char* end = nullptr;
    word.cost = std::strtof(cost.c_str(), &end);
    if (end == cost.c_str() || *end != '\0' || !std::isfinite(word.cost)) return false;
    try {
        libime::PinyinEncoder::encodeFullPinyin(word.pinyin);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string saveUserWords(libime::PinyinDictionary& dict) {
    std::ostringstream out;
    dict.save(libime::PinyinDictionary::UserDict, out, libime::PinyinDictFormat::Text);
    return out.str();
}

bool loadUserWords(std::string_view text, libime::PinyinDictionary& dict, std::string& why) {
    std::vector<Word> words;
    size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        Word word;
        if (!parseLine(line, word)) {
            why = "line " + std::to_string(lineNo) + " is not a word";
            return false;
        }
        words.push_back(std::move(word));
    }
    dict.clear(libime::PinyinDictionary::UserDict);
    for (const Word& w : words) {
        dict.addWord(libime::PinyinDictionary::UserDict, w.pinyin, w.text, w.cost);
    }
    return true;
}

bool binaryUserWordsToText(const std::string& binary, std::string& text) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        int rc = 1;
        try {
            libime::PinyinDictionary scratch;
            std::istringstream in(binary);
            scratch.load(libime::PinyinDictionary::UserDict, in, libime::PinyinDictFormat::Binary);
            if (writeAll(fds[1], saveUserWords(scratch))) rc = 0;
        } catch (...) {
        }
        ::_exit(rc);
    }
    ::close(fds[1]);
    // A damaged trie may also send the walk round in circles.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string received;
    bool complete = false;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        struct pollfd p{fds[0], POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        received.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (!complete) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    text = std::move(received);
    return true;
}

}  // namespace zorath
