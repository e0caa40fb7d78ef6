#include "layoutrules.h"

namespace layout {

QString caption(int layout) {
    switch (layout) {
    case 1:
        return QStringLiteral("Integração Pedidos Roteirizador");
    case 2:
        return QStringLiteral("Integração Pedidos - Visilog");
    case 3:
        return QStringLiteral("Integração Pedidos Pathfind");
    case 4:
        return QStringLiteral("Integração Pedidos Ravex 2.0");
    case 5:
        return QStringLiteral("Integração Pedidos Roadnet");
    default:
        return {};
    }
}

bool showsReturns(int layout) {
    return layout >= 2 && layout <= 5;
}

bool showsInitialLoad(int layout) {
    return layout >= 3 && layout <= 5;
}

bool clocksAgree(const QDateTime& server, const QDateTime& local) {
    constexpr qint64 threeHours = 3 * 60 * 60 * 1000;
    return qAbs(server.msecsTo(local)) <= threeHours;
}

} // namespace layout
