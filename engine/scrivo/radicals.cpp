/*
 * Looks the whole string up in a fixed set built on the first call; the views stay valid because
 * they point at string literals.
 */
#include "radicals.h"

#include <unordered_set>

namespace scrivo {

bool isRadicalOnly(std::string_view utf8) {
    static const std::unordered_set<std::string_view> kRadicals = {
        "丨", "丿", "丶", "亠", "亻", "冂", "冖", "冫", "凵", "刂", "勹", "匚", "卩", "厶",
        "囗", "宀", "廴", "廾", "彐", "彡", "彳", "忄", "扌", "攵", "氵", "灬", "犭", "疒",
        "礻", "纟", "艹", "虍", "衤", "讠", "辶", "钅", "阝", "饣", "丬", "夂",
    };
    return kRadicals.count(utf8) != 0;
}

}  // namespace scrivo
