// Every page of the window reads well in both themes, also after the theme
// changed while the window was open.
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "accounts_test_support.h"
#include "celldictdialog.h"
#include "customtable.h"
#include "lookforpwddialog.h"
#include "userregdialog.h"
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

// Texts the light design draws below 4.5:1, kept as they are: the orange
// account state (3.8:1).
const DesignFloors kLightDesign = {{"label_36", 3.8}, {"label_38", 3.8}};

// Dialogs: white on the brand blue of the main button (3.6:1), the login's
// links in the same blue and the sync dialog's orange "正在同步..." (3.8:1).
const DesignFloors kLightDialogs = {
    {"pushButton", 3.5}, {"pushButton_2", 3.5}, {"pushButton_3", 3.5}, {"label_3", 3.8}};

// The category browser lists the catalogue of a local online service; the
// service folder is read once, so it is set before anything uses it.
class ServiceWorld : public ::testing::Environment {
public:
    void SetUp() override {
        service = std::make_unique<wenlora::testing::TempDir>("wenlora-service");
        ::setenv("WENLORA_SERVICE_DIR", service->path().c_str(), 1);
        ASSERT_TRUE(accounts_test::seedCatalogue(service->path(), {{"1001", "地理名词", "12", "北京\t1\n"},
                                                                   {"1002", "美食词汇", "12", "火锅\t1\n"}}));
    }
    std::unique_ptr<wenlora::testing::TempDir> service;
};
::testing::Environment* const serviceWorld = ::testing::AddGlobalTestEnvironment(new ServiceWorld);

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

// The plan chooser, the confirmation, the login, the sync, the register, the
// password recovery and the category browser dialogs (its list filled),
// each opened in both themes and switched while open.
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
        {"register", [&] { owned = std::make_unique<UserRegDialog>(); return owned.get(); }},
        {"find password", [&] { owned = std::make_unique<LookforPwdDialog>(); return owned.get(); }},
        {"category browser",
         [&] {
             auto browser = std::make_unique<CellDictDialog>();
             browser->setValue({});
             EXPECT_EQ(browser->findChild<QTableWidget*>("tableWidget")->rowCount(), 3) << "the title and two rows";
             owned = std::move(browser);
             return owned.get();
         }},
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
