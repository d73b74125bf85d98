// The painted minimise and close buttons of the title bar and the dialog
// base: no picture files, so the toolkit needs no resources of its own.
#pragma once

#include <QAbstractButton>

namespace wtk {

class WindowButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { Minimize, Close };

    WindowButton(Kind kind, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind kind_;
    bool hovered_ = false;
};

}  // namespace wtk
