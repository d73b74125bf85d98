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

using namespace wenlora::testing;

// White on the brand blue of the current step and the main buttons: 3.6:1 in
// the light design.
const DesignFloors kLightDesign = {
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
        const std::string failures = unreadableTexts(wizard.get(), kLightDesign);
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
    EXPECT_EQ(unreadableAcrossThemeSwitches([&] { open(); }, [&] { return unreadableSteps(); }), "");
}

TEST_F(WizardTheme, StepsReadWellWhenStartedDark) {
    EXPECT_EQ(unreadableStartedDark([&] { open(); }, [&] { return unreadableSteps(); }), "");
}

}  // namespace
