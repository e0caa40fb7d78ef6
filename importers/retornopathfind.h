#pragma once

#include "errors.h"
#include "leitorlinhasretorno.h"

#include <QList>
#include <QString>
#include <optional>

// The two stop line layouts of a PathFind return: the standard one, and the one of the trip-monitoring
// variant whose stop lines also carry the monitoring platform's route code, route id and point of interest.
enum class LeiautePathFind { Padrao, Monitoramento };

// A first line that is not a PathFind return header. The text is the information the operator sees
// before the import is abandoned.
class CabecalhoRecusado final : public Error {
public:
    using Error::Error;
};

// One stop line: one order of the route.
struct ParadaPathFind {
    int linha = 0;
    QString placa;
    qint64 numeroPedido = 0;
    // Read only for an order that is accepted, so a rejected order's loading order never fails the file.
    QString ordemCarregamentoTexto;
    // Monitoring layout only.
    QString codigoRota;
    QString idRoute;
    QString pontoInteresse;

    qint64 ordemCarregamento() const;
};

// One route: its header line, the polyline of its last polyline line, and its stop lines in file order.
struct RotaPathFind {
    int linha = 0;
    QString placa;
    double quantidadeEntregas = 0;
    double distancia = 0;
    double valorPedagio = 0;
    std::optional<QString> polyline;
    QList<ParadaPathFind> paradas;
};

// Reads a PathFind return file route by route, so that only one route is held at a time.
class LeitorRetornoPathFind final {
public:
    LeitorRetornoPathFind(QIODevice& arquivo, LeiautePathFind leiaute)
        : m_linhas(arquivo), m_leiaute(leiaute) {}

    // The next route; none at the end of the file. Throws CabecalhoRecusado when the first line is not
    // a 90-character header, and Error for a blank or non-numeric number field.
    std::optional<RotaPathFind> proximaRota();

private:
    std::optional<QString> proximaLinha();
    // The 1-based position of the stop line's order number in this layout.
    int inicioNumeroPedido() const;
    bool ehPolyline(const QString& linha) const;
    RotaPathFind leCabecalho(const QString& linha) const;
    ParadaPathFind leParada(const QString& linha) const;

    LeitorLinhasRetorno m_linhas;
    LeiautePathFind m_leiaute;
    // A header line read while collecting the previous route's lines.
    std::optional<QString> m_cabecalhoPendente;
};

// The polyline text of a polyline line: what follows the first "´", or the line without its last character.
QString polylinePathFind(const QString& linha);
