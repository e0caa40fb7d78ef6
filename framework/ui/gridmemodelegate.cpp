/*
 * Opens a plain text editor over a grid cell, loads it from the edit role and writes it back only
 * when the rows allow the change.
 */
#include "gridmemodelegate.h"

#include <QPlainTextEdit>
#include <QSortFilterProxyModel>

namespace {

const QSize popupSize(360, 180);

// Asks the source model behind the proxy, so the rows' own flag decides; an index from another
// model is asked directly.
bool rowsAcceptChanges(const QModelIndex& index) {
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model());
    const QModelIndex rows = proxy ? proxy->mapToSource(index) : index;
    return rows.flags().testFlag(Qt::ItemIsEditable);
}

} // namespace

QWidget* GridMemoDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    auto* editor = new QPlainTextEdit(parent);
    editor->setReadOnly(!rowsAcceptChanges(index));
    return editor;
}

void GridMemoDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<QPlainTextEdit*>(editor)->setPlainText(index.data(Qt::EditRole).toString());
}

void GridMemoDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    const auto* memo = static_cast<QPlainTextEdit*>(editor);
    if (!memo->isReadOnly())
        model->setData(index, memo->toPlainText(), Qt::EditRole);
}

void GridMemoDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
    // Each dimension takes the larger value: a 400 by 20 cell gets a 400 by 180 pop-up.
    editor->setGeometry(QRect(option.rect.topLeft(), option.rect.size().expandedTo(popupSize)));
}
