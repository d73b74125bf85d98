// Every page of the window reads well in both themes, also after the theme
// changed while the window was open.
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "customtable.h"
#include "dialog.h"
#include "setting_window_fixture.h"
#include "suredialog.h"
#include "text_contrast.h"
#include "wtk/theme.h"
#include "wtk/title_bar.h"

namespace {

using namespace wenlora::testing;

const char* const kPageNames[MainWindow::PageCount] = {"基本设置", "词库设置", "快捷键设置", "语音设置",
                                                       "拼音设置", "五笔设置", "用户账号"};

// Texts the light design draws below 4.5:1, kept as they are: the grey hint
// of the search line (2.7:1) and the orange account state (3.8:1).
// The dictionary tables draw their rows as disabled items, the muted
// palette text on white and on the #EFF2F7 stripe, and their links in the
// brand blue (3.2:1 on the stripe).
const DesignFloors kLightDesign = {{"lineEdit", 2.6},   {"label_36", 3.8},      {"label_38", 3.8},
                                   {"phraseTable", 1.6}, {"categoryTable", 1.6}};

// Dialogs: white on the brand blue of the main button (3.6:1), the login's
// links in the same blue, the grey hints of the login's number and password
// (4.0:1; whether a hint is measured depends on which field has the focus
// when the picture is taken) and the sync dialog's orange "正在同步..." (3.8:1).
const DesignFloors kLightDialogs = {{"pushButton", 3.5},
                                    {"pushButton_2", 3.5},
                                    {"pushButton_3", 3.5},
                                    {"lineEdit", 3.9},
                                    {"lineEdit_2", 3.9},
                                    {"label_3", 3.8}};

std::string stringOf(const wenlora::testing::TempHome& home, const char* file) {
    return home.home() + "/.config/wenlora/" + file;
}

class SettingThemeTest : public SettingWindowTest {
protected:
    void TearDown() override {
        SettingWindowTest::TearDown();
        wtk::ThemeManager::instance()->setThemeType(wtk::LightType);
    }

    // A few custom phrases and an installed category dictionary, so the
    // tables of the dictionary page have rows to read.
    void fillDictionaryTables() {
        ASSERT_TRUE(wenlora::testing::makeDirs(stringOf(home_, "celldcits")));
        const std::u16string phrases = u"\xFEFFwl=2,文乐\nnh=1,你好\nsj=3,世界\n";
        ASSERT_TRUE(wenlora::testing::writeFile(
            stringOf(home_, "usercustom.bin"),
            std::string(reinterpret_cast<const char*>(phrases.data()), phrases.size() * 2)));
        ASSERT_TRUE(wenlora::testing::writeFile(stringOf(home_, "celldcits/1000.bin"), "test words"));
        writeSettings("[celldict_set]\n1000=\"1,\\x6d4b\\x8bd5\\x8bcd\\x5e93\"\n");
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
            std::string failures = unreadableTexts(&window(), kLightDesign);
            if (page == MainWindow::DictionaryPage) {
                // The category table lies below the fold.
                find<QScrollArea>("scrollArea")->ensureWidgetVisible(window().categoryTable());
                failures += unreadableTexts(&window(), kLightDesign);
            }
            if (!failures.empty()) report += "page " + std::to_string(page) + ":\n" + failures;
        }
        return report;
    }
};

TEST_F(SettingThemeTest, PagesReadWellAcrossLiveThemeSwitches) {
    fillDictionaryTables();
    EXPECT_EQ(unreadableAcrossThemeSwitches([&] { open(); }, [&] { return unreadablePages(); }), "");
}

TEST_F(SettingThemeTest, PagesReadWellWhenStartedDark) {
    fillDictionaryTables();
    EXPECT_EQ(unreadableStartedDark([&] { open(); }, [&] { return unreadablePages(); }), "");
}

TEST_F(SettingThemeTest, DictionaryTablesHaveRowsToMeasure) {
    fillDictionaryTables();
    EXPECT_EQ(window().phraseTable()->rowCount(), 4);
    EXPECT_EQ(window().categoryTable()->rowCount(), 2);
}

// The plan chooser, the confirmation, the login and the sync dialog, each
// opened in both themes and switched while open.
TEST_F(SettingThemeTest, DialogsReadWellInBothThemes) {
    std::unique_ptr<QWidget> owned;
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> dialogs = {
        {"plan chooser", [&] { owned = std::make_unique<Dialog>(3); return owned.get(); }},
        {"confirmation",
         [&] {
             auto sure = std::make_unique<SureDialog>();
             sure->setTitleString("提示");
             sure->setContentString("确定要清空用户词库吗？");
             owned = std::move(sure);
             return owned.get();
         }},
        {"login", [&] { return static_cast<QWidget*>(&window().loginDialog()); }},
        {"sync", [&] { return static_cast<QWidget*>(&window().syncDialog()); }},
    };
    for (const auto& [name, make] : dialogs) {
        QWidget* dialog = nullptr;
        const auto open = [&, make = make] {
            if (dialog) dialog->hide();
            dialog = make();
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        };
        const auto unreadable = [&] { return unreadableTexts(dialog, kLightDialogs); };
        EXPECT_EQ(unreadableAcrossThemeSwitches(open, unreadable), "") << name;
        EXPECT_EQ(unreadableStartedDark(open, unreadable), "") << name;
        dialog->hide();
    }
}

}  // namespace
