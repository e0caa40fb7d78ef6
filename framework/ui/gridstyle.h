#pragma once

#include <QColor>

class QTableView;

// The one style of every grid of the screens: Verdana 8, even rows (counted from 0) tinted, odd rows
// white, the selected row in dark blue with white text whether or not the grid has the focus.
namespace GridStyle {
inline const QColor evenRow{241, 240, 237};
inline const QColor oddRow{255, 255, 255};
inline const QColor header{222, 222, 188};
inline const QColor selection{10, 36, 106};
inline const QColor selectionText{255, 255, 255};
inline const QColor indicator{212, 208, 200};
} // namespace GridStyle

void applyGridStyle(QTableView& view);
