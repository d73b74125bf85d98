// Every step of the wizard, on both input modes, reads well in both themes,
// also after the theme changed while the wizard was open.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "text_contrast.h"
#include "widget.h"
#include "wtk/theme.h"
#include "wtk/title_bar.h"

namespace {

using wenlora::testing::measureTexts;
using wenlora::testing::unreadableTexts;

// White on the brand blue of the current step and the main buttons: 3.6:1 in
// the light design.
const QVector<QPair<QString, double>> kLightDesign = {
    {"label_5", 3.5}, {"label_6", 3.5}, {"label_7", 3.5}, {"label_8", 3.5}, {"pb_n", 3.5}, {"pb_e", 3.5}};

class WizardTheme : public ::testing::Test {
protected:
    void TearDown() override {
        wizard.reset();
        wtk::ThemeManager::instance()->setThemeType(wtk::LightType);
    }

    void open() {
        wizard.reset(new Widget());
        wizard->titlebar()->hide();
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    }

    std::string unreadableHere(const std::string& where) {
        const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
        const std::string failures =
            unreadableTexts(measureTexts(wizard.get()), 4.5, dark ? QVector<QPair<QString, double>>{} : kLightDesign);
        return failures.empty() ? failures : where + ":\n" + failures;
    }

    // The texts of every step below 4.5:1: first the step the theme change
    // found, then from the first step to the last, then the five-stroke
    // page of the second step; the wizard is back at its first step after.
    std::string unreadableSteps() {
        std::string report = unreadableHere("as found");
        auto* back = wizard->findChild<QPushButton*>("pb_f");
        auto* next = wizard->findChild<QPushButton*>("pb_n");
        while (wizard->step() > 0) back->click();
        for (int step = 0;; ++step) {
            report += unreadableHere("step " + std::to_string(step));
            if (step == 3) break;
            next->click();
        }
        while (wizard->step() > 0) back->click();
        wizard->findChild<QRadioButton*>("radioButton_2")->setChecked(true);
        next->click();
        report += unreadableHere("five-stroke step 1");
        wizard->findChild<QRadioButton*>("radioButton")->setChecked(true);
        return report;
    }

    std::unique_ptr<Widget> wizard;
};

TEST_F(WizardTheme, StepsReadWellAcrossLiveThemeSwitches) {
    auto* theme = wtk::ThemeManager::instance();
    theme->setThemeType(wtk::LightType);
    open();
    EXPECT_EQ(unreadableSteps(), "") << "light";
    theme->setThemeType(wtk::DarkType);
    EXPECT_EQ(unreadableSteps(), "") << "switched to dark";
    theme->setThemeType(wtk::LightType);
    EXPECT_EQ(unreadableSteps(), "") << "switched back to light";
}

TEST_F(WizardTheme, StepsReadWellWhenStartedDark) {
    wtk::ThemeManager::instance()->setThemeType(wtk::DarkType);
    open();
    EXPECT_EQ(unreadableSteps(), "") << "dark";
}

}  // namespace
