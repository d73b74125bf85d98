/*
 * Turns one line of ini text into an IniLine and builds header and key lines that read back the
 * same. readLine trims and classifies a line, then hands it to readHeader or readKey, which cut
 * off the right comment before they look for the name. Escapes holds the backslash rules for both
 * directions, so reading and writing agree. headerLine and keyLine test their plain text with
 * readLine and escape it when the result differs. The unsavable checks return a reason, or an
 * empty string when the text can be kept.
 */
#include "ini_line.h"

#include "text_toolkit.h"

namespace inifile {

namespace {

// What a line and its fields are trimmed of.
constexpr std::string_view kBlanks = textkit::kCSpaces;

// An empty `what` never matches, so an empty delimiter means no comments and cannot stall the
// loops that advance by its length. `at` must not exceed the size of `s`, or compare throws.
bool startsWith(const std::string& s, size_t at, const std::string& what) {
    return !what.empty() && s.compare(at, what.size(), what) == 0;
}

// The characters (besides the delimiter) a backslash escapes in one kind of
// field.
struct Escapes {
    // A reference: the delimiter must outlive the Escapes object.
    const std::string& delimiter;
    const char* specials;

    // Length of the escaped text at `i` (a backslash and what it escapes),
    // 0 when there is no escape there.
    size_t at(const std::string& s, size_t i) const {
        // A backslash at the end, or before a character not listed, is ordinary text, so "C:\temp"
        // needs no escaping.
        if (s[i] != '\\' || i + 1 >= s.size()) return 0;
        if (startsWith(s, i + 1, delimiter)) return 1 + delimiter.size();
        for (const char* c = specials; *c; ++c)
            if (s[i + 1] == *c) return 2;
        return 0;
    }
    // First `what` at or after `from` that is not escaped.
    size_t find(const std::string& s, const std::string& what, size_t from = 0) const {
        // Steps over each escape as a unit. With "=" special, looking for "=" in "a\=b=c" skips
        // index 2 and returns 4.
        for (size_t i = from; i < s.size();) {
            if (size_t n = at(s, i)) {
                i += n;
                continue;
            }
            if (startsWith(s, i, what)) return i;
            ++i;
        }
        return std::string::npos;
    }
    std::string undo(const std::string& s) const {
        std::string out;
        for (size_t i = 0; i < s.size();) {
            if (size_t n = at(s, i)) {
                // Copies the escaped text without its backslash: "a\=b" becomes "a=b".
                out.append(s, i + 1, n - 1);
                i += n;
            } else {
                out += s[i++];
            }
        }
        return out;
    }
    // Every delimiter and special character gets a backslash.
    std::string apply(const std::string& s) const {
        // A delimiter of several characters gets one backslash in front, because at() reads it
        // back as one unit. The blank added after a final backslash is trimmed off again on
        // reading.
        std::string out;
        for (size_t i = 0; i < s.size();) {
            if (startsWith(s, i, delimiter)) {
                out += '\\';
                out += delimiter;
                i += delimiter.size();
                continue;
            }
            bool special = false;
            for (const char* c = specials; *c; ++c) special = special || s[i] == *c;
            if (special) out += '\\';
            out += s[i++];
        }
        // A final backslash would escape what the line puts after it.
        if (!out.empty() && out.back() == '\\') out += ' ';
        return out;
    }
};

// Index just past the closing quote of a double-quoted run starting at
// `open`, honouring backslash escapes; npos when it is not closed.
size_t pastClosingQuote(const std::string& s, size_t open) {
    // The character after a backslash is skipped, so an escaped quote does not close the run: for
    // "a\"b" with its outer quotes, starting at 0, the result is 6.
    for (size_t i = open + 1; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return i + 1;
    }
    return std::string::npos;
}

// `at` is the delimiter's position in `line`, or npos for no right comment. The delimiter itself
// is dropped: "a=1 ; x" gives the text "a=1" and the comment "x".
void cutRightComment(IniLine& out, const std::string& line, size_t at, const std::string& delimiter) {
    out.text = line.substr(0, at);
    if (at != std::string::npos) out.rightComment = line.substr(at + delimiter.size());
    out.text = textkit::trimmed(out.text, kBlanks);
    out.rightComment = textkit::trimmed(out.rightComment, kBlanks);
}

IniLine readHeader(const std::string& line, const std::string& delimiter) {
    const Escapes escapes{delimiter, "]"};
    IniLine out;
    cutRightComment(out, line, delimiter.empty() ? std::string::npos : escapes.find(line, delimiter), delimiter);
    // The comment is already cut, so an unescaped delimiter inside the brackets ends the header
    // early: with ";" as delimiter, "[a;b]" leaves "[a" and is Broken with code 2.
    const size_t close = escapes.find(out.text, "]");
    if (close == std::string::npos) {
        out.kind = IniLine::Broken;
        out.code = 2;
        return out;
    }
    // The text starts with "[", so a bracket at index 1 means "[]". "[ ]" passes and gives an
    // empty name.
    if (close == 1) {
        out.kind = IniLine::Broken;
        out.code = 3;
        return out;
    }
    std::string name = out.text.substr(1, close - 1);
    name = textkit::trimmed(name, kBlanks);
    out.kind = IniLine::Header;
    out.name = escapes.undo(name);
    return out;
}

IniLine readKey(const std::string& line, const std::string& delimiter) {
    const Escapes keyEscapes{delimiter, "=["};
    const Escapes valueEscapes{delimiter, ""};
    IniLine out;
    size_t at = delimiter.empty() ? std::string::npos : keyEscapes.find(line, delimiter);
    const size_t eq = keyEscapes.find(line, "=");
    // Quotes matter in the value alone, so a delimiter before the "=" stays where it was found.
    if (at != std::string::npos && eq != std::string::npos && at > eq) {
        // A value the Qt programs quoted may hold the delimiter.
        const size_t valueStart = line.find_first_not_of(kBlanks, eq + 1);
        if (valueStart != std::string::npos && line[valueStart] == '"') {
            const size_t after = pastClosingQuote(line, valueStart);
            // The search resumes behind the closing quote: in k="a;b" ;c the cut moves from index
            // 4 to 8. Without a closing quote the first delimiter still cuts.
            if (after != std::string::npos) at = valueEscapes.find(line, delimiter, after);
        }
    }
    cutRightComment(out, line, at, delimiter);
    // Searched again because the cut may have removed the "=": "k;x=1" leaves "k", which is Broken
    // with code 5.
    const size_t split = keyEscapes.find(out.text, "=");
    if (split == std::string::npos) {
        out.kind = IniLine::Broken;
        out.code = 5;
        return out;
    }
    std::string key = out.text.substr(0, split);
    std::string value = out.text.substr(split + 1);
    key = textkit::trimmed(key, kBlanks);
    value = textkit::trimmed(value, kBlanks);
    out.kind = IniLine::Key;
    out.name = keyEscapes.undo(key);
    // In a value the delimiter is the one thing a backslash escapes, so "\=" keeps its backslash
    // here though a key would lose it.
    out.value = valueEscapes.undo(value);
    return out;
}

std::string withRightComment(std::string line, const std::string& rightComment, const std::string& delimiter) {
    if (!rightComment.empty()) line += " " + delimiter + rightComment;
    return line;
}

}  // namespace

IniLine readLine(std::string line, const std::string& delimiter, bool first) {
    // The mark goes before trimming and classifying, or it would hide a "[" or a delimiter at the
    // start of the first line.
    if (first && line.compare(0, 3, kByteOrderMark) == 0) line.erase(0, 3);
    line = textkit::trimmed(line, kBlanks);
    IniLine out;
    out.text = line;
    if (line.empty()) return out;
    // Tested before "[", so a delimiter that itself starts with "[" still marks comments. The kept
    // text includes the delimiter.
    if (startsWith(line, 0, delimiter)) {
        out.kind = IniLine::Comment;
        return out;
    }
    return line[0] == '[' ? readHeader(line, delimiter) : readKey(line, delimiter);
}

std::string headerLine(const std::string& name, const std::string& rightComment, const std::string& delimiter) {
    std::string line = "[" + name + "]";
    // The trial includes the right comment, as that can change how the line reads. Names that
    // survive unescaped are written as they are.
    const IniLine plain = readLine(withRightComment(line, rightComment, delimiter), delimiter, false);
    if (plain.kind != IniLine::Header || plain.name != name || plain.rightComment != rightComment)
        line = "[" + Escapes{delimiter, "]"}.apply(name) + "]";
    return withRightComment(line, rightComment, delimiter);
}

std::string keyLine(const std::string& key, const std::string& value, const std::string& rightComment,
                    const std::string& delimiter) {
    std::string line = key + "=" + value;
    // Key "a=b" with value "1" would read back as key "a" and value "b=1", so it is written as
    // "a\=b=1".
    const IniLine plain = readLine(withRightComment(line, rightComment, delimiter), delimiter, false);
    if (plain.kind != IniLine::Key || plain.name != key || plain.value != value ||
        plain.rightComment != rightComment) {
        line = Escapes{delimiter, "=["}.apply(key) + "=" + Escapes{delimiter, ""}.apply(value);
    }
    return withRightComment(line, rightComment, delimiter);
}

std::string unsavableReason(const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos) return "holds a line break";
    // readLine trims blanks at both ends, so they would be lost.
    if (!text.empty() && (kBlanks.find(text.front()) != std::string_view::npos ||
                          kBlanks.find(text.back()) != std::string_view::npos)) {
        return "begins or ends with a blank";
    }
    return std::string();
}

std::string unsavableLineReason(const std::string& key, const std::string& value, const std::string& rightComment,
                                const std::string& delimiter) {
    // Tests the line keyLine would really write, escapes included. With ";" as delimiter, value "a
    // with its quote left open and comment b" read back as one quoted value and no comment. A line
    // break inside a field passes here, since readLine takes the string as a single line;
    // unsavableReason catches that.
    const IniLine back = readLine(keyLine(key, value, rightComment, delimiter), delimiter, false);
    if (back.kind == IniLine::Key && back.name == key && back.value == value && back.rightComment == rightComment)
        return std::string();
    // A value that opens a double quote reads up to the quote that closes it,
    // and a right comment's quote would be that one.
    return "would read back differently: a value opening a double quote takes in the right comment's quote";
}

std::string unsavableCommentReason(const std::string& text) { return unsavableReason(text); }

}  // namespace inifile
