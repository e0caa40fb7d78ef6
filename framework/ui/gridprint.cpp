/*
 * Lays a grid out as ruled tables on printer pages, and opens a preview that calls the same
 * painting code. printGrid measures everything in printer dots, shares the width among the
 * columns, works out the page count and then paints heading, column heads, rows and foot page by
 * page. The painting lambdas share one painter, so the font each leaves behind matters to the
 * next.
 */
#include "gridprint.h"

#include "gridproxymodel.h"
#include "gridview.h"
#include "textosgrid.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// Heading and foot of a page: 6.35 mm from the paper's edge, inside the 12.7 mm margins.
constexpr double distanciaCabecalhoMm = 6.35;

} // namespace

void printGrid(const GridView& grid, QPrinter& printer, const CabecalhoImpressao& cabecalho) {
    // Puts the origin at the paper's corner. Otherwise it would lie at the margins, and the
    // margins added to body below would count twice.
    printer.setFullPage(true);
    QPainter painter(&printer);
    // Printer dots per millimetre: about 47.2 at 1200 dots per inch, so 6.35 mm is about 300 dots.
    const double mm = printer.resolution() / 25.4;
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QMarginsF margens = printer.pageLayout().margins(QPageLayout::Millimeter);
    const QRect body = paper.adjusted(int(margens.left() * mm), int(margens.top() * mm),
                                      -int(margens.right() * mm), -int(margens.bottom() * mm));
    const QList<int> columns = grid.visibleColumns();
    const QList<RowValues> rows = grid.visibleRows();
    const GridProxyModel& proxy = grid.proxy();

    // Columns share the width between the margins in proportion to their width on screen.
    int screenWidth = 0;
    for (int column : columns)
        screenWidth += qMax(grid.columnWidth(column), 1);
    QList<int> widths;
    // Columns of 100 and 300 pixels on a body 8000 dots wide get 2000 and 6000. Fractions are
    // dropped, so the columns do not run past the right margin. The minimum of 1 keeps the divisor
    // above zero even without columns.
    for (int column : columns)
        widths.append(int(double(qMax(grid.columnWidth(column), 1)) * body.width() / qMax(screenWidth, 1)));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(7);
    QFont bold = font;
    bold.setBold(true);
    // Measured against the printer, since the screen's metrics would give a height in the wrong
    // unit.
    const int line = QFontMetrics(font, &printer).height() + int(1.2 * mm);
    // One line of the body is set aside for the column heads; at least one row goes on a page,
    // however short the body.
    const int rowsPerPage = qMax(1, (body.height() - line) / line);
    // Rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3 pages. An empty grid still prints
    // one page with its heads.
    const int pages = qMax(1, int((rows.size() + rowsPerPage - 1) / rowsPerPage));
    const QPen grade(QColor(160, 160, 160), 0);

    // Draws and elides with the painter's current font, so the caller must set it first. Text that
    // does not fit between the 0.8 mm side gaps ends in an ellipsis.
    const auto cell = [&](const QRect& area, const QString& text, Qt::Alignment alignment) {
        painter.setPen(grade);
        painter.drawRect(area);
        painter.setPen(Qt::black);
        painter.drawText(
            area.adjusted(int(0.8 * mm), 0, -int(0.8 * mm), 0), alignment | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width() - int(1.6 * mm)));
    };
    const auto heading = [&] {
        const int top = paper.top() + int(distanciaCabecalhoMm * mm);
        painter.setFont(bold);
        painter.drawText(QRect(body.left(), top, body.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                         cabecalho.titulo);
        painter.setFont(font);
        painter.drawText(
            QRect(body.left(), top, body.width(), line), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("Empresa: %1    Período: %2").arg(cabecalho.empresa, cabecalho.periodo));
    };
    const auto foot = [&](int page) {
        const int bottom = paper.bottom() - int(distanciaCabecalhoMm * mm);
        painter.setFont(font);
        painter.drawText(QRect(body.left(), bottom - line, body.width(), line),
                         Qt::AlignRight | Qt::AlignVCenter,
                         textoGrid(QStringLiteral("dxSPageOfPages"), QStringLiteral("Página %1 de %2"))
                             .arg(page)
                             .arg(pages));
    };
    // Sets the regular font again at the end, because the row cells painted next do not set one.
    const auto heads = [&](int y) {
        painter.setFont(bold);
        int x = body.left();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QRect area(x, y, widths[i], line);
            painter.fillRect(area, QColor(212, 208, 200));
            cell(area, proxy.headerData(columns[i], Qt::Horizontal, Qt::DisplayRole).toString(),
                 Qt::AlignLeft);
            x += widths[i];
        }
        painter.setFont(font);
    };

    for (int page = 1; page <= pages; ++page) {
        // The painter already starts on the first page; a call there would leave a blank one.
        if (page > 1)
            printer.newPage();
        heading();
        heads(body.top());
        int y = body.top() + line;
        const qsizetype first = qsizetype(page - 1) * rowsPerPage;
        for (qsizetype r = first; r < qMin(rows.size(), first + rowsPerPage); ++r, y += line) {
            int x = body.left();
            for (qsizetype i = 0; i < columns.size(); ++i) {
                // rows[r].row() is a row number of the rows model, so it is mapped to the proxy to
                // ask for the alignment, while displayText takes the number unmapped.
                const QModelIndex index = proxy.mapFromSource(proxy.rows()->index(rows[r].row(), columns[i]));
                const auto alignment = proxy.data(index, Qt::TextAlignmentRole).value<Qt::Alignment>();
                cell(QRect(x, y, widths[i], line), proxy.displayText(rows[r].row(), columns[i]),
                     alignment & Qt::AlignHorizontal_Mask);
                x += widths[i];
            }
        }
        foot(page);
    }
}

// The dialog is not modal, so the printer must outlive this call: it is on the heap and is deleted
// when the dialog is destroyed.
void previewGrid(GridView& grid, const CabecalhoImpressao& cabecalho) {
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
    // The heading is captured by copy because the caller's may be gone when a page is painted. The
    // grid can be held by reference: it is the dialog's parent and the connection's context, so
    // neither outlasts it. Each request paints the rows the grid shows at that moment.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, &grid,
                     [&grid, cabecalho](QPrinter* target) { printGrid(grid, *target, cabecalho); });
    preview->setWindowState(Qt::WindowMaximized);
    preview->show();
}
