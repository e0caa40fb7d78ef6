/*
 * Joins three fake services, a registry relay, the Visilog route service and a platform, with a
 * route planner. planeja takes the waiting orders, plans them and, for Visilog and the platform,
 * adds the routes to a plan kept in memory. Requests to those two services trigger planning first,
 * so their answers include orders that have just arrived. Routes are numbered in one sequence
 * across layouts, and m_mutex guards the plans and counters, since calls also come from server
 * threads.
 */
#include "mundodemo.h"

#include "leituraremessa.h"
#include "pedidosplataforma.h"
#include "registryanswer.h"
#include "retornosimulado.h"

#include <cstdio>

namespace {

// The route listing of the platform; a route's items are under it.
const QString listaRotas = QStringLiteral("/api/rotas");

// A route the period of a call holds; a date the service cannot read holds every route, as a service
// that ignores the filter would.
bool noPeriodo(const RotaPlanejada& rota, const ChamadaRotas& chamada) {
    const QDate inicio = QDate::fromString(chamada.dataInicial, QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(chamada.dataFinal, QStringLiteral("dd/MM/yyyy"));
    if (!inicio.isValid() || !fim.isValid() || !rota.saida.isValid())
        return true;
    // Both ends count: a period from 01/03 to 01/03 holds the routes that leave that day.
    return rota.saida >= inicio && rota.saida <= fim;
}

void acrescenta(PlanoRotas& todos, const PlanoRotas& novo) {
    todos.rotas += novo.rotas;
    todos.naoAtendidos += novo.naoAtendidos;
}

} // namespace

MundoDemo::MundoDemo(Opcoes opcoes)
    : m_opcoes(std::move(opcoes)), m_relay(m_opcoes.usuarioRelay, m_opcoes.senhaRelay) {
    m_proximaRota = m_opcoes.planejamento.primeiraRota;
    // The reply depends only on the request, so this handler needs no lock. A CNPJ picked by
    // cnpjBloqueado differs from the others only in its cSit.
    m_relay.answerBy([](const RelayRequest& pedido) {
        RegistryRegistration cadastro = enabledRegistration(pedido.cnpjConsCad, pedido.uf);
        if (cnpjBloqueado(pedido.cnpjConsCad))
            cadastro.cSit = QStringLiteral("0");
        return RelayReply{.body = registryAnswer(QStringLiteral("111"),
                                                 QStringLiteral("Consulta cadastro com uma ocorrência"),
                                                 pedido.uf, pedido.cnpjConsCad, {cadastro})};
    });
    m_visilog.aceitaConta(m_opcoes.contaVisilog);
    // The two callbacks hold this, so the object must stay at its address while the services can
    // call them.
    m_visilog.respondePor([this](const ChamadaRotas& chamada) { return rotasDoPeriodo(chamada); });
    m_plataforma.antesDeResponder(
        [this](const RequisicaoRecebida& requisicao) { preparaPlataforma(requisicao); });
}

void MundoDemo::start() {
    m_relay.start();
    m_visilog.start();
    m_plataforma.start();
}

void MundoDemo::stop() {
    m_plataforma.stop();
    m_visilog.stop();
    m_relay.stop();
}

QString MundoDemo::seacAutDemo() {
    return QStringLiteral(R"([{"AUT_CONTA":%1,"AUT_LOCAL":"%2","AUT_SENHA":"senha-demo","AUT_USUARIO":"visilog.demo"}])")
        .arg(contaVisilogDemo)
        .arg(QLatin1String(localVisilogDemo));
}

// Picks a fixed share of numbers by their digit sum, so the same number gets the same answer on
// every run: a sum of 26 is blocked, 27 is not. Punctuation is skipped, and a text with no digits,
// or only zeros, is not blocked.
bool MundoDemo::cnpjBloqueado(const QString& cnpj) {
    int soma = 0;
    for (const QChar c : cnpj) {
        if (c.isDigit())
            soma += c.digitValue();
    }
    return soma > 0 && soma % 13 == 0;
}

// Runs with m_mutex held by planeja, as it reads and advances m_proximaRota. Starting at 100, a
// plan of three routes leaves 103 for the next. Without a departure date set, each plan takes the
// current day, so a long run moves on with the calendar.
PlanoRotas MundoDemo::planejaPedidos(QList<PedidoRecebido> pedidos) {
    OpcoesPlanejamento opcoes = m_opcoes.planejamento;
    opcoes.primeiraRota = m_proximaRota;
    if (!opcoes.saida.isValid())
        opcoes.saida = QDate::currentDate();
    PlanoRotas plano = planejaRotas(std::move(pedidos), m_opcoes.frota, opcoes);
    m_proximaRota += int(plano.rotas.size());
    return plano;
}

PlanoRotas MundoDemo::planeja(int layout, const QString& pasta) {
    const std::lock_guard trava(m_mutex);
    if (layout == 4) {
        const QList<RequisicaoRecebida> todas = m_plataforma.requisicoes();
        // The platform keeps its whole request list, so the count of those already taken marks
        // where the new ones begin: with 3 taken out of 5, mid(3) gives the last two.
        const QList<RequisicaoRecebida> novas = todas.mid(m_requisicoesPlanejadas);
        m_requisicoesPlanejadas = int(todas.size());
        PlanoRotas plano = planejaPedidos(lePedidosPlataforma(novas));
        acrescenta(m_planoPlataforma, plano);
        // The accumulated plan is published, not just the new routes, while the caller gets only
        // the new ones.
        publicaRotas(m_planoPlataforma, m_plataforma);
        return plano;
    }
    const RemessaLida remessa = leRemessa(layout, pasta);
    PlanoRotas plano = planejaPedidos(remessa.pedidos);
    // Files are archived only after planning has succeeded; if it throws, they stay in the folder
    // for the next call.
    arquivaRemessa(remessa, pasta);
    // The Visilog service answers later calls from this plan, as the files behind it are no longer
    // in the inbox.
    if (layout == 2)
        acrescenta(m_planoVisilog, plano);
    return plano;
}

RespostaRotas MundoDemo::rotasDoPeriodo(const ChamadaRotas& chamada) {
    const std::lock_guard trava(m_mutex);
    try {
        // Planning comes before the filter so that a call sees the routes of orders exported just
        // before it. With no folder set, only plans made through planeja are listed.
        if (!m_opcoes.pastaVisilog.isEmpty())
            planeja(2, m_opcoes.pastaVisilog);
    } catch (const std::exception& erro) {
        // The router could not read its inbox: the service says so instead of listing routes.
        return {.falha = QString::fromUtf8(erro.what())};
    }
    PlanoRotas doPeriodo;
    for (const RotaPlanejada& rota : std::as_const(m_planoVisilog.rotas)) {
        if (noPeriodo(rota, chamada))
            doPeriodo.rotas.append(rota);
    }
    return {.resultado = rotasVisilog(doPeriodo)};
}

void MundoDemo::preparaPlataforma(const RequisicaoRecebida& requisicao) {
    // Only the listing itself triggers planning. The test is for the exact path, so a request for
    // one route's items answers from what is already published.
    if (requisicao.metodo != "GET" || requisicao.caminho != listaRotas)
        return;
    try {
        planeja(4);
    } catch (const std::exception& erro) {
        // The listing goes on with the routes planned before.
        std::fprintf(stderr, "plataforma: %s\n", erro.what());
    }
}
