#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class RowValues;

// One column of a grid, bound to a field of the rows. Fields without a column stay readable from the
// rows but are not shown.
struct GridColumn {
    QString field{};
    QString caption{};
    bool visible = true;
    // The operator may change the value in the screen's copy of the rows (never in the database).
    bool editable = false;
    // "##,##0.00" style number format.
    QString displayFormat{};
    // Long text shown in a larger pop-up editor (read-only unless editable).
    bool memo = false;
    // Initial width in pixels; 0 keeps the default.
    int width = 0;
    // A path too long for its cell loses its folders, not its file name.
    bool path = false;
};

// The text colour of a row that is not selected; nullopt keeps the grid's own.
using RowTextColour = std::function<std::optional<QColor>(const RowValues&)>;
