/*
 * Shows what one imported return contains: its manifests above, and below them the orders of the
 * manifest that is current. The caller sets the source list and the Ravex flag, then shows the
 * form; each showing rebuilds the columns and reads the manifests for the current return. After
 * that, a change of current manifest reads the orders again, so both queries always carry the same
 * return's key.
 */
#include "roteirizadosdetalhes.h"

#include "datamodule.h"
#include "gridview.h"
#include "handlerguard.h"
#include "retornosroteirizados.h"
#include "rowcachemodel.h"

#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The widths follow what the columns hold, each time the rows are read.
GridColumn coluna(const char* campo, const char* titulo, bool visivel = true) {
    // Field names are plain ASCII, but captions such as "Data Saída" hold accents and must be
    // decoded as UTF-8.
    return {.field = QString::fromLatin1(campo), .caption = QString::fromUtf8(titulo), .visible = visivel};
}

} // namespace

TF_RoteirizadosDetalhes::TF_RoteirizadosDetalhes(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_RoteirizadosDetalhes"));
    setWindowTitle(QStringLiteral("Pedidos Detalhes"));
    resize(900, 560);

    lblRetorno = new QLabel(QStringLiteral("Retorno: "), this);
    lblRetorno->setObjectName(QStringLiteral("lblRetorno"));
    body()->addWidget(lblRetorno);

    TDatabase& database = Database1();
    qryRomaneios = new RowCacheModel(database, this);
    qryRomaneios->setObjectName(QStringLiteral("qryRomaneios"));
    qryRomaneios->setSql(sqlRomaneiosDoRetorno(database.dialect()));
    qryPedidos = new RowCacheModel(database, this);
    qryPedidos->setObjectName(QStringLiteral("qryPedidos"));
    qryPedidos->setSql(sqlPedidosDoRetorno());

    cxGridRomaneios = new GridView(this);
    cxGridRomaneios->setObjectName(QStringLiteral("cxGridRomaneios"));
    cxGridRomaneios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridRomaneios->setRows(qryRomaneios);
    cxGridPedidos = new GridView(this);
    cxGridPedidos->setObjectName(QStringLiteral("cxGridPedidos"));
    cxGridPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridPedidos->setRows(qryPedidos);
    // Spare height is shared one part to the manifests and two parts to the orders.
    body()->addWidget(cxGridRomaneios, 1);
    body()->addWidget(cxGridPedidos, 2);

    // The orders below are those of the manifest current above.
    connect(qryRomaneios, &RowCacheModel::currentRowChanged, this,
            [this] { guarded([this] { abrePedidosDoRomaneio(); }); });
}

void TF_RoteirizadosDetalhes::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; skipping them keeps the operator's current manifest instead of reading everything
    // again.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// Zero stands for "no return": the list was not set, is closed or has no current row.
qint64 TF_RoteirizadosDetalhes::idRetorno() const {
    if (!dsrRetorno || !dsrRetorno->isOpen() || dsrRetorno->currentRow() < 0)
        return 0;
    return dsrRetorno->value(dsrRetorno->currentRow(), QStringLiteral("ID_RETORNO_ROTEIRIZADOR"))
        .toLongLong();
}

void TF_RoteirizadosDetalhes::FormShow() {
    // The columns are set on each showing because mostraIdRavex may differ from the last time.
    cxGridRomaneios->setColumns({coluna("SEQUENCIAL_ROMANEIO", "Romaneio"),
                                 coluna("ID_INTEGRACAO_RAVEX", "ID Ravex", mostraIdRavex),
                                 coluna("DATA_SAIDA", "Data Saída"), coluna("HORA_SAIDA", "Hora Saída"),
                                 coluna("NUMERO_PLACA", "Placa"), coluna("MODELO", "Modelo"),
                                 coluna("PROPRIETARIO", "Proprietário")});
    cxGridPedidos->setColumns(
        {coluna("SEQUENCIAL_PEDIDO", "Pedido"), coluna("ID_INTEGRACAO_RAVEX", "ID Ravex", mostraIdRavex),
         coluna("DATA_EMISSAO", "Emissão"), coluna("RAZAO_SOCIAL", "Cliente"), coluna("VALOR", "Valor"),
         coluna("ORDEM_CARREGAMENTO", "Ordem"), coluna("SEQUENCIAL_ROMANEIO", "Romaneio", false)});
    const qint64 id = idRetorno();
    lblRetorno->setText(QStringLiteral("Retorno: ") + QString::number(id));
    qryRomaneios->setParam(QStringLiteral("ID_RETORNO"), id);
    qryRomaneios->open();
    // Dates with their time, plates and names are read whole, never cut.
    cxGridRomaneios->resizeColumnsToContents();
    // Called outright and not left to the current-row signal, so that a return without manifests
    // also replaces the orders of the previous showing.
    abrePedidosDoRomaneio();
}

void TF_RoteirizadosDetalhes::abrePedidosDoRomaneio() {
    const int atual = qryRomaneios->currentRow();
    qryPedidos->setParam(QStringLiteral("ID_RETORNO"), idRetorno());
    // Without a current manifest the query gets 0 in place of a manifest number, and it is still
    // opened so that the lower grid follows the upper one.
    qryPedidos->setParam(QStringLiteral("ROMANEIO"),
                         atual < 0 ? QVariant(qint64(0))
                                   : qryRomaneios->value(atual, QStringLiteral("SEQUENCIAL_ROMANEIO")));
    qryPedidos->open();
    cxGridPedidos->resizeColumnsToContents();
}
