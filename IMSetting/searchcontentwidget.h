// The results list of the settings search. It holds a fixed index of the
// page names and the texts shown on each page; as the user types, every page
// name and text containing the typed text (ignoring case) is listed as
// "<page>" or "<page>--><text>", and itemClicked(<page of the first match>)
// makes the window show that page at once. A search that finds nothing
// leaves the previous rows for 600 ms, then shows "没有找到匹配项".
#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>

class SearchContentWidget : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr int kNoMatchDelayMs = 600;

    explicit SearchContentWidget(QWidget* parent = nullptr);
    ~SearchContentWidget() override;

    void init();
    void showCompletion(const QStringList& rows);

    // The rows a search for `text` lists, in order, and the page of the
    // first match (empty when nothing matches).
    QStringList search(const QString& text, QString* firstPage) const;
    QStringList shownRows() const;

signals:
    void itemClicked(const QString& item);

public slots:
    void startSearch(QString text);
    void autoSuggest();
    void doneCompletion(QTreeWidgetItem* item, int column);
    void notifyClose();

private:
    void clearResults();

    QTimer timer_;
    QList<QTreeWidgetItem*> items_;
    QMap<QString, QStringList> index_;
};
