/*
 * Sets the icon and the clear button inside the edit with a layout. The constructor connects only
 * the button, so the owner must connect textChanged to notify(). A click and an empty text both
 * end in btnEvent(), which hides the button and emits close().
 */
#include "appsearchline.h"

#include <QHBoxLayout>
#include <QPushButton>

AppSearchLine::AppSearchLine(QWidget* parent)
    : QLineEdit(parent), searchIcon_(new QPushButton), clearButton_(new QPushButton) {
    searchIcon_->setFixedSize(13, 13);
    searchIcon_->setCursor(Qt::ArrowCursor);
    searchIcon_->setStyleSheet("QPushButton{border-image:url(:/res/search.png);background:transparent;}");
    clearButton_->setFixedSize(10, 10);
    clearButton_->setCursor(Qt::PointingHandCursor);
    clearButton_->setStyleSheet("QPushButton{border-image:url(:/res/close.png);background:transparent;}");

    auto* layout = new QHBoxLayout;
    layout->addWidget(searchIcon_);
    layout->addStretch();
    layout->addWidget(clearButton_);
    setLayout(layout);

    setPlaceholderText(tr("搜索设置项"));
    // The 25 pixels at each side keep typed text clear of the 13 pixel icon and the 10 pixel
    // button.
    setTextMargins(25, -3, 25, 0);
    setContentsMargins(0, 0, 0, 0);
    setStyleSheet("QLineEdit{font:10pt;height:29px;border:1px solid #D6D6D6;border-radius:5px;color:#999999;}");
    connect(clearButton_, &QPushButton::clicked, this, &AppSearchLine::btnEvent);
    clearButton_->hide();
}

AppSearchLine::~AppSearchLine() {
    // The layout made both buttons our children; deleting them here keeps
    // the ownership visible at the place that created them.
    delete searchIcon_;
    // A deleted child leaves its parent's list, so the base destructor does not delete it again.
    delete clearButton_;
}

void AppSearchLine::notify(const QString& text) {
    if (!text.isEmpty())
        clearButton_->show();
    else
        btnEvent();
}

void AppSearchLine::btnEvent() {
    setText(QString());
    clearButton_->hide();
    emit close();
}
