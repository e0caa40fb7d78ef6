#pragma once

#include <QDateTime>
#include <QString>

// How the integration screen adapts to a company's routing layout (LAYOUT_EXPORTACAO_DADOS):
// the layout numbers of Roteirizador.
namespace layout {

// The window caption a layout gives the screen when it opens; empty keeps the screen's own.
QString caption(int layout);
// "Processar Retorno" and the "Roteirizados" tab.
bool showsReturns(int layout);
// The "Carga Inicial" page.
bool showsInitialLoad(int layout);

// The modal screen opens only when the local clock is within three hours of the server's, both bounds
// included.
bool clocksAgree(const QDateTime& server, const QDateTime& local);

} // namespace layout
