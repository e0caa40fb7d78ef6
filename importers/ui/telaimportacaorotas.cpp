/*
 * Builds the window the importer screens have in common: a read-only grid over the inconsistency
 * list of the import, with an export button under it. The derived screen creates the import and
 * passes it in; this class owns it, while the grid and qryInconsistencias only point into it. That
 * sharing dictates the order of destruction.
 */
#include "telaimportacaorotas.h"

#include "exportagridexcel.h"
#include "gridview.h"
#include "handlerguard.h"
#include "rowcachemodel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>

// The import must not be null. The parameter is empty after the move, so the body has to go
// through m_importacao.
TF_ImportacaoRotas::TF_ImportacaoRotas(const QString& caption, std::unique_ptr<ImportacaoRetorno> importacao,
                                       QWidget* owner)
    : TF_Single_Form5(owner), idTipoDespesaPedagio(0), m_importacao(std::move(importacao)) {
    setWindowTitle(caption);
    resize(760, 420);

    qryInconsistencias = &m_importacao->qryInconsistencias();

    cxGridPendentes = new GridView(this);
    cxGridPendentes->setObjectName(QStringLiteral("cxGridPendentes"));
    cxGridPendentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridPendentes->setRows(qryInconsistencias);
    cxGridPendentes->setColumns({
        {.field = QStringLiteral("SEQUENCIAL_PEDIDO"), .caption = QStringLiteral("Pedido"), .width = 90},
        {.field = QStringLiteral("PLACA"), .caption = QStringLiteral("Placa"), .width = 90},
        {.field = QStringLiteral("DESCRICAO_INCONSISTENCIA"),
         .caption = QStringLiteral("Mensagem"),
         .width = 520},
    });

    // The message takes whatever width the window has.
    cxGridPendentes->horizontalHeader()->setStretchLastSection(true);

    btnExportarExcel = new QToolButton(this);
    btnExportarExcel->setObjectName(QStringLiteral("btnExportarExcel"));
    btnExportarExcel->setText(QStringLiteral("XLS"));
    btnExportarExcel->setToolTip(QStringLiteral("Exportar"));
    btnExportarExcel->setMinimumSize(26, 26);
    // The click runs inside guarded, whereas a direct call of btnExportarExcelClick does not.
    connect(btnExportarExcel, &QToolButton::clicked, this,
            [this] { guarded([this] { btnExportarExcelClick(); }); });

    body()->addWidget(cxGridPendentes, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btnExportarExcel);
    rodape->addStretch();
    body()->addLayout(rodape);
}

void TF_ImportacaoRotas::btnExportarExcelClick() {
    ExportaGridExcel(*cxGridPendentes);
}

// Members are destroyed after this body but before QObject deletes the child widgets, so a grid
// left to its parent would outlive the list it shows. Deleting it here also removes it from the
// parent's children, so it is not deleted twice.
TF_ImportacaoRotas::~TF_ImportacaoRotas() {
    // The grid lets go of the list before the import that owns it goes.
    delete cxGridPendentes;
}
