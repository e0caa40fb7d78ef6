#include "relaycadastro.h"

#include "dadosconsulta.h"
#include "errors.h"
#include "httpclient.h"

namespace {

// A registry answer is a few kilobytes; anything near this is no answer of the relay.
constexpr qint64 tamanhoMaximoResposta = 1024 * 1024;

QString parametro(const QString& nome, const QString& valor) {
    return nome + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

} // namespace

QUrl urlConsultaCadastro(const ParametrosEdoc& parametros, const QString& documento, const QString& uf) {
    const QString host = parametros.host.trimmed();
    const QString base = host.startsWith(QStringLiteral("http"), Qt::CaseInsensitive)
                             ? host
                             : QStringLiteral("http://") + host;
    QUrl url(base + u':' + parametros.porta.trimmed() + QStringLiteral("/ManagerAPIWeb/nfe/conscad"));
    url.setQuery(QStringList{parametro(QStringLiteral("grupo"), parametros.grupo),
                             parametro(QStringLiteral("cnpj"), parametros.cnpjEmpresa),
                             parametro(QStringLiteral("CNPJConsCad"), documento),
                             parametro(QStringLiteral("UF"), uf)}
                     .join(u'&'));
    return url;
}

QString consultaRelay(const ParametrosEdoc& parametros, const QString& documento, const QString& uf,
                      int tempoLimite) {
    HttpClient client;
    client.setTimeLimit(tempoLimite);
    client.setMaxBodySize(tamanhoMaximoResposta);
    client.setHeader(QByteArrayLiteral("encode"), QByteArrayLiteral("true"));
    client.setHeader(QByteArrayLiteral("cnpj"), parametros.cnpjEmpresa.toUtf8());
    client.setHeader(QByteArrayLiteral("grupo"), parametros.grupo.toUtf8());
    client.setBasicAuth(parametros.usuario, parametros.senha);
    const HttpResponse resposta = client.get(urlConsultaCadastro(parametros, documento, uf));
    if (!resposta.succeeded())
        throw Error(resposta.failureText());
    return resposta.text();
}
