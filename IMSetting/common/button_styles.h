// Style sheets of the push buttons and check boxes of the Qt programs'
// dialogs, pages and wizard. A disabled control recedes in both themes: the
// light theme's greys would light up on the dark window and look usable.
#pragma once

#include <QString>

namespace button_styles {

// The main action: white on blue; pale when disabled.
inline constexpr const char* kFilled =
    "QPushButton{font: 10pt; background-color:#1987F6;color:#FFFFFF;border:none; border-radius:5px;}"
    "                                QPushButton:hover{background-color:#2FAFFE;}"
    "                                QPushButton:pressed{background-color:#1987F6;}"
    "                                QPushButton:disabled{background-color:#A8D1FB;}";

// The main action under the dark theme: the deeper blue on which white text
// keeps 4.5:1 (wtk::selectedBackground), slightly lighter under the pointer;
// grey when disabled.
inline constexpr const char* kFilledDark =
    "QPushButton{font: 10pt; background-color:#1470D0;color:#FFFFFF;border:none; border-radius:5px;}"
    "                                QPushButton:hover{background-color:#1A75DA;}"
    "                                QPushButton:pressed{background-color:#1470D0;}"
    "                                QPushButton:disabled{background-color:#3A3A3A;color:#63656B;}";

// The main action in the look of the theme.
inline const char* filled(bool dark) { return dark ? kFilledDark : kFilled; }

// The grey a disabled outlined button or check box takes.
inline const char* disabledGrey(bool dark) { return dark ? "#63656B" : "#DDDDDD"; }

// Every other button: a grey outline that turns blue under the pointer.
inline QString outlined(bool dark) {
    return QString("QPushButton{font: 10pt;  border:1px solid #909090; border-radius:5px;}"
                   "                            QPushButton:hover{color:#1987F6}"
                   "                            QPushButton:disabled{color:%1;border-color: %1;}"
                   "                            QPushButton:pressed{color:#1987F6;}")
        .arg(disabledGrey(dark));
}

// A check box in the programs' font.
inline QString checkBox(bool dark) {
    return QString("QCheckBox{font: 10pt;  border:none;}                            QCheckBox:disabled{color:%1;}")
        .arg(disabledGrey(dark));
}

}  // namespace button_styles
