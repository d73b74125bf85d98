// Style sheets of the push buttons of the Qt programs' dialogs and wizard.
#pragma once

namespace button_styles {

// The main action: white on blue.
inline constexpr const char* kFilled =
    "QPushButton{font: 10pt; background-color:#1987F6;color:#FFFFFF;border:none; border-radius:5px;}"
    "                                QPushButton:hover{background-color:#2FAFFE;}"
    "                                QPushButton:pressed{background-color:#1987F6;}";

// The main action under the dark theme: the deeper blue on which white text
// keeps 4.5:1 (wtk::selectedBackground), slightly lighter under the pointer.
inline constexpr const char* kFilledDark =
    "QPushButton{font: 10pt; background-color:#1470D0;color:#FFFFFF;border:none; border-radius:5px;}"
    "                                QPushButton:hover{background-color:#1A75DA;}"
    "                                QPushButton:pressed{background-color:#1470D0;}";

// The main action in the look of the theme.
inline const char* filled(bool dark) { return dark ? kFilledDark : kFilled; }

// Every other button: a grey outline that turns blue under the pointer.
inline constexpr const char* kOutlined =
    "QPushButton{font: 10pt;  border:1px solid #909090; border-radius:5px;}"
    "                            QPushButton:hover{color:#1987F6}"
    "                            QPushButton:disabled{color:#DDDDDD;border-color: #DDDDDD;}"
    "                            QPushButton:pressed{color:#1987F6;}";

}  // namespace button_styles
