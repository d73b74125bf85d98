#include "text_contrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QRegion>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>
#include <functional>

#include "wtk/theme.h"

namespace wenlora::testing {

namespace {

// Channels this close count as the same colour: anti-aliasing and the
// rounding of translucent borders blur colours by a few steps.
const int kSameColour = 16;
// A text is taken as drawn in the colour it asks for when at least this many
// of its pixels have it (a glyph's stems reach the full colour).
const int kInkPixels = 2;

bool sameColour(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) <= kSameColour && qAbs(qGreen(a) - qGreen(b)) <= kSameColour &&
           qAbs(qBlue(a) - qBlue(b)) <= kSameColour;
}

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

// One text as a widget lays it out.
struct TextArea {
    QWidget* owner;  // coordinates of `area` are this widget's
    QRect area;
    QColor wanted;
    QString text;
    QString name{};  // when not the owner's: the view of an item
    // Measured in `wanted` only, and only when the text is drawn in it: one
    // of the colours of a rich text (a link among plain words).
    bool exact = false;
    bool placeholder = false;  // a hint in an empty field
};

QPalette::ColorGroup groupOf(const QWidget* w) {
    if (!w->isEnabled()) return QPalette::Disabled;
    return w->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

void collectSections(QHeaderView* header, std::vector<TextArea>* out) {
    QAbstractItemModel* model = header->model();
    if (!model) return;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) continue;
        const QString text = model->headerData(section, header->orientation()).toString();
        const int from = header->sectionViewportPosition(section), size = header->sectionSize(section);
        const QRect rect = header->orientation() == Qt::Horizontal
                               ? QRect(from, 0, size, header->viewport()->height())
                               : QRect(0, from, header->viewport()->width(), size);
        if (!text.isEmpty())
            out->push_back({header->viewport(), rect.intersected(header->viewport()->rect()),
                            header->palette().color(groupOf(header), QPalette::ButtonText), text});
    }
}

void collectItems(QAbstractItemView* view, std::vector<TextArea>* out) {
    if (auto* header = qobject_cast<QHeaderView*>(view)) return collectSections(header, out);
    QAbstractItemModel* model = view->model();
    if (!model) return;
    QWidget* viewport = view->viewport();
    const QRect shown = viewport->rect();
    const std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                const QString text = index.data(Qt::DisplayRole).toString();
                const QRect rect = view->visualRect(index).intersected(shown);
                // Unlike a disabled widget, a disabled item in a usable view is
                // still content (a table's rows that are not to be selected).
                if (text.isEmpty() || rect.isEmpty()) continue;
                const QVariant brush = index.data(Qt::ForegroundRole);
                const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
                const QPalette::ColorGroup group =
                    index.flags() & Qt::ItemIsEnabled ? groupOf(view) : QPalette::Disabled;
                QColor wanted =
                    view->palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text);
                if (!selected && brush.canConvert<QBrush>()) wanted = brush.value<QBrush>().color();
                out->push_back({viewport, rect, wanted, text, view->objectName()});
            }
            if (model->hasChildren(model->index(row, 0, parent))) visit(model->index(row, 0, parent));
        }
    };
    visit(QModelIndex());
}

void collectTexts(QWidget* w, std::vector<TextArea>* out) {
    const QPalette& palette = w->palette();
    const QPalette::ColorGroup group = groupOf(w);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull()) return;
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (!rich) {
            out->push_back({w, label->contentsRect(), palette.color(group, w->foregroundRole()), label->text()});
            return;
        }
        // Each colour of the text on its own: its plain words and its links.
        QTextDocument document;
        document.setHtml(label->text());
        QSet<QRgb> colours{palette.color(group, w->foregroundRole()).rgb()};
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.foreground().style() != Qt::NoBrush) colours.insert(format.foreground().color().rgb());
            }
        for (QRgb colour : colours)
            out->push_back({w, label->contentsRect(), QColor(colour), document.toPlainText(), QString(), true});
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty()) return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QRect area = button->rect().adjusted(3, 3, -3, -3);
        if (qobject_cast<QCheckBox*>(w))
            area = w->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, w);
        else if (qobject_cast<QRadioButton*>(w))
            area = w->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, w);
        out->push_back({w, area, palette.color(group, w->foregroundRole()), button->text()});
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->currentText().isEmpty() || combo->isEditable()) return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.currentText = combo->currentText();
        const QRect area =
            w->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w);
        out->push_back({w, area, palette.color(group, QPalette::ButtonText), combo->currentText()});
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const bool placeholder = edit->text().isEmpty();
        const QString text = placeholder ? edit->placeholderText() : edit->text();
        if (text.isEmpty()) return;
        out->push_back({w, edit->contentsRect(),
                        palette.color(group, placeholder ? QPalette::PlaceholderText : QPalette::Text), text, QString(),
                        false, placeholder});
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        collectItems(view, out);
    }
}

// The pixels of `region` (in `w`'s coordinates) on the picture of `window`.
std::vector<QRgb> pixelsOf(const QImage& shot, QWidget* window, QWidget* w, const QRegion& region) {
    std::vector<QRgb> pixels;
    for (const QRect& rect : region) {
        const QRect onShot = QRect(w->mapTo(window, rect.topLeft()), rect.size()).intersected(shot.rect());
        for (int y = onShot.top(); y <= onShot.bottom(); ++y)
            for (int x = onShot.left(); x <= onShot.right(); ++x) pixels.push_back(shot.pixel(x, y) | 0xff000000u);
    }
    return pixels;
}

QRgb mostCommon(const std::vector<QRgb>& pixels) {
    QHash<QRgb, int> histogram;
    for (QRgb px : pixels) ++histogram[px];
    QRgb ground = 0;
    int most = -1;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        if (it.value() > most) most = it.value(), ground = it.key();
    return ground;
}

// The pixel that stands out most from `ground`.
QRgb peakOf(const std::vector<QRgb>& pixels, QRgb ground) {
    QRgb peak = ground;
    double peakRatio = 1;
    for (QRgb px : pixels) {
        const double r = contrastRatio(QColor(px), QColor(ground));
        if (r > peakRatio) peakRatio = r, peak = px;
    }
    return peak;
}

QString pathOf(QWidget* w, QWidget* window) {
    QString path;
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        path = (p->objectName().isEmpty() ? QString(p->metaObject()->className()) : p->objectName()) +
               (path.isEmpty() ? "" : "/") + path;
    return path;
}

TextContrast measure(const QImage& shot, QWidget* window, const TextArea& text) {
    QWidget* w = text.owner;
    // What covers the text's area from above: its own visible children.
    const QRect area = text.area.adjusted(1, 1, -1, -1);
    QRegion region = QRegion(area) & w->visibleRegion();
    for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible()) region -= child->geometry();
    // A text a scroll area shows only in part is measured when scrolled into
    // full view: a sliver may hold no ink at all.
    QRect inView = area;
    for (QWidget* p = w->parentWidget(); p && p != window->parentWidget(); p = p->parentWidget())
        inView &= QRect(w->mapFrom(p, QPoint(0, 0)), p->size());
    if (inView != area) region = QRegion();

    const std::vector<QRgb> pixels = pixelsOf(shot, window, w, region);

    TextContrast result;
    result.name = text.name.isEmpty() ? w->objectName() : text.name;
    result.where = pathOf(w, window) + " \"" + text.text.left(24) + "\"";
    result.placeholder = text.placeholder;
    if (pixels.empty()) return result;

    const QRgb ground = mostCommon(pixels);
    const QRgb peak = peakOf(pixels, ground);
    const double peakRatio = contrastRatio(QColor(peak), QColor(ground));
    const QRgb wanted = text.wanted.rgb();
    const int inkPixels = std::count_if(pixels.begin(), pixels.end(), [&](QRgb px) { return sameColour(px, wanted); });
    if (text.exact) {
        // Not a colour drawn here (or one the ground hides in).
        if (inkPixels < kInkPixels || sameColour(wanted, ground)) return TextContrast();
        result.ground = QColor(ground);
        result.ink = text.wanted;
        result.ratio = contrastRatio(result.ink, result.ground);
        result.where += " in " + text.wanted.name();
        return result;
    }
    // The wanted colour counts only when it is what the text is drawn in: a
    // colour that equals the ground is found everywhere, yet the text may
    // stand out in another colour (a widget that paints its own text).
    const bool inked = inkPixels >= kInkPixels && !(sameColour(wanted, ground) && peakRatio > 1.5);
    // Blends of ink and ground lie between the two: a pixel beyond the wanted
    // colour, on the same side of the ground, shows the state's own colour
    // (a checked button's white, say) rather than the palette's.
    const double groundLight = relativeLuminance(QColor(ground));
    const bool beyond = (relativeLuminance(QColor(peak)) > groundLight) ==
                            (relativeLuminance(text.wanted) > groundLight) &&
                        peakRatio > contrastRatio(text.wanted, QColor(ground));
    result.ground = QColor(ground);
    result.ink = inked && !beyond ? QColor(wanted) : QColor(peak);
    result.ratio = contrastRatio(result.ink, result.ground);
    return result;
}

// A button's icon as it is drawn now: the most opaque colours of its
// picture against the ground most of the button has.
bool measureIcon(const QImage& shot, QWidget* window, QAbstractButton* button, TextContrast* result) {
    const QIcon icon = button->icon();
    if (icon.isNull() || button->iconSize().isEmpty()) return false;
    const QImage picture = icon.pixmap(button->iconSize(), QIcon::Normal, button->isChecked() ? QIcon::On : QIcon::Off)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) opaque = qMax(opaque, qAlpha(picture.pixel(x, y)));
    std::vector<QRgb> inks;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (opaque > 0 && qAlpha(picture.pixel(x, y)) * 4 >= opaque * 3)
                inks.push_back(picture.pixel(x, y) | 0xff000000u);
    const std::vector<QRgb> pixels = pixelsOf(shot, window, button, QRegion(button->rect()) & button->visibleRegion());
    if (inks.empty() || pixels.empty()) return false;
    const QRgb ground = mostCommon(pixels);
    result->name = button->objectName();
    result->where = pathOf(button, window) + " [icon]";
    result->ground = QColor(ground);
    result->ink = QColor(peakOf(inks, ground));
    result->ratio = contrastRatio(result->ink, result->ground);
    return true;
}

// The box of a check box or radio button: its most distinct pixel against
// the ground most of the widget has.
bool measureBox(const QImage& shot, QWidget* window, QAbstractButton* box, TextContrast* result) {
    const bool radio = qobject_cast<QRadioButton*>(box);
    if (!radio && !qobject_cast<QCheckBox*>(box)) return false;
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect indicator = box->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
    const std::vector<QRgb> around = pixelsOf(shot, window, box, QRegion(box->rect()) & box->visibleRegion());
    const std::vector<QRgb> inside = pixelsOf(shot, window, box, QRegion(indicator) & box->visibleRegion());
    if (around.empty() || inside.empty()) return false;
    const QRgb ground = mostCommon(around);
    result->name = box->objectName();
    result->where = pathOf(box, window) + (box->isChecked() ? " [ticked box]" : " [empty box]");
    result->ground = QColor(ground);
    result->ink = QColor(peakOf(inside, ground));
    result->ratio = contrastRatio(result->ink, result->ground);
    return true;
}

// To see what was measured: WENLORA_CONTRAST_SHOTS names a folder that gets
// every rendered window as a numbered picture.
void keepShot(const QImage& shot) {
    static int taken = 0;
    const QString folder = qEnvironmentVariable("WENLORA_CONTRAST_SHOTS");
    if (!folder.isEmpty()) shot.save(QString("%1/%2.png").arg(folder).arg(++taken, 3, 10, QChar('0')));
}

}  // namespace

double relativeLuminance(const QColor& colour) {
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

namespace {

QImage shotOf(QWidget* window) {
    QCoreApplication::processEvents();  // pending layouts and repolishes
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    keepShot(shot);
    return shot;
}

// The widgets of `window` a user sees now, enabled or disabled ones.
QVector<QWidget*> shownWidgets(QWidget* window, bool enabled) {
    QVector<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() == enabled) shown << w;
    return shown;
}

QVector<TextContrast> measureTextsOf(const QImage& shot, QWidget* window, const QVector<QWidget*>& widgets) {
    std::vector<TextArea> texts;
    for (QWidget* w : widgets) collectTexts(w, &texts);
    QVector<TextContrast> measured;
    for (const TextArea& text : texts) {
        if (!text.owner->isVisibleTo(window) || text.area.isEmpty()) continue;
        const TextContrast t = measure(shot, window, text);
        // A text scrolled out of sight is measured when it is scrolled in.
        if (t.ground.isValid()) measured.push_back(t);
    }
    return measured;
}

QVector<TextContrast> measureDisabledTextsOf(const QImage& shot, QWidget* window) {
    QVector<QWidget*> controls;
    for (QWidget* w : shownWidgets(window, false))
        if (qobject_cast<QAbstractButton*>(w)) controls << w;
    return measureTextsOf(shot, window, controls);
}

QVector<TextContrast> measureGraphicsOf(const QImage& shot, QWidget* window) {
    QVector<TextContrast> measured;
    for (QWidget* w : shownWidgets(window, true)) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        TextContrast t;
        if (button && (measureBox(shot, window, button, &t) || measureIcon(shot, window, button, &t))) measured << t;
    }
    return measured;
}

}  // namespace

QVector<TextContrast> measureTexts(QWidget* window) {
    return measureTextsOf(shotOf(window), window, shownWidgets(window, true));
}

QVector<TextContrast> measureDisabledTexts(QWidget* window) { return measureDisabledTextsOf(shotOf(window), window); }

QVector<TextContrast> measureGraphics(QWidget* window) { return measureGraphicsOf(shotOf(window), window); }

TextContrast measureInk(QWidget* window, QWidget* area, const QColor& ink) {
    const std::vector<QRgb> pixels =
        pixelsOf(shotOf(window), window, area, QRegion(area->rect()) & area->visibleRegion());
    TextContrast result;
    result.name = area->objectName();
    result.where = pathOf(area, window) + " [ink " + ink.name() + "]";
    if (pixels.empty()) return result;
    result.ground = QColor(mostCommon(pixels));
    result.ink = ink;
    const int inkPixels =
        std::count_if(pixels.begin(), pixels.end(), [&](QRgb px) { return sameColour(px, ink.rgb()); });
    result.ratio = inkPixels >= kInkPixels ? contrastRatio(ink, result.ground) : 1;
    return result;
}

std::string unreadableTexts(QWidget* window, const DesignFloors& lightDesign) {
    const bool dark = wtk::ThemeManager::instance()->themeType() == wtk::DarkType;
    const double textMinimum = 4.5, hintMinimum = 3, graphicMinimum = 3, disabledMaximum = 3;
    QString report;
    const auto line = [&report](const TextContrast& t, const QString& needs) {
        report += QString("%1: %2 on %3, %4:1 (%5)\n")
                      .arg(t.where, t.ink.name(), t.ground.name())
                      .arg(t.ratio, 0, 'f', 2)
                      .arg(needs);
    };
    const QImage shot = shotOf(window);
    for (const TextContrast& t : measureTextsOf(shot, window, shownWidgets(window, true))) {
        double floor = t.placeholder ? hintMinimum : textMinimum;
        for (const auto& design : lightDesign)
            if (!dark && design.first == t.name) floor = design.second;
        if (t.ratio + 1e-6 < floor) line(t, QString("needs %1").arg(floor, 0, 'f', 2));
    }
    for (const TextContrast& t : measureGraphicsOf(shot, window))
        if (t.ratio + 1e-6 < graphicMinimum) line(t, QString("needs %1").arg(graphicMinimum, 0, 'f', 2));
    for (const TextContrast& t : measureDisabledTextsOf(shot, window))
        if (t.ratio + 1e-6 >= disabledMaximum) line(t, "disabled, yet reads as usable");
    return report.toStdString();
}

namespace {

std::string collect(const char* step, const std::function<std::string()>& unreadable) {
    const std::string report = unreadable();
    return report.empty() ? report : std::string("== ") + step + "\n" + report;
}

}  // namespace

std::string unreadableAcrossThemeSwitches(const std::function<void()>& open,
                                          const std::function<std::string()>& unreadable) {
    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    theme->setThemeType(wtk::LightType);
    open();
    std::string report = collect("light", unreadable);
    theme->setThemeType(wtk::DarkType);
    report += collect("switched to dark", unreadable);
    theme->setThemeType(wtk::LightType);
    report += collect("switched back to light", unreadable);
    return report;
}

std::string unreadableStartedDark(const std::function<void()>& open,
                                  const std::function<std::string()>& unreadable) {
    wtk::ThemeManager* theme = wtk::ThemeManager::instance();
    theme->setThemeType(wtk::DarkType);
    open();
    std::string report = collect("started dark", unreadable);
    theme->setThemeType(wtk::LightType);
    report += collect("switched to light", unreadable);
    return report;
}

}  // namespace wenlora::testing
