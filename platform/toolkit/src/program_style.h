// The style of the companion programs: Fusion, with two changes that keep
// both themes readable.
// - Check boxes and radio buttons get a boundary that stands out from the
//   window (4:1). Fusion draws an empty box's edge a shade darker than the
//   window, which the dark window swallows (1.2:1) and which stays faint on
//   white (1.7:1): the user could not tell that a box is there at all.
// - A disabled button's picture recedes as its text does. Fusion maps a
//   picture around the window's colour, so a light picture stays bright on
//   the dark theme (5:1) and the button looks usable.
#pragma once

#include <QProxyStyle>

namespace wtk {

class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;
};

}  // namespace wtk
