#include "regrasleiaute.h"

#include "roteirizador.h"

namespace layout {

QString caption(int layout) {
    switch (roteirizadorDoLeiaute(layout).value_or(Roteirizador{})) {
    case Roteirizador::Generico:
        return QStringLiteral("Integração Pedidos Roteirizador");
    case Roteirizador::Visilog:
        return QStringLiteral("Integração Pedidos - Visilog");
    case Roteirizador::PathFind:
        return QStringLiteral("Integração Pedidos Pathfind");
    case Roteirizador::Ravex:
        return QStringLiteral("Integração Pedidos Ravex 2.0");
    case Roteirizador::Roadnet:
        return QStringLiteral("Integração Pedidos Roadnet");
    }
    return {};
}

bool showsReturns(int layout) {
    const std::optional<Roteirizador> roteirizador = roteirizadorDoLeiaute(layout);
    return roteirizador && roteirizador != Roteirizador::Generico;
}

bool showsInitialLoad(int layout) {
    const std::optional<Roteirizador> roteirizador = roteirizadorDoLeiaute(layout);
    return roteirizador == Roteirizador::PathFind || roteirizador == Roteirizador::Ravex ||
           roteirizador == Roteirizador::Roadnet;
}

bool clocksAgree(const QDateTime& server, const QDateTime& local) {
    constexpr qint64 threeHours = 3 * 60 * 60 * 1000;
    return qAbs(server.msecsTo(local)) <= threeHours;
}

} // namespace layout
