// Every page of the window reads well in both themes, also after the theme
// changed while the window was open.
#include <QTest>

#include "setting_window_fixture.h"
#include "text_contrast.h"
#include "wtk/theme.h"
#include "wtk/title_bar.h"

namespace {

using wenlora::testing::measureTexts;
using wenlora::testing::unreadableTexts;

const char* const kPageNames[MainWindow::PageCount] = {"基本设置", "词库设置", "快捷键设置", "语音设置",
                                                       "拼音设置", "五笔设置", "用户账号"};

// Texts the light design draws below 4.5:1, kept as they are: the grey hint
// of the search line (2.7:1) and the orange account state (3.8:1).
const QVector<QPair<QString, double>> kLightDesign = {{"lineEdit", 2.6}, {"label_36", 3.8}, {"label_38", 3.8}};
const QVector<QPair<QString, double>> kNone;

class SettingThemeTest : public SettingWindowTest {
protected:
    void TearDown() override {
        SettingWindowTest::TearDown();
        wtk::ThemeManager::instance()->setThemeType(wtk::LightType);
    }

    void showWindow() {
        window().titlebar()->hide();  // as the program shows it
        window().show();
    }

    // The texts of every page below what the theme asks for, page by page.
    std::string unreadablePages() {
        MainWindow& w = window();
        const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
        std::string report;
        for (int page = 0; page < MainWindow::PageCount; ++page) {
            w.searchItemClicked(QString::fromUtf8(kPageNames[page]));
            QCoreApplication::processEvents();
            const auto texts = measureTexts(&w);
            const std::string failures = unreadableTexts(texts, 4.5, dark ? kNone : kLightDesign);
            if (!failures.empty()) report += "page " + std::to_string(page) + ":\n" + failures;
        }
        return report;
    }
};

TEST_F(SettingThemeTest, PagesReadWellAcrossLiveThemeSwitches) {
    auto* theme = wtk::ThemeManager::instance();
    theme->setThemeType(wtk::LightType);
    showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    EXPECT_EQ(unreadablePages(), "") << "light";
    theme->setThemeType(wtk::DarkType);
    EXPECT_EQ(unreadablePages(), "") << "switched to dark";
    theme->setThemeType(wtk::LightType);
    EXPECT_EQ(unreadablePages(), "") << "switched back to light";
}

TEST_F(SettingThemeTest, PagesReadWellWhenStartedDark) {
    wtk::ThemeManager::instance()->setThemeType(wtk::DarkType);
    showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    EXPECT_EQ(unreadablePages(), "") << "dark";
}

}  // namespace
