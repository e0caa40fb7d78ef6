#pragma once

#include "importacaoarquivo.h"
#include "retornopathfind.h"

// The import of a PathFind return file: one manifest per route with its toll and polyline, and the route's
// orders linked in the router's loading order.
class ImportacaoPathFind final : public ImportacaoArquivoRetorno {
public:
    using ImportacaoArquivoRetorno::ImportacaoArquivoRetorno;

    // The standard file. Result: the new return id; 0 with inconsistencies to show; -1 when it failed.
    qint64 processaRetorno(const QString& caminho, int codigoEmpresa);
    // The file of the trip-monitoring variant: the orders also get the monitoring platform's route, and
    // every stop line must carry the same route id.
    qint64 processaRetorno14_6(const QString& caminho, int codigoEmpresa);

private:
    qint64 importa(const QString& caminho, int codigoEmpresa, LeiautePathFind leiaute);
    void gravaPolyline(qint64 romaneio, const QString& polyline);
};
