#include "enterkey.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace {

bool isLibraryGrid(const QWidget* widget) {
    return widget->property("zorvaGrid").toBool();
}

QTableView* plainTable(QWidget* widget) {
    // The cell editor of a table has the focus while a cell is being edited: the table is its parent.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* table = qobject_cast<QTableView*>(w))
            return isLibraryGrid(table) ? nullptr : table;
    }
    return nullptr;
}

} // namespace

bool handleEnterKey(QWidget* focused) {
    if (!focused)
        return false;
    if (qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
        return false;
    if (QTableView* table = plainTable(focused)) {
        const QModelIndex current = table->currentIndex();
        const QAbstractItemModel* model = table->model();
        if (!model || !current.isValid())
            return true;
        int column = current.column();
        do {
            column = column + 1 < model->columnCount() ? column + 1 : 0;
        } while (table->isColumnHidden(column) && column != current.column());
        table->setCurrentIndex(model->index(current.row(), column));
        return true;
    }
    QWidget* next = focused->nextInFocusChain();
    while (next && next != focused &&
           !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    if (next && next != focused)
        next->setFocus(Qt::TabFocusReason);
    return true;
}
