/*
 * Sends one record to the platform and writes the id from the reply back into the record's row.
 * The steps run in a fixed order: key check, exchange, id extraction, write-back, then the message
 * and the log row, so a success is reported only once the id is stored.
 */
#include "envioravex.h"

#include "sqlquery.h"

namespace {

// A null, a blank text and "0" all count as no key, also with spaces around them.
bool semChave(const QVariant& chave) {
    const QString texto = chave.toString().trimmed();
    return texto.isEmpty() || texto == u'0';
}

// Records the failure first, because the exception would otherwise leave before it is registered.
// The empty text it returns lets enviaRavex hand the result straight to its caller.
QString falhou(TrocaMonitoramento& troca, const EnvioRavex& envio, const Resposta& resposta) {
    troca.registraFalha(envio.requisicao, resposta);
    if (envio.abortaSeFalhar)
        throw OperacaoInterrompida();
    return {};
}

} // namespace

QString enviaRavex(TrocaMonitoramento& troca, const EnvioRavex& envio) {
    if (semChave(envio.chaveRegistro)) {
        // Logged under the resource that was not sent.
        troca.recursoConsole(troca.vIdApi, envio.requisicao.recurso);
        return falhou(
            troca, envio,
            {.status = 999, .texto = envio.semChave + QStringLiteral("; nada foi enviado à plataforma")});
    }
    const Resposta resposta = troca.executa(envio.requisicao);
    if (!resposta.sucesso) {
        // Unlike the other failures, this one does not go through falhou: only the choice between
        // stopping and returning empty is made here.
        if (envio.abortaSeFalhar)
            throw OperacaoInterrompida();
        return {};
    }
    const QString id = idPlataforma(resposta.texto, QStringLiteral("data"));
    if (id.isEmpty())
        return falhou(troca, envio, resposta);
    SqlQuery gravacao(troca.database());
    gravacao.prepare(envio.gravacaoId);
    gravacao.bind(QStringLiteral("id"), id);
    gravacao.bind(QStringLiteral("chave"), envio.chaveRegistro);
    gravacao.exec();
    // The platform has already given its id by now, so the failure text carries both the id and
    // the key that matched no row.
    if (gravacao.numRowsAffected() < 1) {
        return falhou(
            troca, envio,
            {.status = 999,
             .texto = QStringLiteral("o id %1 que a plataforma deu não foi gravado: nenhum registro "
                                     "com a chave %2")
                          .arg(id, envio.chaveRegistro.toString())});
    }
    if (!envio.mensagemSucesso.isEmpty())
        troca.exibirLog(envio.mensagemSucesso, CorLog::Sucesso);
    troca.gravarLogIntegracao({.recurso = envio.requisicao.recurso,
                               .identificador = envio.identificadorLog.value_or(id),
                               .retorno = resposta.texto,
                               .envio = QString::fromStdString(envio.requisicao.corpo.dump()),
                               .chave = envio.chaveLog.value_or(id),
                               .status = resposta.status});
    return id;
}
