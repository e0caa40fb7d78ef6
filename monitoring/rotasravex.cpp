#include "rotasravex.h"

#include "importacaorotas.h"
#include "leiturarotasravex.h"
#include "linhasconsulta.h"
#include "rowcachemodel.h"
#include "sessionservices.h"
#include "transacao.h"
#include "travanome.h"
#include "trocamonitoramento.h"
#include "valoresjson.h"

#include <QUrl>

namespace {

struct ItensRota {
    Resposta resposta{};
    QList<ItemRota> itens{};
};

ItensRota obterItensRota(TrocaMonitoramento& troca, const RotaRavex& rota) {
    Requisicao requisicao{.recurso = QStringLiteral("obterItensRota"),
                          .progresso = QStringLiteral("Localizando Ítens Rotas..."),
                          .metodo = QByteArrayLiteral("GET"),
                          .substituicoes = {{QStringLiteral(":id_rota"), rota.id}},
                          .pendente = QStringLiteral("Atualização de Ítens Rotas Pendente"),
                          .prefixoFalha = QStringLiteral("Atenção! Falha na Atualização de Ítens Rotas - ")};
    ItensRota itens{.resposta = troca.executa(requisicao)};
    if (!itens.resposta.sucesso)
        throw OperacaoInterrompida();
    try {
        itens.itens = leItens(itens.resposta.texto);
    } catch (const Error&) {
        troca.registraFalha(requisicao, itens.resposta);
        throw;
    }
    return itens;
}

// Why the route's order cannot join its manifest; empty when it can.
QString recusa(const ImportacaoRotas::SituacaoPedido& situacao) {
    if (!situacao.daEmpresa)
        return QStringLiteral("Pedido não é da empresa corrente");
    if (situacao.romaneio != 0)
        return QStringLiteral("Pedido já está vinculado a um romaneio");
    if (situacao.cancelado())
        return QStringLiteral("Pedido cancelado");
    return {};
}

bool importaRota(TrocaMonitoramento& troca, const RotaRavex& rota, const QVariant& fretePadrao) {
    troca.exibirLog(QStringLiteral("Iniciando Roteirização"), CorLog::Progresso);
    TDatabase& database = troca.database();
    const int empresa = troca.vCodigoEmpresa;
    troca.vIdRota = rota.id;
    // Inconsistencies of this import go to the table only.
    RowCacheModel semLista(database);
    ImportacaoRotas importacao(database, Roteirizador::Ravex, semLista,
                               ImportacaoRotas::DestinoInconsistencias::ListaETabela);
    importacao.defineEmpresa(empresa, fretePadrao);
    const auto manifestoDaRota = [&] {
        return linhaConsulta(
            database,
            QStringLiteral("SELECT SEQUENCIAL_ROMANEIO, ID_RETORNO_ROTEIRIZADOR FROM ZORVA_VEN.ROMANEIO "
                           "WHERE ID_INTEGRACAO_RAVEX = :id_rota AND CODIGO_EMPRESA = :codigo_empresa "
                           "ORDER BY SEQUENCIAL_ROMANEIO"),
            {{QStringLiteral("id_rota"), rota.id}, {QStringLiteral("codigo_empresa"), empresa}});
    };
    std::optional<QVariantMap> anterior = manifestoDaRota();
    qint64 veiculo = 0;
    if (anterior) {
        troca.vSequencialRomaneio = anterior->value(QStringLiteral("SEQUENCIAL_ROMANEIO")).toDouble();
    } else {
        troca.vSequencialRomaneio = double(ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")));
        veiculo = importacao.codigoVeiculo(rota.placa, qint64(troca.vSequencialRomaneio), empresa);
        if (veiculo == 0) {
            troca.registraFalha({.recurso = QStringLiteral("obterRotas"),
                                 .pendente = QStringLiteral("Atualização de Rotas Pendente"),
                                 .prefixoFalha = QStringLiteral("Atenção! Veículo não cadastrado")},
                                {.status = 999});
            throw OperacaoInterrompida();
        }
    }
    const ItensRota itens = obterItensRota(troca, rota);

    std::optional<Transacao> transacao(std::in_place, database);
    // Two sessions importing the same route take turns, and the second finds the manifest the first made.
    travaNome(database, QStringLiteral("ROTA RAVEX %1 %2").arg(empresa).arg(rota.id));
    if (!anterior) {
        anterior = manifestoDaRota();
        if (anterior)
            troca.vSequencialRomaneio = anterior->value(QStringLiteral("SEQUENCIAL_ROMANEIO")).toDouble();
    }
    const qint64 romaneio = qint64(troca.vSequencialRomaneio);
    const QString nomeRetorno = QStringLiteral("Retorno Integração RAVEX");
    if (anterior) {
        qint64 idRetorno = anterior->value(QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toLongLong();
        if (idRetorno == 0)
            idRetorno = importacao.gravaRetorno(empresa, nomeRetorno, fretePadrao);
        importacao.retomaRomaneio(idRetorno, romaneio);
    } else {
        importacao.gravaRetorno(empresa, nomeRetorno, fretePadrao);
        importacao.gravaRomaneio(romaneio, veiculo, rota.placa, rota.km, 0,
                                 {{QStringLiteral("ID_INTEGRACAO_RAVEX"), rota.id},
                                  {QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), importacao.idRetorno()}});
    }

    const QString chave = getCamposJsonString(itens.resposta.texto, QStringLiteral("id"));
    bool todosAceitos = true;
    for (const ItemRota& item : itens.itens) {
        const ImportacaoRotas::SituacaoPedido situacao = importacao.situacaoPedido(item.pedido);
        // Already on this manifest: an earlier import of the route took it.
        if (situacao.daEmpresa && situacao.romaneio == romaneio)
            continue;
        RegistroLog registro{.recurso = QStringLiteral("obterItensRota"),
                             .retorno = itens.resposta.texto,
                             .envio = QStringLiteral("{}"),
                             .chave = chave};
        if (const QString motivo = recusa(situacao); !motivo.isEmpty()) {
            todosAceitos = false;
            troca.exibirLog(motivo, CorLog::Falha);
            registro.identificador = QStringLiteral("Atualização de Ítens Rotas Pendente");
            registro.status = 999;
        } else {
            importacao.vinculaPedido(item.pedido, rota.placa, item.ordemCarregamento);
            registro.identificador = QStringLiteral("Atualização de Ítens Rotas Concluído");
            registro.status = itens.resposta.status;
        }
        troca.gravarLogIntegracao(registro);
        transacao->commit();
        transacao.emplace(database);
    }
    transacao->commit();
    if (todosAceitos)
        troca.exibirLog(QStringLiteral("Roteirização id: %1 concluída...").arg(rota.id), CorLog::Sucesso);
    return todosAceitos;
}

QString parametroConsulta(const QString& nome, const QDateTime& data) {
    return nome + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(textoIso(data)));
}

} // namespace

bool obterRotas(TrocaMonitoramento& troca) {
    TDatabase& database = troca.database();
    // Scratch key 1 holds the inconsistencies of this import only, as in every route import.
    LimpaClausulaIn(ChaveClausulaIn::InconsistenciasImportacao);
    Requisicao requisicao{.recurso = QStringLiteral("obterRotas"),
                          .progresso = QStringLiteral("Localizando Rotas"),
                          .metodo = QByteArrayLiteral("GET"),
                          .pendente = QStringLiteral("Atualização de Rotas Pendente"),
                          .prefixoFalha = QStringLiteral("Atenção! Falha na Atualização de Rotas - ")};
    const QDateTime pedidoEm = troca.agora();
    QDateTime inicio;
    if (const std::optional<RecursoConsole> recurso = consultaRecurso(database, troca.vIdApi, requisicao.recurso)) {
        inicio = recurso->dataInicial;
        if (!inicio.isValid())
            throw Error(QStringLiteral("Atenção! O recurso obterRotas não tem data inicial válida (ponteiro "
                                       "dd/mm/aaaa hh:mm:ss) no console de integração."));
    }
    const QDateTime fim = inicio.addDays(1);
    requisicao.consulta = parametroConsulta(QStringLiteral("pDataInicial"), inicio) + u'&' +
                          parametroConsulta(QStringLiteral("pDataFinal"), fim);
    const Resposta resposta = troca.executa(requisicao);
    if (!resposta.sucesso)
        throw OperacaoInterrompida();
    QList<RotaRavex> rotas;
    try {
        rotas = leRotas(resposta.texto);
    } catch (const Error&) {
        troca.registraFalha(requisicao, resposta);
        throw;
    }

    if (rotas.isEmpty())
        troca.exibirLog(QStringLiteral("Nenhuma Roteirização Disponível..."), CorLog::Destaque);
    else
        troca.exibirLog(QStringLiteral("Rotas Localizadas"), CorLog::Progresso);
    const std::optional<QVariantMap> parametros = linhaConsulta(
        database,
        QStringLiteral("SELECT FRETE_PADRAO FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa"),
        {{QStringLiteral("codigo_empresa"), troca.vCodigoEmpresa}});
    const QVariant fretePadrao = parametros ? parametros->value(QStringLiteral("FRETE_PADRAO")) : QVariant();
    for (const RotaRavex& rota : rotas) {
        if (!importaRota(troca, rota, fretePadrao))
            return false;
    }
    troca.gravarLogIntegracao({.recurso = requisicao.recurso,
                               .identificador = QStringLiteral("Rotas finalizada e Concluído"),
                               .retorno = resposta.texto,
                               .envio = QString::fromStdString(requisicao.corpo.dump()),
                               .chave = getCamposJsonString(resposta.texto, QStringLiteral("id")),
                               .status = resposta.status,
                               .ponteiro = std::min(pedidoEm, fim)});
    return true;
}
