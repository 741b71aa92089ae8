/*
 * Chooses each cell's editor from the model's pick list for that index: an editable combo box when
 * the list has values, Qt's default editor otherwise. setEditorData and setModelData apply the
 * same test, so a pick-list cell moves its value through the combo box's text. Both kinds of
 * editor emit editStarted, through the delegate, on each change the user makes. paint swaps the
 * style's selection highlight for the model's own selected background whenever the model gives
 * one.
 */
#include "core/ui/GridDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPersistentModelIndex>

#include "core/grid/GridModel.h"

namespace lanze {

QStringList GridDelegate::pickListOf(const QModelIndex& index) {
    return index.data(GridModel::PickListRole).toStringList();
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const QVariant selected = index.data(GridModel::SelectedBackgroundRole);
    // Unselected cells, and selected cells whose SelectedBackgroundRole holds no colour, are drawn
    // the usual way.
    if (!(option.state & QStyle::State_Selected) || !selected.canConvert<QColor>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // Drawn as an unselected cell on the selection colour: the style's highlight would cover it.
    cell.state &= ~QStyle::State_Selected;
    cell.backgroundBrush = selected.value<QColor>();
    // When the model gives a ForegroundRole colour, it becomes the palette's text colour, so the
    // text keeps that colour on the custom background.
    const QVariant text = index.data(Qt::ForegroundRole);
    if (text.canConvert<QColor>()) {
        cell.palette.setColor(QPalette::Text, text.value<QColor>());
    }
    const QWidget* widget = option.widget;
    // Falls back to the application style when the option carries no widget.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QStringList values = pickListOf(index);
    // Making an editor changes nothing of the delegate; the editor only reports through it.
    auto* self = const_cast<GridDelegate*>(this);
    QWidget* editor = nullptr;
    QLineEdit* line = nullptr;
    if (values.isEmpty()) {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        line = qobject_cast<QLineEdit*>(editor);
    } else {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(values);
        line = box->lineEdit();
        editor = box;
        // activated fires when the user picks an entry from the drop-down, which textEdited on the
        // line edit does not report.
        connect(box, &QComboBox::activated, this,
                [self, cell = QPersistentModelIndex(index)] { emit self->editStarted(cell); });
    }
    if (line) {
        // Typed where the value shows: numbers on the right.
        line->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) &
                           Qt::AlignHorizontal_Mask);
        connect(line, &QLineEdit::textEdited, this,
                [self, cell = QPersistentModelIndex(index)] { emit self->editStarted(cell); });
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // A combo box is handled here only when the index has a pick list; any other editor, including
    // a combo box without one, goes to the base class.
    if (auto* box = qobject_cast<QComboBox*>(editor); box && !pickListOf(index).isEmpty()) {
        box->setCurrentText(index.data(Qt::DisplayRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor); box && !pickListOf(index).isEmpty()) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace lanze
