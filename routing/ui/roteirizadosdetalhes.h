#pragma once

#include "singleform.h"

class GridView;
class QLabel;
class RowCacheModel;

// "Pedidos Detalhes": the manifests of one imported return, each with its orders below it.
class TF_RoteirizadosDetalhes final : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_RoteirizadosDetalhes(QWidget* parent = nullptr);

    // The routed list whose current row the screen details (the integration screen's qryRetorno).
    RowCacheModel* dsrRetorno = nullptr;
    // The "ID Ravex" columns show only for the trip monitoring layout.
    bool mostraIdRavex = false;

    QLabel* lblRetorno;
    RowCacheModel* qryRomaneios;
    RowCacheModel* qryPedidos;
    GridView* cxGridRomaneios;
    GridView* cxGridPedidos;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    qint64 idRetorno() const;
    void abrePedidosDoRomaneio();
};
