// The settings window's search field: a line edit with a search icon at its
// left end and a clear button at its right end, shown while it holds text.
// Clearing the text (by deleting it or with the button) ends the search:
// close() is emitted.
#pragma once

#include <QLineEdit>

class QPushButton;

class AppSearchLine : public QLineEdit {
    Q_OBJECT

public:
    explicit AppSearchLine(QWidget* parent = nullptr);
    ~AppSearchLine() override;

    QPushButton* clearButton() const { return clearButton_; }

signals:
    void close();

public slots:
    // Fed by textChanged: shows the clear button, or ends the search when
    // the text became empty.
    void notify(const QString& text);
    void btnEvent();

private:
    QPushButton* searchIcon_;
    QPushButton* clearButton_;
};
