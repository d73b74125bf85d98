// Every category page of the pad, with symbols in the recent row, reads well
// in both themes, also after the theme changed while the pad was open.
#include <gtest/gtest.h>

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

using wenlora::testing::measureTexts;
using wenlora::testing::unreadableTexts;

// White on the brand blue of the selected category: 3.6:1 in the light
// design.
QVector<QPair<QString, double>> lightDesign() {
    QVector<QPair<QString, double>> design;
    for (const SymbolCategory& category : symbolCategories()) design.append({category.labelName, 3.5});
    return design;
}

class SymbolPadTheme : public ::testing::Test {
protected:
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

    // The texts of every category page below what the theme asks for.
    std::string unreadablePages() {
        const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
        const auto exceptions = dark ? QVector<QPair<QString, double>>{} : lightDesign();
        // First the page left open, as the theme change found it.
        std::string report = unreadableTexts(measureTexts(window.get()), 4.5, exceptions);
        for (const SymbolCategory& category : symbolCategories()) {
            QTest::mousePress(window->findChild<TableStyleLabel*>(category.labelName), Qt::LeftButton);
            QCoreApplication::processEvents();
            const std::string failures = unreadableTexts(measureTexts(window.get()), 4.5, exceptions);
            if (!failures.empty()) report += std::string(category.labelName) + ":\n" + failures;
        }
        return report;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(SymbolPadTheme, PagesReadWellAcrossLiveThemeSwitches) {
    auto* theme = wtk::ThemeManager::instance();
    theme->setThemeType(wtk::LightType);
    open();
    EXPECT_EQ(unreadablePages(), "") << "light";
    theme->setThemeType(wtk::DarkType);
    EXPECT_EQ(unreadablePages(), "") << "switched to dark";
    theme->setThemeType(wtk::LightType);
    EXPECT_EQ(unreadablePages(), "") << "switched back to light";
}

TEST_F(SymbolPadTheme, PagesReadWellWhenStartedDark) {
    wtk::ThemeManager::instance()->setThemeType(wtk::DarkType);
    open();
    EXPECT_EQ(unreadablePages(), "") << "dark";
}

}  // namespace
