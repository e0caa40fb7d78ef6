#pragma once

#include <QString>

class Progress;

// The account of the company at the Visilog route service: the user and password of its parameters
// (USUARIO_WS_VISILOG, SENHA_WS_VISILOG).
struct AcessoVisilog {
    QString usuario;
    QString senha;
};

// The route list of a period from the Visilog route service (its getRotasPer operation), with the dates
// as the screen shows them, read from the reply by rotasDaRespostaVisilog, the progress panel up while the
// service answers. The endpoint address, the service namespace, the account number and location code and
// the time the whole call may take (tempoLimiteVisilog) are deployment settings: ZORVA_VISILOG_URL,
// ZORVA_VISILOG_NAMESPACE, ZORVA_VISILOG_CONTA, ZORVA_VISILOG_LOCAL, ZORVA_VISILOG_TIMEOUT_MS. A network
// failure, a SOAP fault, a reply that is not well-formed XML or has no result raise Error with the reason;
// the request itself (it holds the password) is never written anywhere.
QString buscaRotasVisilog(const AcessoVisilog& acesso, const QString& dataInicial, const QString& dataFinal,
                          Progress& progresso);

// The milliseconds the whole call may take: ZORVA_VISILOG_TIMEOUT_MS, 30 s when it is unset (see
// deploymentTimeout).
int tempoLimiteVisilog();

// The route list a getRotasPer reply carries, its getRotasPerResult; a result that starts with "T" loses its
// first two characters. A SOAP fault, a reply that is not well-formed XML or has no result raise Error.
QString rotasDaRespostaVisilog(const QByteArray& resposta);

// The service path under the endpoint address.
inline const QString caminhoServicoVisilog =
    QStringLiteral("/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx");
