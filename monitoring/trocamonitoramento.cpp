/*
 * Runs an operation on the monitoring platform and carries its requests, failures and log rows.
 * executaOperacao sets the deadline and turns an exception into a message and a log row. Inside
 * it, executa passes each request to requisita, which looks up the address, sends it through envia
 * and judges the reply. Failures leave their status, resource and body in shared fields, which the
 * final log row reads, so these are cleared at the start of each operation. FormShow must have
 * loaded the settings first, because the look-ups use vIdApi.
 */
#include "trocamonitoramento.h"

#include "httpclient.h"
#include "librarysettings.h"
#include "utilitariostexto.h"

#include <QScopedValueRollback>
#include <QUrl>
#include <algorithm>

// Without deployment settings a request may take 30 s and a whole operation 15 minutes (900000
// ms).
TrocaMonitoramento::TrocaMonitoramento(TDatabase& database, SaidaLog& saida)
    : relogio([] { return QDateTime::currentDateTime(); }),
      timeout(deploymentTimeout(QStringLiteral("MONITORAMENTO_TIMEOUT_MS"), 30000)),
      limiteOperacao(deploymentTimeout(QStringLiteral("MONITORAMENTO_LIMITE_MS"), 15 * 60 * 1000)),
      m_database(database), m_saida(saida) {}

QDateTime TrocaMonitoramento::agora() const {
    // The pointer keeps whole seconds: a moment compared with it must too.
    QDateTime momento = relogio();
    return momento.addMSecs(-momento.time().msec());
}

void TrocaMonitoramento::FormShow() {
    parametros = leParametrosMonitoramento(m_database);
    // With another letter vIdApi keeps the value it had.
    if (const QString l = letra();
        l == QLatin1String("P") || l == QLatin1String("T") || l == QLatin1String("X"))
        vIdApi = parametros.idApi();
}

bool TrocaMonitoramento::executaOperacao(const QString& acao, const std::function<void()>& operacao) {
    // An operation started while another is running is refused with false. True means that it ran,
    // not that it succeeded.
    if (m_emExecucao)
        return false;
    // Both values are restored however the function is left, so the next operation can start and
    // the deadline does not outlive this one.
    const QScopedValueRollback emExecucao(m_emExecucao, true);
    const QScopedValueRollback fim(m_fimOperacao, relogio().addMSecs(limiteOperacao));
    actionButton = acao;
    // A failure before any look-up belongs to no resource of this operation.
    m_ultimoRecurso.clear();
    vRecurso.clear();
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    vErro = false;
    vStatusCode = 0;
    try {
        operacao();
    } catch (const std::exception& erro) {
        vJsonRetorno = errorText(erro);
        exibirLog(vJsonRetorno, CorLog::Progresso);
        // The row records a failure: the failed exchange's status when one was recorded (0 when no answer
        // came), else 999, the library's own; a status left by an earlier successful exchange does not say
        // so.
        const bool falhaDaTroca = vErro && (vStatusCode < 200 || vStatusCode > 299);
        const int status = falhaDaTroca ? vStatusCode : 999;
        gravarLogIntegracao({.recurso = m_ultimoRecurso,
                             .identificador = vIdentificador,
                             .retorno = vJsonRetorno,
                             .envio = vJsonEnvio,
                             .chave = chaveRomaneio(),
                             .status = status});
    }
    return true;
}

void TrocaMonitoramento::exibirLog(const QString& texto, CorLog cor) {
    m_saida.exibirLog(texto, cor);
}

// Stores what executaOperacao puts in the log row should the operation then stop. It does not
// raise; that is left to the caller.
void TrocaMonitoramento::falhaPendente(int status, const QString& recurso, const QString& envio,
                                       const QString& identificador, const QString& mensagem) {
    vStatusCode = status;
    vRecurso = recurso;
    vJsonEnvio = envio;
    vIdentificador = identificador;
    vErro = true;
    exibirLog(mensagem, CorLog::Falha);
}

std::optional<RecursoConsole> TrocaMonitoramento::recursoConsole(qint64 idApi, const QString& nome) {
    // Remembered in upper case so that a failure without a request of its own is logged under the
    // last resource looked up.
    m_ultimoRecurso = nome.toUpper();
    return consultaRecurso(m_database, idApi, nome);
}

// Failures are recorded and shown here but still returned, so each caller must check sucesso and
// decide whether to stop.
Resposta TrocaMonitoramento::executa(const Requisicao& requisicao) {
    const Resposta resposta = requisita(requisicao);
    if (!resposta.sucesso)
        registraFalha(requisicao, resposta);
    return resposta;
}

// Called before a request is sent, so a stop or an expired limit takes effect between exchanges
// and does not cut one short.
void TrocaMonitoramento::verificaContinuacao(const QString& proxima) {
    if (m_saida.paradaPedida()) {
        throw Error(QStringLiteral("Operação interrompida pelo operador antes de \"%1\"; o que foi concluído "
                                   "até aqui está gravado.")
                        .arg(proxima));
    }
    // Outside an operation the deadline is not valid and no limit applies.
    if (m_fimOperacao.isValid() && relogio() >= m_fimOperacao) {
        throw Error(QStringLiteral("Operação interrompida antes de \"%1\": passou do limite de %2 s por "
                                   "operação (ZORVA_MONITORAMENTO_LIMITE_MS); o que foi concluído até aqui "
                                   "está gravado.")
                        .arg(proxima)
                        .arg(limiteOperacao / 1000.0));
    }
}

Resposta TrocaMonitoramento::requisita(const Requisicao& requisicao) {
    verificaContinuacao(requisicao.progresso);
    exibirLog(requisicao.progresso, CorLog::Progresso);
    const std::optional<RecursoConsole> recurso = recursoConsole(vIdApi, requisicao.recurso);
    // A missing resource, user or password stops the operation before anything is sent. Status 999
    // marks it as a failure found on this side.
    if (!recurso || recurso->usuario.isEmpty() || recurso->senha.isEmpty()) {
        if (recurso) {
            falhaPendente(
                999, requisicao.recurso, {}, QStringLiteral("Autenticação Pendente"),
                QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração"));
        } else {
            falhaPendente(999, requisicao.recurso, {}, QStringLiteral("Recurso Pendente"),
                          QStringLiteral("Atenção, recurso %1 não parametrizado na API %2, verifique no "
                                         "console de Integração.")
                              .arg(requisicao.recurso)
                              .arg(vIdApi));
        }
        throw OperacaoInterrompida();
    }
    QString endereco = recurso->recurso.trimmed();
    // Each value is percent-encoded, so a "/" inside an id becomes %2F and cannot split the path.
    for (const auto& [marcador, valor] : requisicao.substituicoes)
        endereco = SubstituiTexto(endereco, marcador, QString::fromLatin1(QUrl::toPercentEncoding(valor)));
    endereco += requisicao.consulta;
    const QByteArray corpo = QByteArray::fromStdString(requisicao.corpo.dump());
    Resposta resposta = envia(requisicao.metodo, endereco, corpo, QByteArrayLiteral("application/json"));
    // A cached token the platform revoked before its time: one new login, and the request once more.
    if (resposta.status == 401 && m_login) {
        if (!login(*m_login))
            throw OperacaoInterrompida();
        m_autorizacao = QByteArrayLiteral("Bearer ") + accessToken.toUtf8();
        // Puts the request's own resource back after the login, so that a later failure is logged
        // under it.
        m_ultimoRecurso = requisicao.recurso.toUpper();
        // The login took time, so the stop button and the deadline are checked again before the
        // repeat.
        verificaContinuacao(requisicao.progresso);
        resposta = envia(requisicao.metodo, endereco, corpo, QByteArrayLiteral("application/json"));
    }
    // Both conditions are needed: the platform can answer 200 and still deny success in the body.
    // Any other status, even 201, counts as a failure.
    resposta.sucesso =
        resposta.status == 200 &&
        getCamposJsonString(resposta.texto, QStringLiteral("success")) == QLatin1String("true");
    if (resposta.sucesso)
        vStatusCode = resposta.status;
    return resposta;
}

void TrocaMonitoramento::registraFalha(const Requisicao& requisicao, const Resposta& resposta) {
    // The text is the platform's reply or, when no answer came, the network error, so the operator
    // sees the cause either way.
    falhaPendente(resposta.status, requisicao.recurso, QString::fromStdString(requisicao.corpo.dump()),
                  requisicao.pendente, requisicao.prefixoFalha + resposta.texto + requisicao.fimFalha);
}

Resposta TrocaMonitoramento::envia(const QByteArray& metodo, const QString& endereco, const QByteArray& corpo,
                                   const QByteArray& tipoConteudo) {
    HttpClient cliente;
    int limite = timeout;
    // No request outlasts its operation.
    if (m_fimOperacao.isValid())
        limite = int(std::clamp<qint64>(relogio().msecsTo(m_fimOperacao), 1, limite));
    cliente.setTimeLimit(limite);
    if (!m_autorizacao.isEmpty())
        cliente.setHeader(QByteArrayLiteral("Authorization"), m_autorizacao);
    const HttpResponse http = cliente.send(metodo, QUrl(endereco), corpo, tipoConteudo);
    Resposta resposta;
    // Only the text is filled in, so the caller sees no HTTP status and treats the exchange as
    // failed.
    if (!http.error.isEmpty()) {
        resposta.texto = http.error;
        return resposta;
    }
    try {
        resposta.texto = http.text();
    } catch (const std::exception& erro) {
        resposta.texto = errorText(erro);
        return resposta;
    }
    // The platform's own failure is no answer to act on.
    if (http.status < 500)
        resposta.status = http.status;
    return resposta;
}

// Completes the record before it is stored; it is taken by value, so the caller's copy does not
// change.
void TrocaMonitoramento::gravarLogIntegracao(RegistroLog registro) {
    if (registro.idApi == 0)
        registro.idApi = vIdApi;
    // A successful row without a pointer gets the present moment. importaJanela passes its own,
    // because its window may end well before now.
    if (!registro.ponteiro.isValid() && registro.status >= 200 && registro.status <= 299)
        registro.ponteiro = agora();
    m_ultimoRecurso = registro.recurso.toUpper();
    gravaLogIntegracao(m_database, registro, agora());
}
