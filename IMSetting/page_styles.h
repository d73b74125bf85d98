// Style sheets of the settings window's pages (its push buttons and check
// boxes take those of button_styles.h, which grey out by the theme). The
// orange of the account labels is lighter in the dark theme, where the light
// theme's orange reads poorly (3.9:1).
#pragma once

#include <QString>

namespace page_styles {

// Section titles ("默认设置", "翻页按键", ...).
inline constexpr const char* kSectionTitle = "QLabel{font: 11pt 'Noto Sans CJK TC Bold';}";
inline constexpr const char* kPlainLabel = "QLabel{font: 10pt;}";
inline constexpr const char* kRadioButton = "QRadioButton{font: 10pt;  border:none;}";
inline constexpr const char* kComboBox = "QComboBox{font: 10pt; }";

QString dictionaryPage(bool dark);
QString searchLine(bool dark);
// The login state and the account name, orange in both themes.
QString accountLabel(bool dark);

}  // namespace page_styles
