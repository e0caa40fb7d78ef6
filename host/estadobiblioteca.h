#pragma once

#include "qtdialogs.h"

#include <memory>
#include <vector>

class TDataModule_Library;
class TF_Erro;
class TF_IntegracaoPedidosRoteirizacao;

// Everything the plug-in creates and keeps between the host's calls, owned in one place: the Qt dialogs
// service, the error dialog, the shared data module (with all it adds to the host's connection) and the
// integration screens left open. Created at load; destroying it frees the screens, then the error
// dialog, then the data module, so nothing of the library outlives LibExit.
class EstadoBiblioteca final {
public:
    EstadoBiblioteca();
    ~EstadoBiblioteca();
    EstadoBiblioteca(const EstadoBiblioteca&) = delete;
    EstadoBiblioteca& operator=(const EstadoBiblioteca&) = delete;

    TF_Erro& erro() const { return *m_erro; }
    TDataModule_Library& dados() const { return *m_dados; }

    // Opening the integration screen for the host: modal only when the server's and the local clocks
    // agree, modeless always (the screen then lives until the library is left).
    void abreTelaIntegracao(bool modal);

private:
    QtDialogs m_dialogos;
    std::unique_ptr<TF_Erro> m_erro;
    std::unique_ptr<TDataModule_Library> m_dados;
    std::vector<std::unique_ptr<TF_IntegracaoPedidosRoteirizacao>> m_telas;
};
