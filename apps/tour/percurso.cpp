/*
 * Drives the integration screen as a user would, by setting rows and clicking its buttons, and
 * checks the outcome of each step. The constructor redirects the screen's modal windows and the
 * error handler to this object. Steps that click start with comecaPasso, which empties what was
 * collected, and call terminaPasso afterwards, which turns errors and warnings into an exception.
 * Results are confirmed in the database or in the dialog texts. The plan and the return file made
 * by planeja are kept for processaRetorno, so that order matters.
 */
#include "percurso.h"

#include "consultaclientesefaz.h"
#include "datamodule.h"
#include "errors.h"
#include "handlerguard.h"
#include "hostdb.h"
#include "mundodemo.h"
#include "retornosimulado.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "sqlquery.h"
#include "telaintegracao.h"
#include "weighedorders.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// A modal window the loop pictures and closes: shown for the picture, never waited on.
void mostraEFecha(QDialog& janela, const Percurso::Registro& registra, const QString& legenda) {
    // Uses show instead of exec, so the call returns and the click that opened the window can
    // finish. Processing events first lets the window be laid out before its picture is taken.
    janela.show();
    QCoreApplication::processEvents();
    registra(janela, legenda);
    janela.hide();
}

QString texto(const QList<qlonglong>& numeros) {
    QStringList partes;
    for (qlonglong numero : numeros)
        partes << QString::number(numero);
    return partes.join(QStringLiteral(", "));
}

} // namespace

Percurso::Percurso(TF_IntegracaoPedidosRoteirizacao& tela, ScriptedDialogs& dialogos, MundoDemo& mundo,
                   QString pastaRetorno, Registro registra)
    : m_tela(tela), m_dialogos(dialogos), m_mundo(mundo), m_pastaRetorno(std::move(pastaRetorno)),
      m_registra(std::move(registra)) {
    // Errors are collected instead of shown, and terminaPasso raises them after the click has
    // returned.
    setErrorHandler([this](const std::exception& erro) { m_erros << errorText(erro); });
    m_tela.showModal = [this](QDialog& janela) {
        // Without a caption the window is shown and hidden at once, so code tied to showing it
        // still runs but no picture is taken.
        if (m_legendaModal.isEmpty()) {
            janela.show();
            janela.hide();
            return;
        }
        mostraEFecha(janela, m_registra, m_legendaModal);
    };
    m_tela.preparaConsultaSefaz = [this](TF_ConsultaClienteSefazMultiSelecao& consulta) {
        consulta.showModal = [this](TF_ConsultaClienteSefazMultiSelecao& janela) {
            // The checks run once the window is on screen; it closes itself when they end.
            QObject::connect(
                &janela, &TF_ConsultaClienteSefazMultiSelecao::consultaTerminada, &janela,
                [this, &janela] {
                    // The connection is queued, so this runs from the window's event loop after
                    // the code that emitted the signal has returned, and closing then ends exec.
                    m_registra(janela, QStringLiteral("Consulta dos clientes na SEFAZ antes do envio"));
                    janela.close();
                },
                Qt::QueuedConnection);
            // Upper limit of two minutes: if the checks do not end, the window is rejected and the
            // tour goes on instead of waiting in exec.
            QTimer::singleShot(120000, &janela, &QDialog::reject);
            janela.exec();
        };
    };
}

// The handler captured this object, so it is removed before the object disappears; a later error
// would otherwise call into freed memory.
Percurso::~Percurso() {
    setErrorHandler({});
}

int Percurso::layout() const {
    return m_tela.layoutExportacao();
}

QStringList Percurso::mensagens() const {
    return m_dialogos.texts();
}

// Must come before the action of a step. It drops the messages and errors of earlier steps, which
// terminaPasso would otherwise blame on this one, and sets the caption that decides whether modal
// windows are pictured.
void Percurso::comecaPasso(const QString& legendaModal) {
    m_legendaModal = legendaModal;
    m_dialogos.clearMessages();
    m_erros.clear();
}

// Raises one exception for everything that went wrong, for example "Marcação: first | second".
// Messages with other icons pass, and callers that need them read mensagens().
void Percurso::terminaPasso(const QString& passo) {
    QStringList problemas = m_erros;
    for (const ScriptedDialogs::Message& mensagem : m_dialogos.messages()) {
        if (mensagem.icon == Dialogs::Icon::Error || mensagem.icon == Dialogs::Icon::Warning)
            problemas << mensagem.text;
    }
    if (!problemas.isEmpty())
        throw FalhaPercurso(passo + QStringLiteral(": ") + problemas.join(QStringLiteral(" | ")));
}

// Taken from the first parameter row the screen has loaded, and empty when there is none.
QString Percurso::pastaRemessa() const {
    const RowCacheModel& parametros = *m_tela.Q_Parametros;
    return parametros.rowCount() == 0
               ? QString()
               : parametros.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString();
}

qlonglong Percurso::ultimoRetorno() const {
    SqlQuery consulta(Database1());
    consulta.prepare(QStringLiteral("SELECT MAX(ID_RETORNO_ROTEIRIZADOR) FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR "
                                    "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    consulta.bind(QStringLiteral("CODIGO_EMPRESA"), m_tela.codigoEmpresa());
    consulta.exec();
    // MAX over no rows still returns one row holding NULL, which converts to 0. So 0 stands for a
    // company without any return.
    return consulta.next() ? consulta.value(0).toLongLong() : 0;
}

void Percurso::escolheEmpresa(int empresa) {
    comecaPasso();
    const int indice = m_tela.cmbEmpresa->findData(empresa);
    // findData gives -1 for a company that the list does not offer.
    if (indice < 0)
        throw FalhaPercurso(QStringLiteral("A empresa %1 não está na lista da tela.").arg(empresa));
    m_tela.cmbEmpresa->setCurrentIndex(indice);
    m_tela.pgPrincipal->setCurrentWidget(m_tela.tabPedidos);
    m_tela.pgPedidos->setCurrentWidget(m_tela.tabPedidoPendente);
    // Setting the index in code does not open and close the list, so the screen's reaction to a
    // choice is called directly. The tabs are set first, so it runs with the pending orders in
    // front.
    m_tela.cmbEmpresaCloseUp();
    terminaPasso(QStringLiteral("Escolha da empresa"));
    m_registra(m_tela, QStringLiteral("Empresa %1 (leiaute %2): pedidos pendentes do período, %3 na lista")
                           .arg(m_tela.cmbEmpresa->currentText().trimmed())
                           .arg(layout())
                           .arg(m_tela.Q_Pedidos->rowCount()));
}

QList<qlonglong> Percurso::marcaPendentes(int quantos) {
    comecaPasso();
    QSqlDatabase db = Database1().connection();
    const QList<qlonglong> pesaveis = hostdb::weighedOrders(db, m_tela.codigoEmpresa());
    // A set, because every row of the list is looked up in it.
    const QSet<qlonglong> aceitos(pesaveis.cbegin(), pesaveis.cend());
    QList<int> linhas;
    QList<qlonglong> pedidos;
    RowCacheModel& lista = *m_tela.Q_Pedidos;
    // Takes accepted orders in the list's own sequence and stops at quantos; a shorter result is
    // fine, and only an empty one is an error.
    for (int linha = 0; linha < lista.rowCount() && linhas.size() < quantos; ++linha) {
        const qlonglong pedido = lista.value(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
        if (aceitos.contains(pedido)) {
            linhas << linha;
            pedidos << pedido;
        }
    }
    if (pedidos.isEmpty())
        throw FalhaPercurso(QStringLiteral("Nenhum pedido pendente que a remessa possa pesar."));
    lista.changeMarks(linhas, RowCacheModel::MarkChange::Mark);
    // Makes the first marked order the current row, which leaves it selected for the picture.
    lista.setCurrentRow(linhas.first());
    terminaPasso(QStringLiteral("Marcação"));
    m_registra(m_tela, QStringLiteral("%1 pedidos marcados: %2").arg(pedidos.size()).arg(texto(pedidos)));
    return pedidos;
}

// Returns the marked orders that the database shows as sent, not simply those that were clicked.
// Throws if there are none.
QList<qlonglong> Percurso::envia(const QList<qlonglong>& marcados) {
    comecaPasso();
    if (layout() == 4) {
        // "Enviar" hands the current order over; the list is searched again after each one. The log of
        // the last one is pictured.
        for (qsizetype i = 0; i < marcados.size(); ++i) {
            // Looked up again in every round, because sending changes the list and with it the row
            // numbers. An order no longer there is skipped.
            const int linha = m_tela.Q_Pedidos->findKey(marcados[i]);
            if (linha < 0)
                continue;
            // The caption stays empty until the last order, so earlier windows are only shown and
            // hidden: with 8 orders, the one at i = 7 is pictured.
            if (i + 1 == marcados.size())
                m_legendaModal = QStringLiteral("Pedido %1 enviado à plataforma de monitoramento: o registro "
                                                "da troca")
                                     .arg(marcados[i]);
            m_tela.Q_Pedidos->setCurrentRow(linha);
            m_tela.B_Gerar->click();
        }
    } else {
        // The answer is prepared before the click, since the question comes up while click() is
        // still running.
        m_dialogos.answer(Dialogs::Answer::Yes);
        m_tela.B_Gerar->click();
    }
    // The button's own text names the step, without the ampersand that marks its shortcut key.
    terminaPasso(m_tela.B_Gerar->text().remove(u'&'));
    SqlQuery consulta(Database1());
    // The query is not limited to this company or run, so the result is matched against the marked
    // orders below.
    consulta.exec(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO_INTEGRACAO "
                                 "WHERE SITUACAO_INTEGRACAO = 'E' ORDER BY SEQUENCIAL_PEDIDO"));
    const QSet<qlonglong> pedidosMarcados(marcados.cbegin(), marcados.cend());
    QList<qlonglong> enviados;
    while (consulta.next()) {
        const qlonglong pedido = consulta.value(0).toLongLong();
        if (pedidosMarcados.contains(pedido))
            enviados << pedido;
    }
    if (enviados.isEmpty())
        throw FalhaPercurso(QStringLiteral("Nenhum dos pedidos marcados foi enviado."));
    m_tela.pgPedidos->setCurrentWidget(m_tela.tabPedidoEnviado);
    m_tela.B_Localizar->click();
    const QString destino = layout() == 4 ? QStringLiteral("à plataforma de monitoramento")
                                          : QStringLiteral("nos arquivos de remessa");
    // With 40 marked and 37 sent, 3 are reported as held back; with 0 the addition is left out of
    // the caption.
    const qsizetype retidos = marcados.size() - enviados.size();
    m_registra(
        m_tela,
        QStringLiteral("Enviados: %1 pedidos %2%3")
            .arg(enviados.size())
            .arg(destino,
                 retidos == 0
                     ? QString()
                     : QStringLiteral("; %1 retidos pela SEFAZ, na lista de inconsistentes").arg(retidos)));
    return enviados;
}

// Layout 4 gets no folder, while the others are planned from the folder the screen exports to.
// Only layouts 3 and 5 write a return file. The path is cleared first, so a file from an earlier
// plan cannot be taken for this one.
PlanoRotas Percurso::planeja() {
    comecaPasso();
    const int leiaute = layout();
    m_plano = m_mundo.planeja(leiaute, leiaute == 4 ? QString() : pastaRemessa());
    m_arquivoRetorno.clear();
    if (leiaute == 3)
        m_arquivoRetorno =
            gravaRetorno(retornoPathFind(m_plano), m_pastaRetorno, QStringLiteral("RETORNO_PATHFIND.txt"));
    else if (leiaute == 5)
        m_arquivoRetorno =
            gravaRetorno(retornoRoadnet(m_plano), m_pastaRetorno, QStringLiteral("RETORNO_ROADNET.txt"));
    return m_plano;
}

qlonglong Percurso::processaRetorno() {
    comecaPasso(QStringLiteral("As rotas da plataforma trazidas por \"Processar Retorno\""));
    // Remembered before the click, because a new return is recognized by a higher highest id than
    // before.
    const qlonglong antes = ultimoRetorno();
    m_tela.pgPedidos->setCurrentWidget(m_tela.tabRoteirizados);
    m_dialogos.answer(Dialogs::Answer::Yes);
    // Offered only when planeja wrote a file; otherwise the return is expected to arrive without a
    // file being chosen.
    if (!m_arquivoRetorno.isEmpty())
        m_dialogos.chooseFile(m_arquivoRetorno);
    m_tela.B_ProcessarRetorno->click();
    terminaPasso(QStringLiteral("Processar Retorno"));
    const qlonglong id = ultimoRetorno();
    // An unchanged id means nothing was stored, even if no error was shown, so the dialog texts go
    // into the exception.
    if (id <= antes)
        throw FalhaPercurso(QStringLiteral("O retorno não foi importado: %1").arg(mensagens().join(u' ')));
    m_tela.B_Localizar->click();
    // The list must be searched again first, or the new id would not be in it to become the
    // current row.
    m_tela.qryRetorno->setCurrentRow(m_tela.qryRetorno->findKey(id));
    m_registra(m_tela, QStringLiteral("Retorno %1 importado (%2 rota(s)): a lista de roteirizados")
                           .arg(id)
                           .arg(m_plano.rotas.size()));
    return id;
}

// Takes its picture through the showModal hook: the caption set here makes the window opened by
// the button get registered, so there is no call to m_registra at the end.
void Percurso::mostraDetalhes(qlonglong idRetorno) {
    comecaPasso(
        QStringLiteral("Detalhes do retorno %1: cada romaneio com seu veículo e seus pedidos na ordem de "
                       "carregamento")
            .arg(idRetorno));
    const int linha = m_tela.qryRetorno->findKey(idRetorno);
    if (linha < 0)
        throw FalhaPercurso(QStringLiteral("O retorno %1 não está na lista de roteirizados.").arg(idRetorno));
    m_tela.qryRetorno->setCurrentRow(linha);
    m_tela.btnDetalhesRota->click();
    terminaPasso(QStringLiteral("Detalhes"));
}

// True when the return was undone, false when the screen refused because of its kind. Any other
// outcome throws, so a silent click does not pass for success.
bool Percurso::desfaz(qlonglong idRetorno) {
    comecaPasso();
    const int linha = m_tela.qryRetorno->findKey(idRetorno);
    if (linha < 0)
        throw FalhaPercurso(QStringLiteral("O retorno %1 não está na lista de roteirizados.").arg(idRetorno));
    m_tela.qryRetorno->setCurrentRow(linha);
    m_dialogos.answer(Dialogs::Answer::Yes);
    m_tela.btnExcluirRota->click();
    terminaPasso(QStringLiteral("Excluir Rota"));
    const QStringList textos = mensagens();
    // Both checks compare the whole dialog text, so they must be changed together with the wording
    // the screen uses.
    const bool desfeito = textos.contains(QStringLiteral("Processo desfazer rota concluído."));
    const bool recusado = textos.contains(QStringLiteral("Processo desfazer rota Ravex não permitido."));
    if (!desfeito && !recusado)
        throw FalhaPercurso(QStringLiteral("A rota não foi desfeita: %1").arg(textos.join(u' ')));
    m_registra(
        m_tela,
        desfeito ? QStringLiteral("Retorno %1 desfeito: os pedidos voltaram sem romaneio").arg(idRetorno)
                 : QStringLiteral("Retorno %1 da plataforma: a tela não desfaz rotas Ravex").arg(idRetorno));
    return desfeito;
}
