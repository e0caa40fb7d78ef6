#pragma once

#include "importacaoretorno.h"
#include "singleform.h"

#include <QVariant>
#include <memory>

class GridView;
class QToolButton;
class RowCacheModel;

// What the importer screens share: the inconsistency list of the import with its grid and its export,
// and the values the integration screen hands over. The import itself is the screen's import object; the
// screen is shown only when an import ends with inconsistencies to list.
class TF_ImportacaoRotas : public TF_Single_Form5 {
    Q_OBJECT
public:
    // The toll expense type of the company's parameters (null is taken as 0).
    QVariant idTipoDespesaPedagio;

    RowCacheModel* qryInconsistencias;
    GridView* cxGridPendentes;
    QToolButton* btnExportarExcel;

    void btnExportarExcelClick();

    ~TF_ImportacaoRotas() override;

protected:
    TF_ImportacaoRotas(const QString& caption, std::unique_ptr<ImportacaoRetorno> importacao, QWidget* owner);

    // The import, with the screen's values handed over.
    template <class Importacao> Importacao& importacao() {
        m_importacao->idTipoDespesaPedagio = idTipoDespesaPedagio;
        return static_cast<Importacao&>(*m_importacao);
    }

private:
    std::unique_ptr<ImportacaoRetorno> m_importacao;
};
