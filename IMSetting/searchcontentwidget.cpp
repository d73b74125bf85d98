/*
 * Looks typed text up in an index of page names and page texts and shows the hits as rows of a
 * tree. Each startSearch arms a single-shot timer and disarms it again when something matches, so
 * the "nothing found" row appears only after a pause. Matches go through showCompletion, which
 * replaces the rows, and the page of the first one is emitted; a click on a row emits that row's
 * text.
 */
#include "searchcontentwidget.h"

#include <QHeaderView>

#include "wtk/theme.h"

SearchContentWidget::SearchContentWidget(QWidget* parent) : QTreeWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->hide();

    timer_.setSingleShot(true);
    timer_.setInterval(kNoMatchDelayMs);
    connect(&timer_, &QTimer::timeout, this, &SearchContentWidget::autoSuggest);
    connect(this, QOverload<QTreeWidgetItem*, int>::of(&QTreeWidget::itemClicked), this,
            &SearchContentWidget::doneCompletion);
    init();
}

SearchContentWidget::~SearchContentWidget() { clearResults(); }

void SearchContentWidget::init() {
    index_["基本设置"] = QStringList{"默认设置", "隐藏状态栏", "候选词个数", "输入方式", "拼音", "五笔",
                                 "输入法管理", "打开输入法管理器"};
    index_["词库设置"] = QStringList{"用户词库", "清除用户词库", "自定义短语", "添加自定义短语", "缩写",
                                 "排列位置", "操作", "编辑", "删除", "分类词库", "添加分类词库",
                                 "词库名称", "词条数"};
    index_["快捷键设置"] = QStringList{"翻页按键", "逗号句号", "减号等号", "左右方括号", "其他快捷键",
                                  "Ctrl+Shift", "拼音五笔切换", "中英文标点切换", "简繁体切换",
                                  "全半角切换"};
    index_["拼音设置"] = QStringList{"特殊习惯", "全拼", "首字母简拼", "双拼", "双拼方案设定", "模糊音",
                                 "z=zh", "c=ch", "s=sh", "r=l", "l=n", "f=h", "an=ang", "en=eng",
                                 "in=ing"};
    index_["五笔设置"] = QStringList{"输入风格", "纯五笔", "特殊习惯", "四码唯一时自动上屏"};
}

// QMap iterates in key order, not in the order init fills it, so 五笔设置 comes before 基本设置. Searching
// "五笔" thus lists "五笔设置", "五笔设置-->纯五笔", then "基本设置-->五笔" and "快捷键设置-->拼音五笔切换", with 五笔设置 as the
// first page. An empty text is contained in everything and would list the whole index.
QStringList SearchContentWidget::search(const QString& text, QString* firstPage) const {
    QStringList rows;
    QString first;
    for (auto it = index_.constBegin(); it != index_.constEnd(); ++it) {
        const QString& page = it.key();
        if (page.contains(text, Qt::CaseInsensitive)) {
            rows << page;
            if (first.isEmpty()) first = page;
        }
        for (const QString& entry : it.value()) {
            if (!entry.contains(text, Qt::CaseInsensitive)) continue;
            rows << QString("%1-->%2").arg(page, entry);
            if (first.isEmpty()) first = page;
        }
    }
    if (firstPage) *firstPage = first;
    return rows;
}

void SearchContentWidget::startSearch(QString text) {
    if (text.isEmpty()) {
        timer_.stop();
        return;
    }
    // Restarted by every search, so the delay counts from the latest change of the text, not from
    // the first one without a match.
    timer_.start();
    QString firstPage;
    const QStringList rows = search(text, &firstPage);
    if (rows.isEmpty()) return;
    timer_.stop();
    showCompletion(rows);
    emit itemClicked(firstPage);
}

void SearchContentWidget::showCompletion(const QStringList& rows) {
    if (rows.isEmpty()) return;
    if (wtk::ThemeManager::instance()->themeType() == wtk::DarkType)
        setStyleSheet("QTreeWidget{font:10pt;height:29px;border:1px solid #3D3D3D;background-color:#4D4D4D;}");
    else
        setStyleSheet("QTreeWidget{font:10pt;height:29px;border:1px solid #D6D6D6;}");

    // Keeps the emptied and half-filled list from being painted while the rows are exchanged.
    setUpdatesEnabled(false);
    clearResults();
    for (const QString& row : rows) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, row);
        item->setForeground(0, QColor(42, 42, 42));
        items_ << item;
    }
    setCurrentItem(items_.first());
    resizeColumnToContents(0);
    setUpdatesEnabled(true);
    show();
}

QStringList SearchContentWidget::shownRows() const {
    QStringList rows;
    for (int i = 0; i < topLevelItemCount(); ++i) rows << topLevelItem(i)->text(0);
    return rows;
}

void SearchContentWidget::autoSuggest() {
    timer_.stop();
    showCompletion(QStringList{tr("没有找到匹配项")});
}

// Passes on the full row, so a receiver must cope with "page-->text" here, while startSearch emits
// a bare page name.
void SearchContentWidget::doneCompletion(QTreeWidgetItem* item, int column) {
    if (item) emit itemClicked(item->text(column));
}

void SearchContentWidget::notifyClose() {
    timer_.stop();
    hide();
    clearResults();
}

void SearchContentWidget::clearResults() {
    // Deleting an item also takes it out of the tree, so the clear() below does not meet it again.
    // The list has to be emptied with it, or the next call would delete the same pointers twice.
    qDeleteAll(items_);
    items_.clear();
    clear();
}
