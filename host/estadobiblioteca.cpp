#include "estadobiblioteca.h"

#include "datamodule.h"
#include "dialogs.h"
#include "errordialog.h"
#include "handlerguard.h"
#include "library.h"
#include "regrasleiaute.h"
#include "sessionservices.h"
#include "telaintegracao.h"

TF_Erro* F_Erro = nullptr;

EstadoBiblioteca::EstadoBiblioteca()
    : m_erro(std::make_unique<TF_Erro>()), m_dados(std::make_unique<TDataModule_Library>()) {
    setDialogs(&m_dialogos);
    DataModule_Library = m_dados.get();
    F_Erro = m_erro.get();
}

EstadoBiblioteca::~EstadoBiblioteca() {
    m_telas.clear();
    F_IntegracaoPedidosRoteirizacao = nullptr;
    setErrorHandler({});
    F_Erro = nullptr;
    m_erro.reset();
    DataModule_Library = nullptr;
    m_dados.reset();
    setDialogs(nullptr);
}

void EstadoBiblioteca::abreTelaIntegracao(bool modal) {
    auto tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
    F_IntegracaoPedidosRoteirizacao = tela.get();
    tela->FormCreate();
    tela->setWindowState(Qt::WindowMaximized);
    const QDateTime server = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        tela->show();
        m_telas.push_back(std::move(tela));
        return;
    }
    if (layout::clocksAgree(server, local))
        tela->exec();
    else
        showWarning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
}
