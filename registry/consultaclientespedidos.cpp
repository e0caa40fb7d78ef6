#include "consultaclientespedidos.h"

#include "consultacadastro.h"
#include "desfechoconsulta.h"
#include "pedidospendentes.h"
#include "registrosconsulta.h"
#include "tabelaconsulta.h"

#include <QScopeGuard>

namespace {

bool pedidoPrecisaConsulta(const PedidosPendentes& pedidos, int linha) {
    return pedidos.valor(linha, QStringLiteral("CONSULTA_SEFAZ")).toInt() > 0 && pedidos.marcado(linha);
}

} // namespace

ConsultaClientesPedidos::ConsultaClientesPedidos(TDatabase& database, ConsultaCadastro& sefaz,
                                                 PedidosPendentes& pedidos, TabelaConsulta& memPedidos)
    : m_database(database), m_sefaz(sefaz), m_pedidos(pedidos), m_memPedidos(memPedidos) {}

bool ConsultaClientesPedidos::precisaConsulta() const {
    for (int linha = 0; linha < m_pedidos.linhas(); ++linha) {
        if (pedidoPrecisaConsulta(m_pedidos, linha))
            return true;
    }
    return false;
}

void ConsultaClientesPedidos::consultarDadosSefaz() {
    if (m_pedidos.linhas() == 0)
        return;
    m_pedidos.iniciaPercurso();
    const auto termina = qScopeGuard([this] { m_pedidos.terminaPercurso(); });
    qtdeNaoConsultado = 0;
    sMsg.clear();
    m_semResposta.clear();
    const int linhas = m_pedidos.linhas();
    for (int linha = 0; linha < linhas; ++linha) {
        bloqueado = false;
        mostraAndamento(linha + 1, linhas);
        if (pedidoPrecisaConsulta(m_pedidos, linha))
            consultaPedido(linha);
    }
}

void ConsultaClientesPedidos::consultaPedido(int linha) {
    const auto pedido = [&](const QString& coluna) { return m_pedidos.valor(linha, coluna); };
    const qint64 numero = pedido(QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
    const qint64 codigoCliente = pedido(QStringLiteral("CODIGO_CLIENTE")).toLongLong();
    const QString cliente = textoCliente(codigoCliente, pedido(QStringLiteral("REPRESENTANTE")).toString());
    mostraPedido(numero);

    if (pedido(QStringLiteral("TIPO_PESSOA")).toString() != QStringLiteral("J")) {
        const DesfechoConsulta desfecho = desfechoSemConsulta();
        atualizaSituacaoSintegra(m_database, numero, desfecho.situacaoSintegra);
        m_memPedidos.adiciona(numero, cliente, desfecho);
        return;
    }
    try {
        const QString cgc = pedido(QStringLiteral("CGC")).toString();
        QString resposta;
        const DesfechoConsulta desfecho =
            desfechoConsulta(consultaCliente(cgc, pedido(QStringLiteral("UF")).toString(),
                                             pedido(QStringLiteral("CODIGO_EMPRESA")).toInt(), resposta));
        // The order of a blocked customer leaves the remittance before anything is written: a write that
        // fails below must not leave it to be sent.
        if (desfecho.bloqueia) {
            m_pedidos.desmarca(linha);
            bloqueado = true;
            sMsg += (sMsg.isEmpty() ? QString() : QStringLiteral("\r")) + QString::number(codigoCliente);
        }
        if (desfecho.naoConsultado)
            ++qtdeNaoConsultado;
        gravaOcorrenciaCliente(m_database, codigoCliente, desfecho.historico, cgc, resposta);
        if (desfecho.bloqueia)
            gravaHistoricoBloqueio(m_database, codigoCliente);
        atualizaSituacaoSintegra(m_database, numero, desfecho.situacaoSintegra);
        m_memPedidos.adiciona(numero, cliente, desfecho);
    } catch (const std::exception&) {
        // The rows already written for this order stay; the next order is handled.
        m_memPedidos.adiciona(numero, cliente, desfechoErro());
    }
}

int ConsultaClientesPedidos::consultaCliente(const QString& cgc, const QString& uf, int codigoEmpresa,
                                             QString& resposta) {
    // Each of a customer's orders would otherwise wait the whole time-out of the relay again.
    const QString chave = cgc + u'|' + uf;
    const auto falhou = m_semResposta.constFind(chave);
    if (falhou != m_semResposta.constEnd()) {
        resposta = *falhou;
        return semResposta;
    }
    const int resultado = m_sefaz.ConsultaCNPJ(cgc, uf, codigoEmpresa);
    resposta = m_sefaz.XMLCadastro.XML;
    if (resultado == semResposta)
        m_semResposta.insert(chave, resposta);
    return resultado;
}
