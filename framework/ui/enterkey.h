#pragma once

class QWidget;

// What the Enter key does on a screen, by the control that has the focus:
// - a plain data-bound table (a QTableView that is not one of the library's grids): next column,
//   wrapping from the last to the first;
// - a multi-line text box: nothing here, the box takes its new line;
// - anything else (the library's grids included): the key is swallowed and the focus moves to the next
//   control in tab order.
// Returns true when the key was handled (and must not reach the control).
bool handleEnterKey(QWidget* focused);
