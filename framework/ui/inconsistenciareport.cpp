/*
 * Paints the report with one painter, page after page, in device units worked out from the
 * device's resolution, so a printer and a PDF share one layout. Two lambdas share the page number
 * and the position y: header() opens a page and leaves y below the column heads, footer() closes
 * it. Each row is measured before it is drawn; when it does not fit, footer(), newPage() and
 * header() run in that order.
 */
#include "inconsistenciareport.h"

#include "librarysettings.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

struct Column {
    QString title;
    double width; // share of the page width
};

// The shares add up to 1 (0.08 + 0.11 + 0.12 + 0.10 + 0.13 + 0.46), so widening one column means
// narrowing another. The order must match the values listed for each row below.
const QList<Column> columns = {{QStringLiteral("Empresa"), 0.08},   {QStringLiteral("Data"), 0.11},
                               {QStringLiteral("Chave"), 0.12},     {QStringLiteral("Espécie"), 0.10},
                               {QStringLiteral("Documento"), 0.13}, {QStringLiteral("Descrição"), 0.46}};

} // namespace

int paintInconsistenciaReport(QPagedPaintDevice& device, const InconsistenciaReport& report) {
    // The page layout is set before the painter starts, because the viewport read below depends on
    // it.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);

    QPainter painter(&device);
    const QRect page = painter.viewport();
    const int width = page.width();
    // At 300 dots per inch this is about 11.8 units, which makes gap 17 and footerHeight 94.
    const double dpm = device.logicalDpiY() / 25.4; // device units per millimetre

    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    QFont headFont(QStringLiteral("DejaVu Sans"));
    headFont.setPointSizeF(8);
    headFont.setBold(true);
    QFont bodyFont(QStringLiteral("DejaVu Sans"));
    bodyFont.setPointSizeF(8);

    const int gap = int(1.5 * dpm);
    const int footerHeight = int(8 * dpm);
    int pageNumber = 0;
    int y = 0;

    // Must run before header() raises pageNumber, or the page would carry the next one's number.
    const auto footer = [&] {
        painter.setFont(bodyFont);
        const int top = page.height() - footerHeight + gap;
        painter.drawLine(0, top, width, top);
        const QRect area(0, top + gap, width, footerHeight - 2 * gap);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         report.emissao.toString(librarySettings().shortDateFormat + u' ' +
                                                 librarySettings().longTimeFormat));
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pag.: %1").arg(pageNumber));
    };
    // Leaves headFont in the painter, so the caller sets bodyFont again before drawing rows.
    const auto header = [&] {
        ++pageNumber;
        y = 0;
        painter.setFont(titleFont);
        const int titleHeight = QFontMetrics(titleFont, &device).height();
        painter.drawText(QRect(0, y, width, titleHeight), Qt::AlignHCenter,
                         QStringLiteral("Relação Inconsistências Contabilização"));
        y += titleHeight + gap;
        painter.setFont(headFont);
        const int line = QFontMetrics(headFont, &device).height();
        painter.drawText(QRect(0, y, width, line), Qt::AlignLeft,
                         QStringLiteral("Empresa: ") + report.empresa);
        y += line;
        painter.drawText(QRect(0, y, width, line), Qt::AlignLeft,
                         QStringLiteral("Período: ") + report.periodo);
        y += line + gap;
        int x = 0;
        for (const Column& column : columns) {
            const int w = int(column.width * width);
            painter.drawText(QRect(x, y, w - gap, line), Qt::AlignLeft, column.title);
            x += w;
        }
        y += line;
        painter.drawLine(0, y, width, y);
        y += gap;
    };

    header();
    painter.setFont(bodyFont);
    const QFontMetrics metrics(bodyFont, &device);
    for (const InconsistenciaContabil& linha : report.linhas) {
        const QStringList values = {linha.empresa, linha.data,      linha.chave,
                                    linha.especie, linha.documento, linha.descricao};
        int height = metrics.height();
        QList<QRect> cells;
        int x = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const int w = int(columns.at(i).width * width) - gap;
            // The rectangle is practically endless in height, so only the column width decides
            // where the text wraps and how tall it gets.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, w, 1 << 20), Qt::TextWordWrap, values.at(i));
            height = qMax(height, needed.height());
            cells.append(QRect(x, 0, w, 0));
            x += w + gap;
        }
        // A row is moved whole to the next page when its bottom would reach into the footer's
        // strip.
        if (y + height > page.height() - footerHeight && y > 0) {
            footer();
            device.newPage();
            header();
            painter.setFont(bodyFont);
        }
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // The cells were measured without a vertical place, since a page break may have
            // changed y in between.
            QRect cell = cells.at(i);
            cell.moveTop(y);
            cell.setHeight(height);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, values.at(i));
        }
        y += height + gap / 2;
    }
    // No page break follows the last page, so its footer is drawn here. A report without rows
    // still gives one page with header and footer.
    footer();
    painter.end();
    return pageNumber;
}
