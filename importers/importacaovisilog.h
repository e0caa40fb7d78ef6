#pragma once

#include "importacaoretorno.h"

// The import of the Visilog route list: what is valid stays (the import is committed also when some
// orders were refused), the inconsistencies are written to the table and listed from there, and each
// order gets its loading order from its place in the route.
class ImportacaoVisilog final : public ImportacaoRetorno {
public:
    ImportacaoVisilog(TDatabase& database, Dialogs& dialogos, Progress& progresso, RowCacheModel& parametros)
        : ImportacaoRetorno(database, dialogos, progresso, parametros,
                            ImportacaoRotas::DestinoInconsistencias::ListaETabela) {}

    // texto: the route list of the route service. Result: the new return id when nothing was refused; 0
    // with inconsistencies to show (what passed is imported all the same); -1 when the list could not be
    // read or imported (nothing of it stays) or held nothing to import.
    qint64 processaRetorno(const QString& texto, int codigoEmpresa);
};

// The route service found no route to import.
inline const QString semRotasVisilog = QStringLiteral("Não foi Encontrada rotas Ativas nesse Período!");
