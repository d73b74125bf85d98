/*
 * Drives a push button and a menu label with synthetic events and compares the icons, style sheets
 * and geometry they end up with. The button tests first check the stored paths, then walk one
 * button through enter, press, release and leave. The label test switches the shared theme manager
 * between dark and light and reads back the style of the label's icon button.
 */
#include "xpushbutton.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "appbuttonlabel.h"
#include "wtk/theme.h"

namespace {

TEST(XPushButton, PathsAndIconSetters) {
    XPushButton button(":/images/a.svg", ":/images/b.svg", ":/images/c.svg");
    EXPECT_EQ(button.normalIcon(), ":/images/a.svg");
    EXPECT_EQ(button.hoverIcon(), ":/images/b.svg");
    EXPECT_EQ(button.pressIcon(), ":/images/c.svg");
    EXPECT_EQ(button.property("pressIcon").toString(), ":/images/c.svg");
    // An icon given directly has no path, so only the hover path empties; the other two must
    // survive.
    button.setHoverIcon(QIcon());
    EXPECT_TRUE(button.hoverIcon().isEmpty());
    EXPECT_EQ(button.normalIcon(), ":/images/a.svg");
    EXPECT_EQ(button.pressIcon(), ":/images/c.svg");
}

TEST(XPushButton, ShowsTheIconOfItsState) {
    QPixmap red(8, 8), green(8, 8), blue(8, 8);
    red.fill(Qt::red);
    green.fill(Qt::green);
    blue.fill(Qt::blue);
    const QIcon normal(red), hover(green), press(blue);
    XPushButton button;
    button.resize(20, 20);
    button.show();
    button.setHoverIcon(hover);
    button.setPressIcon(press);
    button.setNormalIcon(normal);
    // Copies of a QIcon share one cache key, so equal keys prove that the button shows this very
    // icon.
    EXPECT_EQ(button.icon().cacheKey(), normal.cacheKey()) << "the normal icon shows at once";

    QEvent enter(QEvent::Enter);
    // sendEvent delivers at once, so the check needs neither a real pointer nor a running event
    // loop.
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.icon().cacheKey(), hover.cacheKey());
    QTest::mousePress(&button, Qt::RightButton);
    EXPECT_EQ(button.icon().cacheKey(), hover.cacheKey()) << "the right button alone";
    QTest::mouseRelease(&button, Qt::RightButton);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(button.icon().cacheKey(), press.cacheKey());
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(button.icon().cacheKey(), press.cacheKey()) << "no release handling";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.icon().cacheKey(), normal.cacheKey());
}

TEST(AppButtonLabel, LooksFollowThePageAndTheTheme) {
    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    AppButtonLabel label;
    // Index 2 selects the pictures numbered 3: 3.svg when dark, 33.svg when light, 3_1.svg when
    // highlighted.
    label.m_index = 2;
    theme->setThemeType(wtk::DarkType);
    label.setCustomStyle(true);
    EXPECT_EQ(label.iconButton()->styleSheet(),
              "QPushButton{border-image:url(:/res/3.svg);background:transparent;}");
    EXPECT_EQ(label.styleSheet(), "QLabel{font:10pt; }");
    theme->setThemeType(wtk::LightType);
    // The style is applied again after the theme switch, as MainWindow::paintTheme does for its
    // menu entries.
    label.setCustomStyle(true);
    EXPECT_EQ(label.iconButton()->styleSheet(),
              "QPushButton{border-image:url(:/res/33.svg);background:transparent;}");
    label.setCustomStyle(false);
    EXPECT_EQ(label.iconButton()->styleSheet(),
              "QPushButton{border-image:url(:/res/3_1.svg);background:transparent;}");
    EXPECT_EQ(label.styleSheet(), "QLabel{font:10pt; background-color:#339dff}");
    EXPECT_EQ(label.iconButton()->geometry(), QRect(40, 16, 14, 14));
    EXPECT_EQ(label.contentsMargins().left(), 65);

    label.show();
    QTest::mouseMove(&label, QPoint(5, 5));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
