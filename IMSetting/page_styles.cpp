#include "page_styles.h"

#include "wtk/theme_colours.h"

namespace page_styles {

QString dictionaryPage(bool dark) {
    return QString("QWidget{background-color:%1;}").arg(dark ? "#252525" : "#f8f8f8");
}

// Its grey (the hint and what is typed) reads 4.5:1 on either ground; the
// light theme's #999999 reached only 2.7:1.
QString searchLine(bool dark) {
    return QString("QLineEdit{font:10pt;height:29px;border:1px solid #D6D6D6;border-radius:5px;"
                   "color:%1;background-color:%2;}")
        .arg(dark ? "#999999" : "#6E6E6E", dark ? "#252525" : "#f8f8f8");
}

QString accountLabel(bool dark) {
    return QString("QLabel{font:10pt; color:%1}").arg(wtk::noticeOrange(dark));
}

}  // namespace page_styles
