#pragma once

#include <QString>

class TDatabase;

// The rows a registry check writes for one order; each statement takes effect at once.

// ZORVA_VEN.PEDIDO.SITUACAO_SINTEGRA of the order.
void atualizaSituacaoSintegra(TDatabase& database, qint64 pedido, const QString& situacao);

// The customer's history row (ZORVA_FIN.OCORRENCIA_CLIENTE) with the registry reply as a file named
// after the customer's CGC and today's date; no file when the reply is empty.
void gravaOcorrenciaCliente(TDatabase& database, qint64 codigoCliente, const QString& historico,
                            const QString& cgc, const QString& resposta);

// The blocking row of a customer inactive at the registry (ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE).
void gravaHistoricoBloqueio(TDatabase& database, qint64 codigoCliente);
