// Components that the model knows as classes of their own but that are not
// written as characters: side forms such as 亻 氵 扌, enclosures such as 囗
// and bare strokes such as 丨 丿 丶. Offering them as candidates only pushes
// the characters a user can mean further down the list.
#pragma once

#include <string_view>

namespace scrivo {

bool isRadicalOnly(std::string_view utf8);

}  // namespace scrivo
