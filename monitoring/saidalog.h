#pragma once

#include <QString>

// The colours of the progress log: progress, failures, successes, and information such as a record that is
// already integrated or was not found.
enum class CorLog { Progresso, Falha, Sucesso, Destaque };

// Where an operation tells the operator how it goes, and hears whether the operator wants it stopped: the
// monitoring form's progress log and its stop button.
class SaidaLog {
public:
    virtual ~SaidaLog() = default;
    // One message, shown at once; the text is plain text, never markup.
    virtual void exibirLog(const QString& texto, CorLog cor) = 0;
    // Asked between requests: true once the operator has asked the running operation to stop.
    virtual bool paradaPedida() { return false; }
};
