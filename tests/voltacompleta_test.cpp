// The whole loop per layout on a small demo database: ticked orders are sent, the router behind the fake
// services plans them, the return is imported through the screen, every sent order lands on one manifest
// of the planned vehicle in its loading order, and the undo leaves the tables as they were before the
// import.
#include "datamodule.h"
#include "demodata.h"
#include "demopeers.h"
#include "frotademo.h"
#include "librarydatabase.h"
#include "mundodemo.h"
#include "percurso.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "telaintegracao.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Every table an import or its undo writes, whole, in a fixed order.
const char* const tabelasDaImportacao[] = {
    "ZORVA_VEN.PEDIDO",
    "ZORVA_VEN.PEDIDO_INTEGRACAO",
    "ZORVA_VEN.ROMANEIO",
    "ZORVA_VEN.RETORNO_ROTEIRIZADOR",
    "ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO",
    "ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS",
    "ZORVA_FRO.LANCAMENTO_DESPESA",
    "ZORVA_FRO.ITEM_LANCAMENTO_DESPESA",
};

struct Volta {
    int empresa;
    // The import writes the loading order on the order too, not only on the return's link.
    bool gravaOrdem;
    // The screen can undo it.
    bool desfaz;
};

} // namespace

class VoltaCompleta : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_pasta.isValid());
        hostdb::generateDemoData(db(), {.orders = 400, .seed = 3});
        MundoDemo::Opcoes opcoes;
        opcoes.frota = frotaDoBanco(db());
        opcoes.pastaVisilog = m_pasta.filePath(QStringLiteral("remessa/empresa-2"));
        m_mundo = std::make_unique<MundoDemo>(std::move(opcoes));
        m_mundo->start();
        hostdb::pointDemoAtPeers(db(),
                                 {.relayPort = m_mundo->relay().port(),
                                  .platformUrl = QString::fromStdString(m_mundo->plataforma().baseUrl()),
                                  .exportRoot = m_pasta.filePath(QStringLiteral("remessa"))});
        m_ambiente.emplace_back(std::make_unique<EnvironmentValue>(
            "ZORVA_VISILOG_URL", QByteArray::fromStdString(m_mundo->visilog().baseUrl())));
        m_ambiente.emplace_back(std::make_unique<EnvironmentValue>(
            "ZORVA_VISILOG_CONTA", QByteArray::number(MundoDemo::contaVisilogDemo)));
        m_ambiente.emplace_back(
            std::make_unique<EnvironmentValue>("ZORVA_VISILOG_LOCAL", MundoDemo::localVisilogDemo));
    }

    void TearDown() override {
        m_tela.reset();
        if (m_mundo)
            m_mundo->stop();
        m_ambiente.clear();
        LibraryDatabaseTest::TearDown();
    }

    Percurso& abre(int empresa) {
        module().SetEmpresa(empresa);
        m_tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        m_tela->FormCreate();
        m_tela->show();
        QDir().mkpath(m_pasta.filePath(QStringLiteral("retorno")));
        m_percurso = std::make_unique<Percurso>(*m_tela, m_dialogos, *m_mundo,
                                                m_pasta.filePath(QStringLiteral("retorno")),
                                                [](QWidget&, const QString&) {});
        m_percurso->escolheEmpresa(empresa);
        return *m_percurso;
    }

    QMap<QString, QStringList> tabelas() {
        QMap<QString, QStringList> conteudo;
        for (const char* tabela : tabelasDaImportacao)
            conteudo.insert(
                QString::fromLatin1(tabela),
                host().rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(tabela))));
        return conteudo;
    }

    // "manifest|plate|loading order of the return's link|loading order on the order" of an order.
    QString destino(qlonglong pedido) {
        const QStringList linhas = host().rows(
            QStringLiteral(
                "SELECT p.SEQUENCIAL_ROMANEIO, e.NUMERO_PLACA, "
                "(SELECT MAX(rp.ORDEM_CARREGAMENTO) FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO rp "
                "WHERE rp.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO), p.ORDEM_CARREGAMENTO "
                "FROM ZORVA_VEN.PEDIDO p LEFT JOIN ZORVA_VEN.ROMANEIO r "
                "ON r.SEQUENCIAL_ROMANEIO = p.SEQUENCIAL_ROMANEIO LEFT JOIN ZORVA_FRO.EQUIPAMENTO e "
                "ON e.CODIGO_EQUIPAMENTO = r.CODIGO_VEICULO WHERE p.SEQUENCIAL_PEDIDO = %1")
                .arg(pedido));
        return linhas.value(0);
    }

    void percorre(const Volta& volta);

    QTemporaryDir m_pasta;
    ScriptedDialogs m_dialogos;
    std::unique_ptr<MundoDemo> m_mundo;
    std::vector<std::unique_ptr<EnvironmentValue>> m_ambiente;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> m_tela;
    std::unique_ptr<Percurso> m_percurso;
};

void VoltaCompleta::percorre(const Volta& volta) {
    Percurso& percurso = abre(volta.empresa);
    const QList<qlonglong> marcados = percurso.marcaPendentes(volta.empresa == 4 ? 5 : 25);
    QSet<qlonglong> consultados;
    for (qlonglong pedido : marcados) {
        const int linha = m_tela->Q_Pedidos->findKey(pedido);
        if (m_tela->Q_Pedidos->value(linha, QStringLiteral("CONSULTA_SEFAZ")).toInt() > 0)
            consultados.insert(pedido);
    }
    const QList<qlonglong> enviados = percurso.envia(marcados);
    ASSERT_FALSE(enviados.isEmpty());
    // The registry holds back exactly the orders it was asked about whose customer it finds to be a blocked
    // company ("Enviar" of the monitoring layout checks nobody).
    for (qlonglong pedido : marcados) {
        const QStringList cliente = host().rows(
            QStringLiteral("SELECT c.TIPO_PESSOA, c.CGC FROM ZORVA_VEN.PEDIDO p JOIN ZORVA_FIN.CLIENTE c "
                           "ON c.CODIGO_CLIENTE = p.CODIGO_CLIENTE WHERE p.SEQUENCIAL_PEDIDO = %1")
                .arg(pedido));
        ASSERT_EQ(cliente.size(), 1);
        const bool bloqueado = volta.empresa != 4 && consultados.contains(pedido) &&
                               cliente[0].startsWith(QLatin1String("J|")) &&
                               MundoDemo::cnpjBloqueado(cliente[0].section(u'|', 1));
        EXPECT_EQ(enviados.contains(pedido), !bloqueado) << pedido << " " << cliente[0].toStdString();
    }
    const QMap<QString, QStringList> antes = tabelas();

    const PlanoRotas plano = percurso.planeja();
    EXPECT_TRUE(plano.naoAtendidos.isEmpty());
    // The router plans every order it received, once.
    QMap<qlonglong, std::pair<const RotaPlanejada*, const ParadaPlanejada*>> planejados;
    for (const RotaPlanejada& rota : plano.rotas) {
        for (const ParadaPlanejada& parada : rota.paradas) {
            const qlonglong pedido = parada.pedido.pedido.toLongLong();
            EXPECT_FALSE(planejados.contains(pedido)) << pedido;
            planejados.insert(pedido, {&rota, &parada});
        }
    }
    EXPECT_EQ(QSet<qlonglong>(enviados.cbegin(), enviados.cend()),
              QSet<qlonglong>(planejados.keyBegin(), planejados.keyEnd()));
    if (volta.empresa == 1)
        return; // the generic router hands nothing back

    const qlonglong retorno = percurso.processaRetorno();
    // Each route is one manifest of its vehicle; each order is on its route's manifest.
    QMap<QString, QString> romaneioDaRota;
    QSet<QString> romaneios;
    for (qlonglong pedido : enviados) {
        const auto [rota, parada] = planejados.value(pedido);
        const QStringList partes = destino(pedido).split(u'|');
        ASSERT_EQ(partes.size(), 4) << pedido;
        const QString romaneio = partes[0];
        EXPECT_FALSE(romaneio.isEmpty()) << "pedido " << pedido << " sem romaneio";
        if (!romaneioDaRota.contains(rota->codigo)) {
            EXPECT_FALSE(romaneios.contains(romaneio)) << "duas rotas no romaneio " << romaneio.toStdString();
            romaneioDaRota.insert(rota->codigo, romaneio);
            romaneios.insert(romaneio);
        }
        EXPECT_EQ(romaneio, romaneioDaRota.value(rota->codigo)) << pedido;
        EXPECT_EQ(partes[1], rota->veiculo.placa) << pedido;
        EXPECT_EQ(partes[2], QString::number(parada->ordemCarregamento)) << pedido;
        if (volta.gravaOrdem) {
            EXPECT_EQ(partes[3], QString::number(parada->ordemCarregamento)) << pedido;
        }
    }
    EXPECT_EQ(host()
                  .exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO "
                                       "WHERE ID_RETORNO_ROTEIRIZADOR = %1")
                            .arg(retorno))
                  .toInt(),
              enviados.size());

    percurso.mostraDetalhes(retorno);
    EXPECT_EQ(percurso.desfaz(retorno), volta.desfaz);
    if (volta.desfaz) {
        EXPECT_EQ(tabelas(), antes);
    }
}

TEST_P(VoltaCompleta, GenericRouterPlansEverySentOrderOnce) {
    percorre({.empresa = 1, .gravaOrdem = false, .desfaz = false});
}

TEST_P(VoltaCompleta, VisilogRoutesComeBackThroughTheRouteServiceAndAreUndone) {
    percorre({.empresa = 2, .gravaOrdem = true, .desfaz = true});
}

TEST_P(VoltaCompleta, PathFindReturnFileBecomesManifestsAndIsUndone) {
    percorre({.empresa = 3, .gravaOrdem = false, .desfaz = true});
}

TEST_P(VoltaCompleta, MonitoringPlatformRoutesBecomeManifests) {
    percorre({.empresa = 4, .gravaOrdem = false, .desfaz = false});
}

TEST_P(VoltaCompleta, RoadnetReturnFileBecomesManifestsAndIsUndone) {
    percorre({.empresa = 5, .gravaOrdem = true, .desfaz = true});
}

// A sheet cut short in the Visilog router's inbox: the route service answers with a fault that names it,
// the operator is shown it, nothing is imported and the sheet stays in the inbox.
TEST_P(VoltaCompleta, ACutSheetInTheVisilogInboxIsReportedAndImportsNothing) {
    Percurso& percurso = abre(2);
    ASSERT_FALSE(percurso.envia(percurso.marcaPendentes(5)).isEmpty());
    const QDir caixa(m_pasta.filePath(QStringLiteral("remessa/empresa-2")));
    const QStringList planilhas = caixa.entryList({QStringLiteral("PED*.xls")}, QDir::Files);
    ASSERT_EQ(planilhas.size(), 1);
    QFile planilha(caixa.filePath(planilhas.first()));
    ASSERT_TRUE(planilha.resize(planilha.size() / 2));
    const QMap<QString, QStringList> antes = tabelas();

    QString motivo;
    try {
        percurso.processaRetorno();
    } catch (const FalhaPercurso& falha) {
        motivo = QString::fromUtf8(falha.what());
    }
    EXPECT_TRUE(motivo.contains(planilhas.first())) << motivo.toStdString();
    EXPECT_EQ(tabelas(), antes);
    EXPECT_TRUE(caixa.exists(planilhas.first()));
}

INSTANTIATE_FOR_BOTH_BACKENDS(VoltaCompleta);
