// Style sheets of the settings window's pages. The push buttons and the
// account page's sync check boxes grey out differently in the dark and the
// light theme, and the orange of the account labels is lighter in the dark
// theme, where the light theme's orange reads poorly (3.9:1); everything else
// looks the same in both.
#pragma once

#include <QString>

namespace page_styles {

// Section titles ("默认设置", "翻页按键", ...).
inline constexpr const char* kSectionTitle = "QLabel{font: 11pt 'Noto Sans CJK TC Bold';}";
inline constexpr const char* kPlainLabel = "QLabel{font: 10pt;}";
inline constexpr const char* kRadioButton = "QRadioButton{font: 10pt;  border:none;}";
inline constexpr const char* kComboBox = "QComboBox{font: 10pt; }";

QString pushButton(bool dark);
QString checkBox(bool dark);
QString dictionaryPage(bool dark);
QString searchLine(bool dark);
// The login state and the account name, orange in both themes.
QString accountLabel(bool dark);

}  // namespace page_styles
