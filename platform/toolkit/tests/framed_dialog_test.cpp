/*
 * Drives real dialogs and windows through their public calls and checks what a user would notice.
 * Modal runs go through runModal(), which plans the action first and then blocks in exec() until
 * that action ends the dialog. The other tests show their window without blocking and read its
 * geometry and visibility directly.
 */
#include "wtk/framed_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "wtk/main_window.h"
#include "wtk/title_bar.h"
#include "wtk/window_util.h"

namespace {

// Runs the dialog modally and does `act` on it once its loop runs.
int runModal(wtk::FramedDialog& dialog, std::function<void(wtk::FramedDialog&)> act) {
    // Must be queued before exec(), which does not return until the dialog ends. The zero timer
    // fires only once events are processed, so `act` meets a running loop.
    QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
    return dialog.exec();
}

// Closing gives -1, apart from the 0 of a rejection, so callers can tell a dismissed dialog from a
// refused one; Escape counts as a rejection.
TEST(FramedDialog, ModalRunTellsHowItEnded) {
    const struct {
        const char* how;
        std::function<void(wtk::FramedDialog&)> act;
        int result;
    } cases[] = {
        {"accept", [](wtk::FramedDialog& d) { d.accept(); }, 1},
        {"reject", [](wtk::FramedDialog& d) { d.reject(); }, 0},
        {"Escape", [](wtk::FramedDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        {"close button", [](wtk::FramedDialog& d) { d.closeButton()->click(); }, -1},
        {"window closed", [](wtk::FramedDialog& d) { d.close(); }, -1},
    };
    for (const auto& c : cases) {
        wtk::FramedDialog dialog;
        dialog.resize(320, 176);
        EXPECT_EQ(runModal(dialog, c.act), c.result) << c.how;
        EXPECT_FALSE(dialog.isVisible()) << c.how;
    }
}

TEST(FramedDialog, CloseButtonSitsTopRightAndCanBeHidden) {
    wtk::FramedDialog dialog;
    dialog.resize(470, 300);
    dialog.show();
    const QRect button = dialog.closeButton()->geometry();
    // In a 470 wide dialog this puts the button's left edge within the last 70 pixels.
    EXPECT_GT(button.left(), 400);
    EXPECT_LT(button.top(), 20);
    EXPECT_TRUE(dialog.closeButton()->isVisible());
    dialog.setCloseButtonVisible(false);
    EXPECT_FALSE(dialog.closeButton()->isVisible());
    EXPECT_FALSE(dialog.closeButtonVisible());
}

TEST(MainWindow, TitleBarHidesAndWindowCentres) {
    wtk::MainWindow window;
    window.setFixedSize(300, 200);
    window.setWindowTitle("demo");
    window.show();
    EXPECT_TRUE(window.titlebar()->isVisible());
    EXPECT_EQ(window.titlebar()->titleLabel()->text(), "demo");
    window.titlebar()->hide();
    window.setTitlebarShadowEnabled(false);
    EXPECT_FALSE(window.titlebarShadowEnabled());
    EXPECT_FALSE(window.titlebar()->isVisible());

    wtk::moveToCenter(&window);
    const QRect screen = window.screen()->availableGeometry();
    // One pixel of slack, as QRect centres are whole numbers and an even size has no middle pixel.
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(window.frameGeometry().center().y() - screen.center().y()), 1);
}

}  // namespace
