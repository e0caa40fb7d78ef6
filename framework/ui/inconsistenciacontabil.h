#pragma once

#include "inconsistenciareport.h"
#include "pastasprivadas.h"
#include "singleform.h"

#include <functional>

class QTableWidget;

// The inconsistencies of a failed online accounting, as the host recorded them, with their
// printed report.
class TF_ProcessarContabilizacaoInconsistencia final : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    // Opens the list and sets the report's company and period.
    void FormCreate() override;
    void B_ImprimeClick();
    int rowCount() const;

    QString sEmpresaContabil;
    QString sPeriodoContabil;
    QToolButton* B_Imprime;
    QTableWidget* cxGrid;

    InconsistenciaReport report() const;

    // Prints the report; by default to the default printer or, when there is none, as a PDF (imprimePdf).
    std::function<void(const InconsistenciaReport&)> print;
    // Writes the report as "Inconsistencias_Contabilizacao.pdf" in a fresh folder of the screen's own
    // under the temporary folder and opens it with the desktop; the folders go with the screen.
    void imprimePdf(const InconsistenciaReport& report);
    // Opens a file with the desktop's "open" action for its type; tests replace it.
    std::function<void(const QString&)> abreNoDesktop;

private:
    QList<InconsistenciaContabil> m_linhas;
    PastasPrivadas m_pastasPdf{QStringLiteral("zorva-contabil-XXXXXX")};
};
