/*
 * Walks from the resource's stored pointer to the present in windows of one day, importing the
 * routes of each window. A window's log row carries the new pointer and is written only after its
 * last route, so an exception on the way leaves the pointer where it was. Routes already committed
 * by then are met again on the next import, and importaRota resumes their manifests.
 */
#include "rotasravex.h"

#include "linhasconsulta.h"
#include "rotaravex.h"
#include "sessionservices.h"
#include "trocamonitoramento.h"
#include "valoresjson.h"

#include <QUrl>

namespace {

// The value is percent-encoded because requisita appends the query to the address unchanged; a
// colon, for instance, becomes %3A.
QString parametroConsulta(const QString& nome, const QDateTime& data) {
    return nome + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(textoIso(data)));
}

// Asks for the routes of one day from `inicio` and imports them; true when the window held any route.
bool importaJanela(TrocaMonitoramento& troca, const QDateTime& inicio, const QDateTime& pedidoEm,
                   const QVariant& fretePadrao) {
    const QDateTime fim = inicio.addDays(1);
    Requisicao requisicao{.recurso = QStringLiteral("obterRotas"),
                          .progresso = QStringLiteral("Localizando Rotas"),
                          .metodo = QByteArrayLiteral("GET"),
                          .consulta = parametroConsulta(QStringLiteral("pDataInicial"), inicio) + u'&' +
                                      parametroConsulta(QStringLiteral("pDataFinal"), fim),
                          .pendente = QStringLiteral("Atualização de Rotas Pendente"),
                          .prefixoFalha = QStringLiteral("Atenção! Falha na Atualização de Rotas - ")};
    const Resposta resposta = troca.executa(requisicao);
    if (!resposta.sucesso)
        throw OperacaoInterrompida();
    QList<RotaRavex> rotas;
    // An unreadable reply is recorded against this request and raised again, before any route is
    // imported.
    try {
        rotas = leRotas(resposta.texto);
    } catch (const Error&) {
        troca.registraFalha(requisicao, resposta);
        throw;
    }
    if (!rotas.isEmpty())
        troca.exibirLog(QStringLiteral("Rotas Localizadas"), CorLog::Progresso);
    for (const RotaRavex& rota : rotas)
        importaRota(troca, rota, fretePadrao);
    // With a pointer at 08:00 on the 10th and an import started at 20:00 on the 11th, the first
    // window stores 08:00 on the 11th. The second would end at 08:00 on the 12th, so the start of
    // the import, 20:00 on the 11th, is stored instead.
    troca.gravarLogIntegracao({.recurso = requisicao.recurso,
                               .identificador = QStringLiteral("Rotas finalizada e Concluído"),
                               .retorno = resposta.texto,
                               .envio = QString::fromStdString(requisicao.corpo.dump()),
                               .chave = getCamposJsonString(resposta.texto, QStringLiteral("id")),
                               .status = resposta.status,
                               .ponteiro = std::min(pedidoEm, fim)});
    return !rotas.isEmpty();
}

} // namespace

void obterRotas(TrocaMonitoramento& troca) {
    TDatabase& database = troca.database();
    // Scratch key 1 holds the inconsistencies of this import only, as in every route import.
    LimpaClausulaIn(ChaveClausulaIn::InconsistenciasImportacao);
    const std::optional<QVariantMap> parametros = linhaConsulta(
        database,
        QStringLiteral(
            "SELECT FRETE_PADRAO FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"),
        {{QStringLiteral("codigo_empresa"), troca.vCodigoEmpresa}});
    const QVariant fretePadrao = parametros ? parametros->value(QStringLiteral("FRETE_PADRAO")) : QVariant();

    // Read once, so that every window is measured against the same moment however long the import
    // takes.
    const QDateTime pedidoEm = troca.agora();
    QDateTime inicio;
    // Without the resource the start stays invalid and the import still goes on to the first
    // request, where requisita reports the missing resource and stops the operation.
    if (const std::optional<RecursoConsole> recurso =
            troca.recursoConsole(troca.vIdApi, QStringLiteral("obterRotas"))) {
        inicio = recurso->dataInicial;
        if (!inicio.isValid())
            throw Error(QStringLiteral("Atenção! O recurso obterRotas não tem data inicial válida (ponteiro "
                                       "dd/mm/aaaa hh:mm:ss) no console de integração."));
    }
    // A pointer days behind catches up in one import, a day at a time; each window moves it.
    bool algumaRota = false;
    // The body runs at least once, even when the pointer is already at the present moment.
    do {
        // The call stands to the left of ||. The other way round, the first window with routes
        // would keep the later ones from being imported.
        algumaRota = importaJanela(troca, inicio, pedidoEm, fretePadrao) || algumaRota;
        inicio = inicio.addDays(1);
    } while (inicio < pedidoEm);
    if (!algumaRota)
        troca.exibirLog(QStringLiteral("Nenhuma Roteirização Disponível..."), CorLog::Destaque);
}
