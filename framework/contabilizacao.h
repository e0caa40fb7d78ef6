#pragma once

#include <QList>
#include <QString>

class TDatabase;

// What the host's database says about an error and about a failed online accounting.

// The operator's wording of a raw error, as the host's error table gives it; the raw text when even that
// question fails.
QString mensagemErroOperador(TDatabase& database, const QString& textoTecnico);

// One inconsistency of a failed online accounting, as the host recorded it (dates as short dates).
struct InconsistenciaContabil {
    QString empresa;
    QString data;
    QString chave;
    QString especie;
    QString documento;
    QString descricao;
    // The description as the list shows it: its first 250 characters.
    QString descricaoLista;
};

// Copies the session company's pending accounting inconsistencies into the list table.
void gravaInconsistenciasContabeis(TDatabase& database);
// The listed inconsistencies, by date and kind.
QList<InconsistenciaContabil> inconsistenciasContabeis(TDatabase& database);
// Clears the pending accounting inconsistencies and the list table.
void zeraInconsistenciasContabeis(TDatabase& database);
