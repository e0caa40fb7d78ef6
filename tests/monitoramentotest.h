#pragma once

#include "librarydatabase.h"
#include "plataformamonitoramento.h"
#include "saidalog.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class TrocaMonitoramento;

// The progress log as the operator would read it: one "colour|text" line per message.
class SaidaGravada final : public SaidaLog {
public:
    void exibirLog(const QString& texto, CorLog cor) override;
    bool paradaPedida() override { return parada && parada(); }
    QStringList linhas;
    // The operator's stop button, asked between requests; none never stops.
    std::function<bool()> parada;
    // The messages of one colour.
    QStringList de(CorLog cor) const;
    QString tudo() const { return linhas.join(u'\n'); }
};

// A host database for the trip monitoring form and a fake Ravex platform. Company 1 keeps the Ravex
// settings (letter "X", console account 1, unit "unidade-1") with FRETE_PADRAO "3"; account 1 (user
// "usuario.ravex", password "Senha#Secreta1") has every resource at the platform, and the route resource's
// pointer is "01/12/2026 08:00:00". The clock stands at 15/12/2026 10:00:00.
//
// Order 101 of company 1: customer 500 of type 50, delivered at place 600; items 1011 (product 301, 2.5 kg
// × 10 by unit) and 1012 (product 302, 7.25 kg weighed); value 1234.5. Order 102 has all its Ravex ids;
// order 150 is cancelled; order 160 is on manifest 900; order 201 belongs to company 2.
// Vehicle 7 "ABC-1234" of type 20 and owner 70 ("11.222.333/0001-44"); vehicle 8 "DEF 5678" of type 20,
// owner 71 without a document.
class MonitoramentoTest : public LibraryDatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TrocaMonitoramento& troca() { return *m_troca; }
    SaidaGravada& saida() { return m_saida; }
    PlataformaMonitoramento& plataforma() { return m_plataforma; }
    QString endereco(const QString& caminho) const;

    // The rows of a query as "value|value|..." lines.
    QStringList linhas(const QString& sql);
    QString valor(const QString& sql);
    void executa(const QString& sql);
    // The exchange log as "resource|identifier|situation|resolve|key" lines, in order.
    QStringList logIntegracao();
    // Keeps a token that is still valid: the platform sees no login.
    void jaAutenticado();
    // Sets a resource's pointer.
    void ponteiro(const QString& recurso, const QString& valor);
    // Hands the company's order over to the platform, as the routing screen's "Enviar" does; returns the
    // operation's result.
    bool enviaPedido(double pedido);
    // The requests the platform received as "METHOD target" lines.
    QStringList pedidos() const;
    // Their bodies, in order.
    QStringList corpos() const;

    QDateTime m_agora = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0));

private:
    SaidaGravada m_saida;
    PlataformaMonitoramento m_plataforma;
    std::unique_ptr<TrocaMonitoramento> m_troca;
};
