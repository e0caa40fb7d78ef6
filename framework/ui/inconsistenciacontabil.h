#pragma once

#include "inconsistenciareport.h"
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

    // Prints the report; by default to the default printer, or to a PDF in the temporary folder
    // (opened afterwards) when there is no printer.
    std::function<void(const InconsistenciaReport&)> print;

private:
    QList<InconsistenciaContabil> m_linhas;
};
