// Both tabs of the pad, with candidates and symbols shown, read well in both
// themes, also after the theme changed while the pad was open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <memory>

#include "hwwidget.h"
#include "imehwregionlabel.h"
#include "mainwindow.h"
#include "mwhwwidget.h"
#include "pad_resources.h"
#include "pad_test_util.h"
#include "TableStyleLabel.h"
#include "text_contrast.h"
#include "wtk/theme.h"
#include "wtk/title_bar.h"

namespace {

using wenlora::testing::measureTexts;
using wenlora::testing::unreadableTexts;

// White on the brand blue of the selected tab and the checked function
// button: 3.6:1 in the light design.
const QVector<QPair<QString, double>> kLightDesign = {
    {"OneWordHWLabel", 3.5}, {"MoreWordHWLabel", 3.5}, {"Ime_function_btn", 3.5},
    {"Ime_biaodian_btn", 3.5}, {"ime_shuzi_btn", 3.5}, {"ime_zimu_btn", 3.5}};

class PadTheme : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pad_resources::init(); }
    void TearDown() override {
        window.reset();
        wtk::ThemeManager::instance()->setThemeType(wtk::LightType);
    }

    void open() {
        window.reset(new MainWindow());
        window->titlebar()->hide();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Symbols in the single-character page's panel.
        window->singleCharacterPage()->findChild<QPushButton*>("ime_shuzi_btn")->click();
    }

    // A tab as the user sees it after writing: the tab switch empties it.
    void showTab(int tab) {
        QTest::mousePress(window->findChild<TableStyleLabel*>(tab == 0 ? "OneWordHWLabel" : "MoreWordHWLabel"),
                          Qt::LeftButton);
        if (tab == 0)
            emit window->singleCharacterPage()->canvas()->single_word_callback(
                pad_test::results({{"yi", "一"}, {"er", "二"}, {"san", "三"}, {"", "一样"}}));
        else
            emit window->linePage()->canvas()->multi_word_callback(
                pad_test::results({{"", "你好"}, {"", "世界"}}));
        QCoreApplication::processEvents();
    }

    // A word under the pointer, as the style sheet's hover rule draws it.
    void hover(const char* name) {
        auto* label = window->findChild<QLabel*>(name);
        ASSERT_FALSE(label->text().isEmpty()) << name;
        label->setAttribute(Qt::WA_UnderMouse, true);
        label->style()->unpolish(label);
        label->style()->polish(label);
    }

    // The texts of both tabs below what the theme asks for.
    std::string unreadableTabs() {
        const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
        std::string report;
        for (int tab : {0, 1}) {
            showTab(tab);
            hover(tab == 0 ? "label_11" : "label_hx_0");
            const std::string failures =
                unreadableTexts(measureTexts(window.get()), 4.5, dark ? decltype(kLightDesign){} : kLightDesign);
            if (!failures.empty()) report += "tab " + std::to_string(tab) + ":\n" + failures;
        }
        return report;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(PadTheme, TabsReadWellAcrossLiveThemeSwitches) {
    auto* theme = wtk::ThemeManager::instance();
    theme->setThemeType(wtk::LightType);
    open();
    EXPECT_EQ(unreadableTabs(), "") << "light";
    theme->setThemeType(wtk::DarkType);
    EXPECT_EQ(unreadableTabs(), "") << "switched to dark";
    theme->setThemeType(wtk::LightType);
    EXPECT_EQ(unreadableTabs(), "") << "switched back to light";
}

TEST_F(PadTheme, TabsReadWellWhenStartedDark) {
    wtk::ThemeManager::instance()->setThemeType(wtk::DarkType);
    open();
    EXPECT_EQ(unreadableTabs(), "") << "dark";
}

}  // namespace
