// An entry of the settings program's page menu: the page's name with a
// small numbered icon in front of it, in a normal look or in the look of the
// current page. The owner sets the text and m_index, restyles the entries
// when the page changes and handles clicks (through an event filter).
#pragma once

#include "wtk/themed_label.h"

class QPushButton;

class AppButtonLabel : public wtk::ThemedLabel {
    Q_OBJECT

public:
    explicit AppButtonLabel(QWidget* parent = nullptr);

    // true: the normal look (icon by theme); false: the current page's look.
    // Icons: ":/res/<n>.svg" (dark) or ":/res/<n><n>.svg" (light) normally,
    // ":/res/<n>_1.svg" as the current page, n = m_index + 1.
    void setCustomStyle(const bool& plain);

    QPushButton* iconButton() const { return iconButton_; }

    int m_index = 0;  // the page this entry stands for, 0 to 6

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPushButton* iconButton_;
};
