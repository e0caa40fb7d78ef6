/*
 * Gives a table view the shared look in two ways: font and palette for the cells, a style sheet
 * for the headers and the corner button. Both take their colours from GridStyle.
 */
#include "gridstyle.h"

#include <QTableView>

void applyGridStyle(QTableView& view) {
    view.setFont(QFont(QStringLiteral("Verdana"), 8));
    QPalette palette = view.palette();
    // The disabled group is left as it was.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, GridStyle::evenRow);
        palette.setColor(group, QPalette::AlternateBase, GridStyle::oddRow);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Highlight, GridStyle::selection);
        palette.setColor(group, QPalette::HighlightedText, GridStyle::selectionText);
    }
    view.setPalette(palette);
    // The view paints odd rows with the alternate colour, so even rows take the base one.
    view.setAlternatingRowColors(true);
    // The columns button is matched by its object name, so it must stay btnColunas to get the
    // indicator colour. The border is that colour darkened by a factor of 1.3: 212 becomes about
    // 163.
    view.setStyleSheet(
        QStringLiteral("QHeaderView::section:horizontal { background-color: %1; color: palette(window-text);"
                       " border: 1px solid %3; padding: 2px; }"
                       "QHeaderView::section:vertical, QTableCornerButton::section, QToolButton#btnColunas {"
                       " background-color: %2;"
                       " color: black; border: 1px solid %3; }")
            .arg(GridStyle::header.name(), GridStyle::indicator.name(),
                 GridStyle::indicator.darker(130).name()));
}
