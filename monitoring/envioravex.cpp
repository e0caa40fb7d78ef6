#include "envioravex.h"

#include "sqlquery.h"

QString enviaRavex(TrocaMonitoramento& troca, const EnvioRavex& envio) {
    const Resposta resposta = troca.executa(envio.requisicao);
    const QString id = resposta.sucesso ? idPlataforma(resposta.texto, QStringLiteral("data")) : QString();
    if (resposta.sucesso && id.isEmpty())
        troca.registraFalha(envio.requisicao, resposta);
    if (id.isEmpty()) {
        if (envio.abortaSeFalhar)
            throw OperacaoInterrompida();
        return {};
    }
    SqlQuery gravacao(troca.database());
    gravacao.prepare(envio.gravacaoId);
    gravacao.bind(QStringLiteral("id"), id);
    gravacao.bind(QStringLiteral("chave"), envio.chaveRegistro);
    gravacao.exec();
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
