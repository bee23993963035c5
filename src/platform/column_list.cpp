/*
 * Draws list and table items whose text holds a name, a run of two blanks and a description as two
 * aligned columns. ColumnDelegate lets the style paint each item's frame, background and selection
 * with the text emptied, then draws the name and the description itself. The description column
 * starts after the widest name in the same model column plus two average characters; it is
 * measured again on every paint and size hint. The showInColumns functions install the delegate
 * with the view as its parent.
 */
#include "platform/column_list.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace lw::platform {

namespace {

class ColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const auto [name, description] = nameAndDescription(opt.text);
        // The style would otherwise draw the whole text again, over the two columns drawn below.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const QPalette::ColorRole role =
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        // Every row of the model is scanned here, so all items share one column start and their
        // descriptions line up.
        const int column = nameColumn(opt.fontMetrics, index);
        const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        style->drawItemText(painter, text.adjusted(2, 0, 0, 0), align, opt.palette, opt.state & QStyle::State_Enabled,
                            name, role);
        style->drawItemText(painter, text.adjusted(2 + column, 0, 0, 0), align, opt.palette,
                            opt.state & QStyle::State_Enabled, description, role);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const auto [name, description] = nameAndDescription(index.data(Qt::DisplayRole).toString());
        const QFontMetrics& fm = option.fontMetrics;
        // Room for the name column, the description, two blanks and 8 pixels; the base hint wins
        // when it is wider.
        size.setWidth(std::max(size.width(), nameColumn(fm, index) + fm.horizontalAdvance(description) +
                                                 2 * fm.horizontalAdvance(' ') + 8));
        return size;
    }

private:
    // Where the descriptions of the item's column start: after its widest name and a gap of two average
    // characters.
    static int nameColumn(const QFontMetrics& fm, const QModelIndex& index) {
        const QAbstractItemModel* model = index.model();
        int widest = 0;
        for (int r = 0; model && r < model->rowCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(nameAndDescription(
                                          model->index(r, index.column()).data().toString()).first));
        return widest + 2 * fm.averageCharWidth();
    }
};

} // namespace

std::pair<QString, QString> nameAndDescription(const QString& text) {
    // Example: "Speed   wheel speed" has its first double blank at 5, giving "Speed" and "wheel
    // speed" after trimming; "Speed wheel" has none and is all name.
    const int gap = text.indexOf(QLatin1String("  "));
    if (gap < 0) return {text.trimmed(), QString()};
    return {text.left(gap).trimmed(), text.mid(gap).trimmed()};
}

void showInColumns(QListWidget& list) {
    list.setItemDelegate(new ColumnDelegate(&list));
}

void showInColumns(QAbstractItemView& view, int column) {
    view.setItemDelegateForColumn(column, new ColumnDelegate(&view));
}

} // namespace lw::platform
