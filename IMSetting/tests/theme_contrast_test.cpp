// Every page of the window reads well in both themes, also after the theme
// changed while the window was open.
#include <QTest>

#include "setting_window_fixture.h"
#include "text_contrast.h"
#include "wtk/theme.h"
#include "wtk/title_bar.h"

namespace {

using namespace wenlora::testing;

const char* const kPageNames[MainWindow::PageCount] = {"基本设置", "词库设置", "快捷键设置", "语音设置",
                                                       "拼音设置", "五笔设置", "用户账号"};

// Texts the light design draws below 4.5:1, kept as they are: the grey hint
// of the search line (2.7:1) and the orange account state (3.8:1).
const DesignFloors kLightDesign = {{"lineEdit", 2.6}, {"label_36", 3.8}, {"label_38", 3.8}};

class SettingThemeTest : public SettingWindowTest {
protected:
    void TearDown() override {
        SettingWindowTest::TearDown();
        wtk::ThemeManager::instance()->setThemeType(wtk::LightType);
    }

    void open() {
        window().titlebar()->hide();  // as the program shows it
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    // The texts of every page, the hidden ones included, page by page.
    std::string unreadablePages() {
        std::string report;
        for (int page = 0; page < MainWindow::PageCount; ++page) {
            window().searchItemClicked(QString::fromUtf8(kPageNames[page]));
            const std::string failures = unreadableTexts(&window(), kLightDesign);
            if (!failures.empty()) report += "page " + std::to_string(page) + ":\n" + failures;
        }
        return report;
    }
};

TEST_F(SettingThemeTest, PagesReadWellAcrossLiveThemeSwitches) {
    EXPECT_EQ(unreadableAcrossThemeSwitches([&] { open(); }, [&] { return unreadablePages(); }), "");
}

TEST_F(SettingThemeTest, PagesReadWellWhenStartedDark) {
    EXPECT_EQ(unreadableStartedDark([&] { open(); }, [&] { return unreadablePages(); }), "");
}

}  // namespace
