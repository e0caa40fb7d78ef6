#pragma once

#include "trocamonitoramento.h"

#include <QVariant>
#include <optional>

// A record sent to Ravex whose id on the platform is written back into the record, so that later
// operations send only what the platform does not know yet.
struct EnvioRavex {
    Requisicao requisicao;
    // "UPDATE ... SET ID_INTEGRACAO_RAVEX = :id WHERE <key> = :chave"
    QString gravacaoId;
    QVariant chaveRegistro;
    // Why the record has no key, when it has none: nothing is sent then, since the platform's id would have
    // nowhere to be kept and the next operation would create the record on the platform again.
    QString semChave = QStringLiteral("o registro não tem chave");
    // Shown in green after the id is kept; none when empty.
    QString mensagemSucesso;
    // The log row's identifier and key; none takes the platform's id.
    std::optional<QString> identificadorLog;
    std::optional<QString> chaveLog;
    // Whether a failure stops the whole operation or only makes the send return false.
    bool abortaSeFalhar = true;
};

// Sends the record. The platform's id is the reply's "data", which must be a non-blank text or an integer:
// a reply without one is a failure of the send, and so is an id the write-back keeps in no row (the record
// is gone). Returns the id; empty after a failure that does not stop the operation.
QString enviaRavex(TrocaMonitoramento& troca, const EnvioRavex& envio);
