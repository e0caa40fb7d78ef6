#include "gridprint.h"

#include "gridproxymodel.h"
#include "gridview.h"
#include "textosgrid.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

void printGrid(const GridView& grid, QPrinter& printer) {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    const QList<int> columns = grid.visibleColumns();
    const QList<RowValues> rows = grid.visibleRows();
    const GridProxyModel& proxy = grid.proxy();

    // Columns share the page width in proportion to their width on screen.
    int screenWidth = 0;
    for (int column : columns)
        screenWidth += qMax(grid.columnWidth(column), 1);
    QList<int> widths;
    for (int column : columns)
        widths.append(int(double(qMax(grid.columnWidth(column), 1)) * page.width() / qMax(screenWidth, 1)));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(7);
    painter.setFont(font);
    const int line = QFontMetrics(font, &printer).height() + 4;
    const int footer = line * 2;
    int pageNumber = 1;
    int y = 0;
    const auto heads = [&] {
        int x = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QRect cell(x, y, widths[i], line);
            painter.fillRect(cell, QColor(212, 208, 200));
            painter.drawRect(cell);
            painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             proxy.headerData(columns[i], Qt::Horizontal, Qt::DisplayRole).toString());
            x += widths[i];
        }
        y += line;
    };
    const auto foot = [&] {
        painter.drawText(QRect(0, page.height() - line, page.width(), line),
                         Qt::AlignRight | Qt::AlignVCenter,
                         textoGrid(QStringLiteral("dxSPage"), QStringLiteral("Página %1")).arg(pageNumber));
    };
    heads();
    for (const RowValues& row : rows) {
        if (y + line > page.height() - footer) {
            foot();
            printer.newPage();
            ++pageNumber;
            y = 0;
            heads();
        }
        int x = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QRect cell(x, y, widths[i], line);
            painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             proxy.displayText(row.row(), columns[i]));
            x += widths[i];
        }
        y += line;
    }
    foot();
}

void previewGrid(GridView& grid) {
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    auto* preview = new QPrintPreviewDialog(printer, &grid);
    preview->setObjectName(QStringLiteral("dxComponentPrinter"));
    preview->setWindowTitle(
        textoGrid(QStringLiteral("dxSPrintPreview"), QStringLiteral("Visualizar Impressão")));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(preview, &QObject::destroyed, [printer] { delete printer; });
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, &grid,
                     [&grid](QPrinter* target) { printGrid(grid, *target); });
    preview->setWindowState(Qt::WindowMaximized);
    preview->show();
}
