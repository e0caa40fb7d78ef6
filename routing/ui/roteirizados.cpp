// The "Roteirizados" page of the integration screen: details, undo and the stored file of a return.
#include "telaintegracao.h"

#include "datamodule.h"
#include "dialogs.h"
#include "retornosroteirizados.h"
#include "roteirizador.h"
#include "roteirizadosdetalhes.h"
#include "rowcachemodel.h"

#include <QDesktopServices>
#include <QToolButton>
#include <QUrl>

namespace {

// Gives a null value when the list is closed or has no current row, so callers can test the value
// alone without checking the list first.
QVariant valorAtual(const RowCacheModel& lista, const QString& coluna) {
    if (!lista.isOpen() || lista.currentRow() < 0)
        return {};
    return lista.value(lista.currentRow(), coluna);
}

} // namespace

void TF_IntegracaoPedidosRoteirizacao::btnDetalhesRotaClick() {
    // The details form is built once and reused, so its list and its Ravex flag are set before
    // each showing; it reads both when it is shown.
    F_RoteirizadosDetalhes->dsrRetorno = qryRetorno;
    F_RoteirizadosDetalhes->mostraIdRavex = roteirizadorDoLeiaute(layoutExportacao()) == Roteirizador::Ravex;
    showModal(*F_RoteirizadosDetalhes);
}

void TF_IntegracaoPedidosRoteirizacao::btnExcluirRotaClick() {
    if (!qryRetorno->isOpen() || qryRetorno->currentRow() < 0)
        return;
    if (!confirm(QStringLiteral("Deseja desfazer a rota importada pelo sistema?"), Dialogs::Icon::Question,
                 windowTitle()))
        return;
    // The key is taken before the undo, because reading the list again may change the current row.
    const qint64 id = valorAtual(*qryRetorno, QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toLongLong();
    if (roteirizadorDoLeiaute(layoutExportacao()) == Roteirizador::Ravex) {
        showInformation(QStringLiteral("Processo desfazer rota Ravex não permitido."));
        return;
    }
    // The outcome is judged by the list and not by the returned error: if the key is still found
    // after the list is read again, the route was not undone, and the error only makes the message
    // more exact.
    const std::optional<QString> erro = desfazRoteirizacao(Database1(), id);
    abreRetornos();
    if (qryRetorno->findKey(id) >= 0) {
        // When the undo itself failed, its reason was never written: the operator reads it here.
        QString texto =
            QStringLiteral("A rota não pode ser desfeita, verifique o motivo no campo inconsistências.");
        if (erro)
            texto = QStringLiteral("A rota não pode ser desfeita: ") + *erro;
        showInformation(texto, windowTitle());
        return;
    }
    showInformation(QStringLiteral("Processo desfazer rota concluído."), windowTitle());
}

void TF_IntegracaoPedidosRoteirizacao::btnVisualizarArqClick() {
    const QVariant arquivo = valorAtual(*qryRetorno, QStringLiteral("ARQUIVO"));
    if (arquivo.isNull())
        return;
    // The stored bytes are written to a file under the return's own name, and m_retornosVistos
    // removes such files when the screen finishes.
    const QString caminho = m_retornosVistos.grava(
        arquivo.toByteArray(), valorAtual(*qryRetorno, QStringLiteral("NOME_ARQUIVO")).toString());
    // When set, this hook takes the place of the desktop's own viewer.
    if (abreNoDesktop)
        abreNoDesktop(caminho);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

// Runs when the current return changes, despite its name; the button works only for a return with
// a file that is not empty.
void TF_IntegracaoPedidosRoteirizacao::cxGridRotaDBTableView1CustomDrawCell() {
    const QVariant arquivo = valorAtual(*qryRetorno, QStringLiteral("ARQUIVO"));
    btnVisualizarArq->setEnabled(!arquivo.isNull() && !arquivo.toByteArray().isEmpty());
}
