/*
 * Builds, stores and maps five-stroke tables, and reads which style is in use. A table dictionary
 * is read through libime into two code indexes, which become a file image of four sections;
 * mapping such a file gives the pair back without parsing a dictionary. The image writer and the
 * mapper share the kind tag and the section order, so they must change together.
 */
#include "five_stroke_tables.h"

#include <libime/table/tablebaseddictionary.h>

#include <fstream>
#include <sys/stat.h>

#include "section_file.h"
#include "file_util.h"
#include "utf16_text.h"

namespace zorath {

std::unique_ptr<FiveStrokeTable> loadFiveStrokeTable(const std::string& path, bool withPinyin) {
    libime::TableBasedDictionary dict;
    dict.load(path.c_str(), libime::TableFormat::Binary);
    auto table = std::make_unique<FiveStrokeTable>();
    std::u16string units;
    // The dictionary is walked by prefix, one letter at a time; codes that start with anything but
    // a to z are not visited.
    for (char first = 'a'; first <= 'z'; ++first) {
        dict.matchWords(std::string(1, first), libime::TableMatchMode::Prefix,
                        [&](std::string_view code, std::string_view word, uint32_t index,
                            libime::PhraseFlag flag) {
                            // 63 units leave room for the terminator in the 64-unit text field of
                            // ResultWord. Returning true skips the entry and lets the walk go on.
                            if (!utf8ToUtf16(word, units) || units.empty() || units.size() > 63 ||
                                !isPlainBmpText(units)) {
                                return true;
                            }
                            if (flag == libime::PhraseFlag::Pinyin) {
                                // For the pure style these entries are dropped, so its pinyin
                                // index stays empty.
                                if (withPinyin) table->pinyin.add(code, word, index);
                            } else {
                                table->codes.add(code, word, index);
                            }
                            return true;
                        });
    }
    table->codes.finish();
    table->pinyin.finish();
    return table;
}

const char* fiveStrokeTableFile(FiveStrokeStyle style) {
    return style == FiveStrokeStyle::WithPinyin ? "wubi_pinyin.index" : "wubi86.index";
}

namespace {
constexpr char kTableKind[] = "ZORWUBI1";

// Entries go out as raw structs, so a change to the layout of CodeIndex::Entry needs the table
// files made anew.
std::string_view bytesOf(const CodeIndex& index) {
    return {reinterpret_cast<const char*>(index.entries()), index.size() * sizeof(CodeIndex::Entry)};
}

// An index over a section of entries and one of their texts; false when the
// sections cannot be such.
bool viewIndex(const MappedSections& file, size_t at, CodeIndex& index) {
    // Each index takes two neighbouring sections, entries then texts: codes start at 0, pinyin at
    // 2.
    std::string_view entries = file.sections[at], pool = file.sections[at + 1];
    const size_t count = entries.size() / sizeof(CodeIndex::Entry);
    if (entries.size() % sizeof(CodeIndex::Entry) != 0) return false;
    index = CodeIndex::view(file.storage, reinterpret_cast<const CodeIndex::Entry*>(entries.data()), count,
                            pool.data(), pool.size());
    return true;
}
}  // namespace

std::string fiveStrokeTableImage(const FiveStrokeTable& table) {
    return sectionFileImage(kTableKind, {bytesOf(table.codes), table.codes.pool(), bytesOf(table.pinyin),
                                         table.pinyin.pool()});
}

std::unique_ptr<FiveStrokeTable> mapFiveStrokeTable(const std::string& path, std::string& why) {
    MappedSections file;
    if (!mapSectionFile(path, kTableKind, 4, file, why)) return nullptr;
    auto table = std::make_unique<FiveStrokeTable>();
    // An empty pinyin index is accepted, as the pure style has none; an empty code index is not.
    if (!viewIndex(file, 0, table->codes) || !viewIndex(file, 2, table->pinyin) || table->codes.empty()) {
        why = path + ": not a five-stroke table";
        return nullptr;
    }
    return table;
}

FiveStrokeStyle readFiveStrokeStyle(const std::string& styleFile) {
    std::ifstream in(styleFile);
    std::string line;
    while (std::getline(in, line)) {
        // Tested first, so a line naming both schemas gives the mixed style. Lines starting with #
        // are read too, so the default file's heading must name neither.
        if (line.find("wubi_pinyin") != std::string::npos) return FiveStrokeStyle::WithPinyin;
        if (line.find("wubi86") != std::string::npos) return FiveStrokeStyle::Pure;
    }
    return FiveStrokeStyle::Pure;
}

void ensureFiveStrokeStyleFile(const std::string& styleFile) {
    struct stat st;
    // An existing file is left as it is, whatever it holds.
    if (::stat(styleFile.c_str(), &st) == 0) return;
    auto slash = styleFile.rfind('/');
    if (slash != std::string::npos) makeDirectories(styleFile.substr(0, slash));
    writeFileAtomically(styleFile,
                        "# Five-stroke schemas; the first one listed is used.\n"
                        "schema_list:\n"
                        "  - schema: wubi86\n"
                        "  - schema: wubi_pinyin\n");
}

}  // namespace zorath
