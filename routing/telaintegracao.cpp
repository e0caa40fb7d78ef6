#include "telaintegracao.h"

#include "dialogs.h"
#include "integracaoscreen.h"
#include "layoutrules.h"
#include "sessionservices.h"

#include <QList>
#include <QPointer>

namespace {
QList<QPointer<TF_IntegracaoPedidosRoteirizacao>> telasNaoModais;
}

void abreTelaIntegracao(bool modal) {
    auto* screen = new TF_IntegracaoPedidosRoteirizacao;
    F_IntegracaoPedidosRoteirizacao = screen;
    screen->FormCreate();
    screen->setWindowState(Qt::WindowMaximized);
    const QDateTime server = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        telasNaoModais.append(screen);
        screen->show();
        return;
    }
    if (layout::clocksAgree(server, local))
        screen->exec();
    else
        showWarning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    delete screen;
    F_IntegracaoPedidosRoteirizacao = nullptr;
}

void liberaTelasIntegracao() {
    for (const QPointer<TF_IntegracaoPedidosRoteirizacao>& screen : telasNaoModais)
        delete screen.data();
    telasNaoModais.clear();
    F_IntegracaoPedidosRoteirizacao = nullptr;
}
