#pragma once

#include <QDateTime>
#include <QString>

class ImportacaoRotas;

// The toll of a route, posted as a trip expense of its manifest.
struct DespesaPedagio {
    QString placa;
    qint64 romaneio = 0;
    qint64 veiculo = 0;
    int codigoEmpresa = 0;
    double kmInicial = 0;
    double kmFinal = 0;
    double quantidadeEntregas = 0;
    double valorPedagio = 0;
    QDateTime dataViagem;
    QDateTime dataFinalViagem;
};

// Posts the route's toll under the toll expense type: the manifest's trip expense header (updated when the
// manifest has one, else inserted) and its toll item (updated, else inserted). What stops the posting is
// recorded as an inconsistency of the route and counted, so the import lists it with the rest; only a
// failed update of an existing header fails the import.
void lancaDespesaPedagio(ImportacaoRotas& importacao, qint64 idTipoDespesaPedagio,
                         const DespesaPedagio& despesa);
