// The setup wizard's window: four steps ("基本设置", "输入习惯", "按键",
// "完成") over five stacked pages, loaded from the settings file and written
// back on finish (in one save; a save that fails is told and the wizard
// stays). Closing before the last step asks first and writes nothing. The window follows the theme and is dragged by any free spot
// (its title bar is hidden).
#pragma once

#include <QButtonGroup>
#include <QMap>
#include <QString>
#include <QVariant>

#include "appconfiguration.h"
#include "config_tool.h"
#include "wtk/main_window.h"
#include "wtk/window_drag.h"

class Dialog;
class QLabel;
class QProcess;
class QStackedLayout;

namespace Ui {
class Widget;
}

class Widget : public wtk::MainWindow {
    Q_OBJECT

public:
    explicit Widget(QWidget* parent = nullptr);
    ~Widget() override;

    int step() const { return step_; }
    // The double-pinyin plan to be saved.
    QString planText() const { return planText_; }
    Dialog* planChooser() const { return planChooser_; }
    // The fcitx configuration tool's process, null before the first start.
    QProcess* configTool() const { return configTool_.process(); }

    void init();
    // Writes the choices, all in one save: 0, or
    // AppConfiguration::kWriteFailed when none could be stored.
    int save();
    // "dark" for the dark look, anything else the light one.
    void paintTheme(QString theme);

signals:
    void statusChanged();

public slots:
    void on_change();
    void inputStyleChanged(int id, bool checked);
    void spPlanChanged(const int& index);

private slots:
    void on_pb_n_released();
    void on_pb_f_released();
    void on_pb_e_released();
    void on_pushButton_close_released();
    void on_pushButton_4_released();
    void on_pushButton_5_released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyStyles();
    void setStepLabel(QLabel* label, const QString& picture, const QString& colour);
    QString pictureFile(const QString& stem) const;
    // Saves and quits; when the save fails, tells the user and stays. True
    // when the wizard quits.
    bool finish();

    Ui::Widget* ui;
    QStackedLayout* pages_;
    int step_ = 0;
    ConfigTool configTool_{"Widget::on_pushButton_4_released"};
    QButtonGroup inputModeGroup_;
    QButtonGroup statusBarGroup_;
    QButtonGroup pinyinStyleGroup_;
    QButtonGroup fiveStrokeStyleGroup_;
    QButtonGroup enterKeyGroup_;
    Dialog* planChooser_ = nullptr;
    QString planText_;
    AppConfiguration store_;
    QMap<QString, QVariant>* config_;
    wtk::WindowDrag drag_;
};
