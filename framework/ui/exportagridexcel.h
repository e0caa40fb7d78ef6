#pragma once

class GridView;

// Exports a grid to a spreadsheet file the operator chooses (.xlsx or .xls, by the extension in any
// case): every row the grid shows, in its order, not only the selected ones; the visible columns with
// their captions; numbers, dates and texts as such. Cancelling, or declining to replace an existing
// file, stops silently; any other extension fails with "Extensão de arquivo não suportada!".
void ExportaGridExcel(GridView& grid);
