#pragma once

#include "importacaorotas.h"
#include "singleform.h"

#include <QVariant>

class GridView;
class QToolButton;
class RowCacheModel;

// What the importer screens share: the inconsistency list of the import with its grid and its export,
// and the values the integration screen hands over. The screen is shown only when an import ends with
// inconsistencies to list.
class TF_ImportacaoRotas : public TF_Single_Form5 {
    Q_OBJECT
public:
    // parametros: the integration screen's open routing parameters of the company.
    TF_ImportacaoRotas(const QString& caption, RowCacheModel& parametros,
                       ImportacaoRotas::DestinoInconsistencias destino, QWidget* owner);

    // The toll expense type of the company's parameters (null is taken as 0).
    QVariant idTipoDespesaPedagio;

    RowCacheModel* qryInconsistencias;
    GridView* cxGridPendentes;
    QToolButton* btnExportarExcel;

    void btnExportarExcelClick();

protected:
    // FRETE_PADRAO of the routing parameters as they are open now.
    QVariant fretePadrao() const;
    qint64 tipoDespesaPedagio() const { return idTipoDespesaPedagio.toLongLong(); }
    ImportacaoRotas::DestinoInconsistencias destino() const { return m_destino; }

private:
    RowCacheModel& m_parametros;
    ImportacaoRotas::DestinoInconsistencias m_destino;
};
