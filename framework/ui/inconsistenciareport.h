#pragma once

#include "contabilizacao.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QPagedPaintDevice;

// The accounting-inconsistency report: title, company and period header, column heads, one detail line
// per inconsistency with its full description wrapped over as many lines as it needs, and a footer with
// the issue date and the page number.
struct InconsistenciaReport {
    QString empresa;
    QString periodo;
    QDateTime emissao;
    QList<InconsistenciaContabil> linhas;
};

// Paints the report on an A4 device (a printer or a PDF writer); returns the number of pages.
int paintInconsistenciaReport(QPagedPaintDevice& device, const InconsistenciaReport& report);
