#include "page_styles.h"

#include "wtk/theme_colours.h"

namespace page_styles {

namespace {

// The rules of one style sheet are kept apart by this many blanks, as the
// programs' other style sheets are.
const QString kGap(28, ' ');

const char* disabledColour(bool dark) { return dark ? "#63656B" : "#DDDDDD"; }

}  // namespace

QString pushButton(bool dark) {
    const QString colour = disabledColour(dark);
    return "QPushButton{font: 10pt;  border:1px solid #909090; border-radius:5px;}" + kGap +
           "QPushButton:hover{color:#1987F6}" + kGap +
           QString("QPushButton:disabled{color:%1;border-color: %1;}").arg(colour) + kGap +
           "QPushButton:pressed{color:#1987F6;}";
}

QString checkBox(bool dark) {
    return "QCheckBox{font: 10pt;  border:none;}" + kGap +
           QString("QCheckBox:disabled{color:%1;}").arg(disabledColour(dark));
}

QString dictionaryPage(bool dark) {
    return QString("QWidget{background-color:%1;}").arg(dark ? "#252525" : "#f8f8f8");
}

QString searchLine(bool dark) {
    return QString("QLineEdit{font:10pt;height:29px;border:1px solid #D6D6D6;border-radius:5px;"
                   "color:#999999;background-color:%1;}")
        .arg(dark ? "#252525" : "#f8f8f8");
}

QString accountLabel(bool dark) {
    return QString("QLabel{font:10pt; color:%1}").arg(wtk::noticeOrange(dark));
}

}  // namespace page_styles
