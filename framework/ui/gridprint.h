#pragma once

#include <QString>

class GridView;
class QPrinter;

// What heads every printed page of a grid: the screen and its list, the company and the period.
struct CabecalhoImpressao {
    QString titulo;
    QString empresa;
    QString periodo;
};

// Paints the rows a grid shows, with its visible columns, on the printer's pages: the heading at the top
// of each page, the columns fitted to the width between the margins, heads shaded grey, every cell ruled,
// "Página N de M" at the foot. Heading and foot sit 6.35 mm from the paper's edge.
void printGrid(const GridView& grid, QPrinter& printer, const CabecalhoImpressao& cabecalho);

// Opens the print preview of a grid (not modal, maximized): A4 landscape, margins 12.7 mm.
void previewGrid(GridView& grid, const CabecalhoImpressao& cabecalho);
