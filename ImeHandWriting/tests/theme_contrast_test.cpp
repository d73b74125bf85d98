// Both tabs of the pad, with candidates and symbols shown, read well in both
// themes, also after the theme changed while the pad was open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <memory>

#include "dialog.h"
#include "hwwidget.h"
#include "imehwregionlabel.h"
#include "mainwindow.h"
#include "mwhwwidget.h"
#include "pad_resources.h"
#include "pad_test_util.h"
#include "penstyle.h"
#include "TableStyleLabel.h"
#include "text_contrast.h"
#include "wtk/theme.h"
#include "wtk/title_bar.h"

namespace {

using namespace wenlora::testing;

// White on the brand blue of the selected tab and the checked function
// button: 3.6:1 in the light design.
const DesignFloors kLightDesign = {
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

    // The texts of both tabs, a word of each under the pointer.
    std::string unreadableTabs() {
        std::string report;
        for (int tab : {0, 1}) {
            showTab(tab);
            hover(tab == 0 ? "label_11" : "label_hx_0");
            const std::string failures = unreadableTexts(window.get(), kLightDesign);
            if (!failures.empty()) report += "tab " + std::to_string(tab) + ":\n" + failures;
        }
        return report;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(PadTheme, TabsReadWellAcrossLiveThemeSwitches) {
    EXPECT_EQ(unreadableAcrossThemeSwitches([&] { open(); }, [&] { return unreadableTabs(); }), "");
}

TEST_F(PadTheme, TabsReadWellWhenStartedDark) {
    EXPECT_EQ(unreadableStartedDark([&] { open(); }, [&] { return unreadableTabs(); }), "");
}

// What the user writes stands out from the canvas in every pen colour, as
// does the canvas's hint, on both tabs, in both themes and after switches.
TEST_F(PadTheme, InkAndHintStandOutOnTheCanvas) {
    PenStyle* pen = PenStyle::instance();
    const auto faint = [&] {
        std::string report;
        for (ImeHWRegionLabel* canvas : {window->singleCharacterPage()->canvas(), window->linePage()->canvas()}) {
            QTest::mousePress(window->findChild<TableStyleLabel*>(canvas->getBackgroundStyle() == 0 ? "OneWordHWLabel"
                                                                                                   : "MoreWordHWLabel"),
                              Qt::LeftButton);
            std::vector<TextContrast> measured{measureInk(window.get(), canvas, ImeHWRegionLabel::hintColour())};
            for (int number = 1; number <= 7; ++number) {
                pen->setPenColor(QString::number(number));
                pad_test::stroke(canvas, {{150, 150}, {230, 150}, {230, 230}});
                measured.push_back(measureInk(window.get(), canvas, canvas->inkColour()));
                canvas->HWOperator("overwrite", "");
            }
            for (const TextContrast& t : measured)
                if (t.ratio < 3)
                    report += QString("%1 on %2, %3:1\n")
                                  .arg(t.where, t.ground.name())
                                  .arg(t.ratio, 0, 'f', 2)
                                  .toStdString();
        }
        pen->setPenColor("1");
        return report;
    };
    EXPECT_EQ(unreadableAcrossThemeSwitches([&] { open(); }, faint), "");
    EXPECT_EQ(unreadableStartedDark([&] { open(); }, faint), "");
}

// The pen settings: white on the brand blue of "确定" in the light design.
TEST_F(PadTheme, PenSettingsReadWellInBothThemes) {
    const DesignFloors lightDialog = {{"pushButton_2", 3.5}};
    PenStyle pen;
    std::unique_ptr<handwriting::Dialog> dialog;
    const auto open = [&] {
        dialog = std::make_unique<handwriting::Dialog>(&pen, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    };
    const auto unreadable = [&] { return unreadableTexts(dialog.get(), lightDialog); };
    EXPECT_EQ(unreadableAcrossThemeSwitches(open, unreadable), "");
    EXPECT_EQ(unreadableStartedDark(open, unreadable), "");
}

}  // namespace
