#include "user_words.h"

#include <libime/pinyin/pinyindictionary.h>
#include <libime/pinyin/pinyinencoder.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "log.h"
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

// Starts `converter` reading `input` and writing `output`, with nothing
// else of ours open; its pid, or -1 with the reason in `err`.
pid_t startConverter(const std::string& converter, int input, int output, int& err) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    ::posix_spawnattr_init(&attr);
    // Every signal at its default and none blocked: the caller's choices
    // (a crash handler, signals a thread keeps blocked) are not the child's.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setsigdefault(&attr, &all);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* const argv[] = {const_cast<char*>(converter.c_str()), nullptr};
    pid_t child = -1;
    err = ::posix_spawn(&child, converter.c_str(), &actions, &attr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attr);
    return err == 0 ? child : -1;
}

// Appends what arrives on `fd` to `out` until its writer closes it (true)
// or `deadline` passes or reading fails (false).
bool readUntilClosed(int fd, std::chrono::steady_clock::time_point deadline, std::string& out) {
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        struct pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        out.append(buffer, static_cast<size_t>(n));
    }
}

std::string converterBesideThisLibrary() {
    Dl_info info;
    if (::dladdr(reinterpret_cast<void*>(&converterBesideThisLibrary), &info) == 0 || !info.dli_fname) {
        return std::string();
    }
    char* real = ::realpath(info.dli_fname, nullptr);
    const std::string self = real ? real : info.dli_fname;
    std::free(real);
    const size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/zorath-convert-user-words";
}

// Taken as the library is loaded, while the name it was loaded by surely
// leads to it: a loader that keeps the library after that folder went away
// goes on reporting the old name.
const std::string kConverter = converterBesideThisLibrary();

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

std::string userWordsConverter() { return kConverter; }

bool binaryUserWordsToText(const std::string& binary, std::string& text, const std::string& converter) {
    if (converter.empty()) return false;
    // The trie goes in through a memory file, so the child can read it all
    // while we only read its answer: no two pipes to fill up against each
    // other.
    const int input = ::memfd_create("zorath-user-words", MFD_CLOEXEC);
    if (input < 0) return false;
    int fds[2] = {-1, -1};
    if (!writeAll(input, binary) || ::lseek(input, 0, SEEK_SET) != 0 || ::pipe2(fds, O_CLOEXEC) != 0) {
        ::close(input);
        return false;
    }
    int err = 0;
    const pid_t child = startConverter(converter, input, fds[1], err);
    ::close(input);
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        logError("user dictionary: cannot start %s: %s", converter.c_str(), std::strerror(err));
        return false;
    }
    // A damaged trie may also send the walk round in circles.
    std::string received;
    const bool complete =
        readUntilClosed(fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(5), received);
    ::close(fds[0]);
    if (!complete) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        logWarning("user dictionary: the old word trie could not be read (%s %d)",
                   WIFSIGNALED(status) ? "signal" : "exit status",
                   WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        return false;
    }
    text = std::move(received);
    return true;
}

}  // namespace zorath
