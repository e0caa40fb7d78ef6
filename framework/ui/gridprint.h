#pragma once

class GridView;
class QPrinter;

// Paints the rows a grid shows, with its visible columns, on the printer's pages: the columns fitted to
// the page width, the heads on grey, a page number at the foot of every page.
void printGrid(const GridView& grid, QPrinter& printer);

// Opens the print preview of a grid (not modal, maximized): A4 landscape, margins 12.7 mm.
void previewGrid(GridView& grid);
