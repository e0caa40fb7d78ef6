#pragma once

#include "importacaorotas.h"

#include <QVariant>
#include <memory>

class Dialogs;
class Progress;
class RowCacheModel;
class TDatabase;

// What every import of a router's return shares, whatever brings the routes (a file, a service): the
// inconsistency list it fills, the progress panel it reports to and the values the integration screen hands
// over.
class ImportacaoRetorno {
public:
    // parametros: the integration screen's open routing parameters of the company.
    ImportacaoRetorno(TDatabase& database, Dialogs& dialogos, Progress& progresso, RowCacheModel& parametros,
                      ImportacaoRotas::DestinoInconsistencias destino);
    virtual ~ImportacaoRetorno();
    ImportacaoRetorno(const ImportacaoRetorno&) = delete;
    ImportacaoRetorno& operator=(const ImportacaoRetorno&) = delete;

    // The toll expense type of the company's parameters (null is taken as 0).
    QVariant idTipoDespesaPedagio;

    // The inconsistencies of the last import.
    RowCacheModel& qryInconsistencias() const { return *m_inconsistencias; }

protected:
    TDatabase& database() const { return m_database; }
    Dialogs& dialogos() const { return m_dialogos; }
    Progress& progresso() const { return m_progresso; }
    ImportacaoRotas::DestinoInconsistencias destino() const { return m_destino; }
    qint64 tipoDespesaPedagio() const { return idTipoDespesaPedagio.toLongLong(); }
    // FRETE_PADRAO of the routing parameters as they are open now.
    QVariant fretePadrao() const;

private:
    TDatabase& m_database;
    Dialogs& m_dialogos;
    Progress& m_progresso;
    RowCacheModel& m_parametros;
    ImportacaoRotas::DestinoInconsistencias m_destino;
    std::unique_ptr<RowCacheModel> m_inconsistencias;
};
