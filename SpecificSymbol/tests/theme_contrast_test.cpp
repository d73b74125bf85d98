// Every category page of the pad, with symbols in the recent row, reads well
// in both themes, also after the theme changed while the pad was open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

#include "mainwindow.h"
#include "symboltables.h"
#include "TableStyleLabel.h"
#include "temp_home.h"
#include "text_contrast.h"
#include "usesymbolconf.h"
#include "wenlora_paths.h"
#include "wtk/theme.h"
#include "wtk/title_bar.h"

namespace {

using namespace wenlora::testing;

// White on the brand blue of the selected category: 3.6:1 in the light
// design.
DesignFloors lightDesign() {
    DesignFloors design;
    for (const SymbolCategory& category : symbolCategories()) design.append({category.labelName, 3.5});
    return design;
}

class SymbolPadTheme : public ::testing::Test {
protected:
    // The close and clear buttons' pictures, where the pad finds them.
    static void SetUpTestSuite() {
        const QString skin = icon_name().arg("");
        ASSERT_TRUE(QDir().mkpath(skin));
        for (const char* icon : {"close.svg", "close-red.svg", "symbolclear.svg", "symbolclear-white.svg"})
            ASSERT_TRUE(QFile::copy(QString(SYMBOL_SKIN_DIR "/") + icon, skin + icon));
    }
    static void TearDownTestSuite() { QDir(icon_name().arg("")).removeRecursively(); }
    void TearDown() override {
        window.reset();
        wtk::ThemeManager::instance()->setThemeType(wtk::LightType);
    }

    void open() {
        const std::string folder = wenlora::paths::configDir();
        ASSERT_TRUE(wenlora::testing::makeDirs(folder));
        ASSERT_TRUE(wenlora::testing::writeFile(folder + "/usersymbol.bin",
                                                "[usesymbol]\nsymbols=\xE2\x91\xA0 \xCE\xB1 &\n"));
        UseSymbolConf::instance()->initalizeConf();
        window.reset(new MainWindow());
        window->titlebar()->hide();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The texts of every category page; first the page left open, as the
    // theme change found it.
    std::string unreadablePages() {
        std::string report = unreadableTexts(window.get(), lightDesign());
        for (const SymbolCategory& category : symbolCategories()) {
            QTest::mousePress(window->findChild<TableStyleLabel*>(category.labelName), Qt::LeftButton);
            const std::string failures = unreadableTexts(window.get(), lightDesign());
            if (!failures.empty()) report += std::string(category.labelName) + ":\n" + failures;
        }
        return report;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(SymbolPadTheme, PagesReadWellAcrossLiveThemeSwitches) {
    EXPECT_EQ(unreadableAcrossThemeSwitches([&] { open(); }, [&] { return unreadablePages(); }), "");
}

TEST_F(SymbolPadTheme, PagesReadWellWhenStartedDark) {
    EXPECT_EQ(unreadableStartedDark([&] { open(); }, [&] { return unreadablePages(); }), "");
}

}  // namespace
