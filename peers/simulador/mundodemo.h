#pragma once

#include "planejamento.h"
#include "plataformamonitoramento.h"
#include "registryrelay.h"
#include "servicorotas.h"

#include <QHash>
#include <QSet>
#include <mutex>

// The outside services of the demo, on 127.0.0.1, answering as the demo database expects: the registry
// relay knows the demo's account and finds most customers enabled and a few blocked; the Visilog route
// service and the monitoring platform plan what they received when their routes are asked for, as the
// router behind them would.
class MundoDemo final {
public:
    struct Opcoes {
        // The relay account the demo companies' rows carry.
        QString usuarioRelay = QStringLiteral("edoc.demo");
        QString senhaRelay = QStringLiteral("senha-demo");
        // The only route service account the Visilog service accepts (its SeacAut text); empty accepts any.
        QString contaVisilog = seacAutDemo();
        // The Visilog company's export folder: its sheets are the Visilog router's inbox.
        QString pastaVisilog;
        QList<VeiculoRoteirizavel> frota;
        OpcoesPlanejamento planejamento;
    };

    // The Visilog account of the demo companies: the deployment settings that name it and the user and
    // password of the Visilog company's parameters.
    static constexpr int contaVisilogDemo = 4711;
    static constexpr const char* localVisilogDemo = "CBA";
    static QString seacAutDemo();

    explicit MundoDemo(Opcoes opcoes);
    void start();
    void stop();

    RegistryRelay& relay() { return m_relay; }
    ServicoRotasVisilog& visilog() { return m_visilog; }
    PlataformaMonitoramento& plataforma() { return m_plataforma; }

    // Plans what the router of the layout received since its last plan: the remittance waiting in the
    // folder (layouts 1, 2, 3, 5; read files move to "lidos"), or the orders the platform received
    // (layout 4). The Visilog service and the platform hand out every route planned so far; route codes
    // never repeat within one world. Throws std::runtime_error on a remittance it cannot read.
    PlanoRotas planeja(int layout, const QString& pasta = {});

    // Whether the registry finds this CNPJ's registration blocked (about one customer in thirteen).
    static bool cnpjBloqueado(const QString& cnpj);

private:
    PlanoRotas planejaPedidos(QList<PedidoRecebido> pedidos);
    RespostaRotas rotasDoPeriodo(const ChamadaRotas& chamada);
    void preparaPlataforma(const RequisicaoRecebida& requisicao);

    Opcoes m_opcoes;
    std::recursive_mutex m_mutex;
    int m_proximaRota = 1;
    // Everything each service has planned, handed out again at each listing.
    PlanoRotas m_planoVisilog;
    PlanoRotas m_planoPlataforma;
    // The platform's order requests already planned.
    int m_requisicoesPlanejadas = 0;
    RegistryRelay m_relay;
    ServicoRotasVisilog m_visilog;
    PlataformaMonitoramento m_plataforma;
};
