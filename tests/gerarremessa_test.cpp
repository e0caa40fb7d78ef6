#include "ansicodepage.h"
#include "errors.h"
#include "gridview.h"
#include "handlerguard.h"
#include "librarydatabase.h"
#include "lotearquivos.h"
#include "progresspanel.h"
#include "recordingprogress.h"
#include "remessacliente.h"
#include "remessapedido.h"
#include "remessaproduto.h"
#include "remessaqueries.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "sqlquery.h"
#include "telaintegracao.h"
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

const QString confirmaPendentes =
    QStringLiteral("Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?");
const QString confirmaEnviados =
    QStringLiteral("Confima a geração dos Arquivos de Remessa para os pedidos selecionados?");
const QString semDiretorio = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros Venda "
    "aba \"Roteirização\". Por favor verifique.");
const QString semPedido = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.");
const QString umGerado = QStringLiteral("Arquivo gerado com sucesso!");
const QString doisGerados = QStringLiteral("Arquivos gerados com sucesso!");

QByteArray lido(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<ausente>");
}

QByteArray ansi(const QString& texto) {
    QByteArray bytes;
    AnsiCodePage::workstation().append(texto, bytes);
    return bytes;
}

} // namespace

// One company per layout (the layout is its code; 4 has no folder), each with orders 10c+1 to 10c+4
// issued today: odd ones of customer 10, even ones of customer 11.
class GerarRemessa : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_pasta.isValid());
        const QString user = UsuarioBanco();
        host().exec(QStringLiteral("INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES "
                                   "(1, 'Um'), (2, 'Dois'), (3, 'Tres'), (5, 'Cinco')"));
        host().exec(QStringLiteral("INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
                                   "VALUES ('%1', 1), ('%1', 2), ('%1', 3), ('%1', 5)")
                        .arg(user));
        for (int empresa : {1, 2, 3, 5}) {
            ASSERT_TRUE(QDir().mkpath(diretorio(empresa)));
            host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, "
                                       "LAYOUT_EXPORTACAO_DADOS, ROTEIRIZAR_PEDIDOS, ROTEIRIZAR_PEDIDOS_FILTRO, "
                                       "CAMINHO_GRAVACAO_ARQUIVO_EXP) VALUES (%1, %1, 'A', 'E', '%2')")
                            .arg(empresa)
                            .arg(diretorio(empresa)));
        }
        for (const char* sql : {
                 "INSERT INTO ZORVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo')",
                 "INSERT INTO ZORVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (1, 'Rep')",
                 "INSERT INTO ZORVA_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES "
                 "(1, 'Venda')",
                 "INSERT INTO ZORVA_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (1, 'Varejo')",
                 "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, ENDERECO, "
                 "NUMERO, BAIRRO, CIDADE, UF, CEP, SITUACAO, SEQUENCIAL_TIPO_CLIENTE) VALUES "
                 "(10, 'Padaria Estrela', 'Estrela', 'Rua Um', '15', 'Centro', 'Campinas', 'SP', "
                 "'13010-000', 'A', 1), "
                 "(11, 'Mercado Sol', 'Sol', 'Avenida Dois', NULL, 'Porto', 'Santos', 'SP', '11010-000', "
                 "'A', 1)",
                 "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, "
                 "PESO_BRUTO, SITUACAO) VALUES (1, 'P1', 'Farinha', 1.5, 1.5, 0)",
             })
            host().exec(QString::fromUtf8(sql));
        const QString hoje =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
        for (int empresa : {1, 2, 3, 5}) {
            for (int i = 1; i <= 4; ++i) {
                const int pedido = empresa * 10 + i;
                host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                                           "SITUACAO, FECHADO, DATA_EMISSAO, CODIGO_CLIENTE, "
                                           "CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO) "
                                           "VALUES (%1, %2, 'A', 1, '%3', %4, 1, 1)")
                                .arg(pedido)
                                .arg(empresa)
                                .arg(hoje)
                                .arg(i % 2 ? 10 : 11));
                host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, "
                                           "SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, EXPEDIDO, "
                                           "TIPO_UNIDADE_MEDIDA, QUANTIDADE) VALUES (%1, %1, 1, 0, 'U', %2)")
                                .arg(pedido)
                                .arg(i));
            }
        }
        setErrorHandler([this](const std::exception& erro) { m_erros << errorText(erro); });
    }

    void TearDown() override {
        setErrorHandler({});
        LibraryDatabaseTest::TearDown();
    }

    QString diretorio(int empresa) const { return m_pasta.filePath(QStringLiteral("exp%1").arg(empresa)); }
    QStringList arquivos(int empresa) const {
        return QDir(diretorio(empresa)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> abreTela(int empresa) {
        module().SetEmpresa(empresa);
        auto tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->FormCreate();
        tela->show();
        tela->B_Localizar->click();
        EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
        return tela;
    }

    // Ticks the orders on the current page's list.
    static void marca(TF_IntegracaoPedidosRoteirizacao& tela, QList<int> pedidos) {
        RowCacheModel* lista = tela.pgPedidos->currentWidget() == tela.tabPedidoEnviado ? tela.Q_PedidosEnviados
                                                                                       : tela.Q_Pedidos;
        QList<int> linhas;
        for (int pedido : pedidos) {
            const int linha = lista->findKey(pedido);
            ASSERT_GE(linha, 0) << pedido << " in " << lista->rowCount() << " rows, open " << lista->isOpen();
            linhas << linha;
        }
        lista->changeMarks(linhas, RowCacheModel::MarkChange::Mark);
    }

    static QList<int> pedidos(const RowCacheModel& lista) {
        QList<int> numeros;
        for (int linha = 0; linha < lista.rowCount(); ++linha)
            numeros << lista.value(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt();
        std::sort(numeros.begin(), numeros.end());
        return numeros;
    }

    // "SEQUENCIAL_PEDIDO:SITUACAO_PEDIDO:NOME_ARQUIVO" of every sent order, by order.
    QStringList enviados() {
        SqlQuery query(module().Database1);
        query.exec(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO "
                                  "FROM ZORVA_VEN.PEDIDO_INTEGRACAO ORDER BY SEQUENCIAL_PEDIDO"));
        QStringList linhas;
        while (query.next())
            linhas << QStringLiteral("%1:%2%3:%4")
                          .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                               query.value(3).toString());
        return linhas;
    }

    void gera(TF_IntegracaoPedidosRoteirizacao& tela, Dialogs::Answer resposta = Dialogs::Answer::Yes) {
        m_dialogs.answer(resposta);
        tela.B_Gerar->click();
        EXPECT_FALSE(tela.pnlProgressBar->isVisible());
    }

    // The files the writers make of the ticked orders (scratch key 1) of the company, written apart.
    QMap<QString, QByteArray> esperados(int empresa, bool roadnet) {
        QTemporaryDir outra;
        RecordingProgress progresso;
        ScriptedDialogs dialogos;
        TDatabase& database = module().Database1;
        const SqlDialect& dialect = database.dialect();
        LoteArquivos lote(outra.path());
        ConsultaRemessa clientes = qryRemessaCliente(dialect);
        ConsultaRemessa pedidos = qryRemessaPedido(dialect);
        ItensPedidoRemessa itens = qryRemessaItensPedido(dialect);
        if (roadnet) {
            geraRemessaClienteRoadnet(database, progresso, lote, empresa, clientes);
            geraRemessaPedidoRoadnet(database, progresso, lote, empresa, pedidos, itens);
        } else {
            ConsultaRemessa produtos = qryRemessaProduto();
            geraRemessaCliente(database, progresso, lote, empresa, clientes);
            geraRemessaProduto(database, progresso, lote, empresa, ModoProduto::Remessa, produtos);
            geraRemessaPedido(database, progresso, lote, empresa, pedidos, itens);
        }
        lote.confirma();
        QMap<QString, QByteArray> conteudos;
        for (const QString& nome : QDir(outra.path()).entryList(QDir::Files))
            conteudos.insert(nome, lido(outra.filePath(nome)));
        return conteudos;
    }
    QMap<QString, QByteArray> escritos(int empresa) const {
        QMap<QString, QByteArray> conteudos;
        for (const QString& nome : arquivos(empresa))
            conteudos.insert(nome, lido(QDir(diretorio(empresa)).filePath(nome)));
        return conteudos;
    }
    static QString data() { return DataHoraServidor().date().toString(QStringLiteral("dd-MM-yyyy")); }
    QString caminho(int empresa, const QString& base) const {
        return QDir::toNativeSeparators(
            QDir(diretorio(empresa)).filePath(QStringLiteral("%1-%2.txt").arg(base, data())));
    }
    static QList<int> marcados(const RowCacheModel& lista) {
        QList<int> numeros;
        for (int linha = 0; linha < lista.rowCount(); ++linha)
            if (lista.isMarked(linha))
                numeros << lista.value(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt();
        return numeros;
    }

    QTemporaryDir m_pasta;
    ScriptedDialogs m_dialogs;
    QStringList m_erros;
};
INSTANTIATE_FOR_BOTH_BACKENDS(GerarRemessa);

TEST_P(GerarRemessa, GenericRouterListsOneLinePerOrderAndPerCustomerAndRecordsTheOrdersAsSent) {
    auto tela = abreTela(1);
    marca(*tela, {11, 12, 13});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, umGerado}));
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();

    const QStringList nomes = arquivos(1);
    ASSERT_EQ(nomes.size(), 2) << nomes.join(u' ').toStdString();
    const QString cli = nomes[0];
    const QString ped = nomes[1];
    EXPECT_TRUE(cli.startsWith(QStringLiteral("CLI")) && cli.endsWith(QStringLiteral(".txt"))) << cli.toStdString();
    EXPECT_EQ(ped.mid(3), cli.mid(3));
    const auto cliente = [](const char* codigo, const char* nome, const char* endereco, const char* cidade,
                            const char* cep) {
        return ansi(QString::fromUtf8(codigo).rightJustified(15) + QString::fromUtf8(nome).leftJustified(60) +
                    QString::fromUtf8(endereco).leftJustified(50) + QString::fromUtf8(cidade).leftJustified(30) +
                    QStringLiteral("São Paulo").leftJustified(20) + QString::fromUtf8(cep).rightJustified(10) +
                    QString(40, u' ') + QStringLiteral("\r\n"));
    };
    // One customer line each, in the order their first orders come on screen.
    EXPECT_EQ(lido(QDir(diretorio(1)).filePath(cli)),
              cliente("10", "Padaria Estrela", "Rua Um, 15", "Campinas", "13010000") +
                  cliente("11", "Mercado Sol", "Avenida Dois", "Santos", "11010000"));
    const auto pedido = [](const char* codigo, int numero, const char* peso, const char* volume) {
        return QString::fromUtf8(codigo).rightJustified(15).toLatin1() +
               QByteArray::number(numero).rightJustified(15) + " " + peso + volume + "\r\n";
    };
    EXPECT_EQ(lido(QDir(diretorio(1)).filePath(ped)),
              pedido("10", 11, "000000001,500000", "000000001,000000") +
                  pedido("11", 12, "000000003,000000", "000000002,000000") +
                  pedido("10", 13, "000000004,500000", "000000003,000000"));

    EXPECT_EQ(enviados(), (QStringList{QStringLiteral("11:AE:") + ped, QStringLiteral("12:AE:") + ped,
                                       QStringLiteral("13:AE:") + ped}));
    // The search ran after the remittance: what was sent left the pending list.
    EXPECT_EQ(pedidos(*tela->Q_Pedidos), QList<int>{14});
}

TEST_P(GerarRemessa, AnsweringNoWritesAndRecordsNothing) {
    for (int empresa : {1, 2, 3, 5}) {
        auto tela = abreTela(empresa);
        marca(*tela, {empresa * 10 + 1});
        gera(*tela, Dialogs::Answer::No);
        EXPECT_TRUE(arquivos(empresa).isEmpty()) << empresa;
        EXPECT_EQ(m_dialogs.texts(), QStringList{confirmaPendentes}) << empresa;
        m_dialogs.clearMessages();
    }
    EXPECT_TRUE(enviados().isEmpty());
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
}

TEST_P(GerarRemessa, PathFindWritesEveryTickedOrderOfTheListAndRecordsWhatItWrote) {
    auto tela = abreTela(3);
    marca(*tela, {31, 32, 33});
    // 32 is customer 11's, hidden by the filter: written from the list's query, so recorded too.
    tela->cxGridPendentesDBTV->setColumnFilter(QStringLiteral("BAIRRO"), QStringLiteral("Centro"));
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, doisGerados}));
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
    const QMap<QString, QByteArray> conteudos = escritos(3);
    EXPECT_EQ(conteudos.keys(), (QStringList{QStringLiteral("REMESSA_CLIENTE-%1.txt").arg(data()),
                                            QStringLiteral("REMESSA_PEDIDO-%1.txt").arg(data()),
                                            QStringLiteral("REMESSA_PRODUTO-%1.txt").arg(data())}));
    EXPECT_EQ(conteudos, esperados(3, false));
    EXPECT_EQ(conteudos.value(QStringLiteral("REMESSA_PEDIDO-%1.txt").arg(data())).count("\r\n"), 3);
    const QString pedido = caminho(3, QStringLiteral("REMESSA_PEDIDO"));
    EXPECT_EQ(enviados(), (QStringList{QStringLiteral("31:AE:") + pedido, QStringLiteral("32:AE:") + pedido,
                                       QStringLiteral("33:AE:") + pedido}));
    EXPECT_EQ(pedidos(*tela->Q_Pedidos), QList<int>{34});
}

TEST_P(GerarRemessa, RoadnetWritesItsThreeFilesAndRecordsThePedidoFile) {
    auto tela = abreTela(5);
    marca(*tela, {52, 54});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, umGerado, doisGerados}));
    const QMap<QString, QByteArray> conteudos = escritos(5);
    EXPECT_EQ(conteudos.keys(), (QStringList{QStringLiteral("Pedido-%1.txt").arg(data()),
                                            QStringLiteral("Produto-%1.txt").arg(data()),
                                            QStringLiteral("REMESSA_CLIENTE-%1.txt").arg(data())}));
    EXPECT_EQ(conteudos, esperados(5, true));
    // One customer for the two orders of customer 11.
    EXPECT_EQ(conteudos.value(QStringLiteral("REMESSA_CLIENTE-%1.txt").arg(data())).count("\r\n"), 1);
    const QString pedido = caminho(5, QStringLiteral("Pedido"));
    EXPECT_EQ(enviados(), (QStringList{QStringLiteral("52:AE:") + pedido, QStringLiteral("54:AE:") + pedido}));
}

TEST_P(GerarRemessa, PathFindAndRoadnetStopWithoutAFolderOrATick) {
    for (int empresa : {3, 5}) {
        auto tela = abreTela(empresa);
        gera(*tela);
        EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, semPedido})) << empresa;
        EXPECT_EQ(m_dialogs.messages().last().icon, Dialogs::Icon::Error);
        m_dialogs.clearMessages();

        host().exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = '  ' "
                                   "WHERE CODIGO_EMPRESA = %1")
                        .arg(empresa));
        tela = abreTela(empresa);
        marca(*tela, {empresa * 10 + 1});
        gera(*tela);
        EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, semDiretorio})) << empresa;
        m_dialogs.clearMessages();
        EXPECT_TRUE(arquivos(empresa).isEmpty()) << empresa;
    }
    EXPECT_TRUE(enviados().isEmpty());
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
}

TEST_P(GerarRemessa, AFailureWhileRecordingTakesBackTheFilesAndTheRecordsAndKeepsTheTicks) {
    // The second order's record takes an id that order 34's record already holds.
    const qint64 proximo = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_PEDIDO_INTEGRACAO")) + 2;
    host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, "
                               "SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) "
                               "VALUES (%1, 34, 'A', 'E', 'antes.txt')")
                    .arg(proximo));
    auto tela = abreTela(3);
    marca(*tela, {31, 32, 33});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), QStringList{confirmaPendentes});
    EXPECT_EQ(m_erros.size(), 1);
    EXPECT_TRUE(arquivos(3).isEmpty()) << arquivos(3).join(u' ').toStdString();
    EXPECT_EQ(enviados(), QStringList{QStringLiteral("34:AE:antes.txt")});
    EXPECT_EQ(marcados(*tela->Q_Pedidos), (QList<int>{31, 32, 33}));
}

TEST_P(GerarRemessa, AListThatCannotBeWrittenIsReportedAndNothingIsRecorded) {
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = '%1' "
                               "WHERE CODIGO_EMPRESA = 1")
                    .arg(m_pasta.filePath(QStringLiteral("nao-existe"))));
    auto tela = abreTela(1);
    marca(*tela, {11});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), QStringList{confirmaPendentes});
    ASSERT_EQ(m_erros.size(), 1);
    EXPECT_TRUE(m_erros[0].startsWith(QStringLiteral("Não foi possível criar o arquivo"))) << m_erros[0].toStdString();
    EXPECT_TRUE(enviados().isEmpty());
    EXPECT_EQ(marcados(*tela->Q_Pedidos), QList<int>{11});
}

TEST_P(GerarRemessa, SendingAgainRewritesACancelledOrderAndUpdatesItsRecord) {
    auto tela = abreTela(1);
    marca(*tela, {11, 12});
    gera(*tela);
    for (const QString& nome : arquivos(1))
        QFile::remove(QDir(diretorio(1)).filePath(nome));
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 11"));
    m_dialogs.clearMessages();

    tela->pgPedidos->setCurrentWidget(tela->tabPedidoEnviado);
    tela->B_Localizar->click();
    marca(*tela, {11});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaEnviados, umGerado}));
    const QStringList nomes = arquivos(1);
    ASSERT_EQ(nomes.size(), 2);
    EXPECT_EQ(lido(QDir(diretorio(1)).filePath(nomes[1])),
              QByteArray("             10             11S000000001,500000000000001,000000\r\n"));
    const QStringList registros = enviados();
    ASSERT_EQ(registros.size(), 2);
    EXPECT_EQ(registros[0], QStringLiteral("11:CE:") + nomes[1]);
    // The sent list was read again: still both orders, unticked.
    EXPECT_EQ(pedidos(*tela->Q_PedidosEnviados), (QList<int>{11, 12}));
    EXPECT_TRUE(marcados(*tela->Q_PedidosEnviados).isEmpty());
}

TEST_P(GerarRemessa, OnTheInconsistentAndRoutedPagesNothingHappens) {
    auto tela = abreTela(3);
    marca(*tela, {31});
    for (QWidget* pagina : {tela->tabPedidoInconsistente, tela->tabRoteirizados}) {
        tela->pgPedidos->setCurrentWidget(pagina);
        gera(*tela);
    }
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_TRUE(arquivos(3).isEmpty());
    EXPECT_TRUE(enviados().isEmpty());
}

TEST_P(GerarRemessa, VisilogSendsEachCustomerOnceAndOnlyWhenTheRouterLacksIt) {
    // Customer 11 is already at the router.
    host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, "
                               "SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (900, 11, 'E', 'CLI0.xls')"));
    const auto planilhas = [&] {
        QMap<QString, ReadWorkbook> lidas;
        for (const QString& nome : arquivos(2)) {
            const QString caminho = QDir(diretorio(2)).filePath(nome);
            lidas.insert(nome.left(3), readWorkbook(caminho));
            QFile::remove(caminho); // the next run may come within the same second
        }
        return lidas;
    };
    const auto coluna = [](const ReadWorkbook& planilha, int coluna) {
        QStringList valores;
        for (int linha = 1; linha < planilha.rows.size(); ++linha)
            valores << planilha.cell(linha, coluna).value.toString();
        return valores;
    };
    const auto clientes = [&] {
        SqlQuery query(module().Database1);
        query.exec(QStringLiteral("SELECT CODIGO_CLIENTE, SITUACAO_INTEGRACAO, NOME_ARQUIVO FROM "
                                  "ZORVA_VEN.CLIENTE_INTEGRACAO ORDER BY CODIGO_CLIENTE"));
        QStringList linhas;
        while (query.next())
            linhas << query.value(0).toString() + u':' + query.value(1).toString() + u':' +
                          query.value(2).toString();
        return linhas;
    };

    auto tela = abreTela(2);
    marca(*tela, {21, 22, 23});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, umGerado}));
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
    const QStringList nomes = arquivos(2);
    ASSERT_EQ(nomes.size(), 2) << nomes.join(u' ').toStdString();
    QMap<QString, ReadWorkbook> lidas = planilhas();
    ASSERT_TRUE(lidas.value(QStringLiteral("CLI")).ok);
    ASSERT_TRUE(lidas.value(QStringLiteral("PED")).ok);
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 0), QStringList{QStringLiteral("I")});
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 1), QStringList{QStringLiteral("10")});
    EXPECT_EQ(coluna(lidas[QStringLiteral("PED")], 0),
              (QStringList{QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23")}));
    EXPECT_EQ(clientes(), (QStringList{QStringLiteral("10:E:") + nomes[0], QStringLiteral("11:E:CLI0.xls")}));
    EXPECT_EQ(enviados()[1], QStringLiteral("22:AE:") + nomes[1]);

    // The router asks for customer 11 again: it goes as a change.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.CLIENTE_INTEGRACAO SET SITUACAO_INTEGRACAO = 'P' "
                               "WHERE CODIGO_CLIENTE = 11"));
    m_dialogs.clearMessages();
    marca(*tela, {24});
    gera(*tela);
    lidas = planilhas();
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 0), QStringList{QStringLiteral("A")});
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 1), QStringList{QStringLiteral("11")});

    // From the sent list every customer goes again, as a change.
    tela->pgPedidos->setCurrentWidget(tela->tabPedidoEnviado);
    tela->B_Localizar->click();
    marca(*tela, {21, 22});
    gera(*tela);
    lidas = planilhas();
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 0), (QStringList{QStringLiteral("A"), QStringLiteral("A")}));
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 1), (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
}

TEST_P(GerarRemessa, ListsAndSheetsSendOnlyTheTickedRowsTheGridShows) {
    for (int empresa : {1, 2}) {
        auto tela = abreTela(empresa);
        marca(*tela, {empresa * 10 + 1, empresa * 10 + 2});
        // Customer 11's order is hidden: neither written nor recorded.
        tela->cxGridPendentesDBTV->setColumnFilter(QStringLiteral("BAIRRO"), QStringLiteral("Centro"));
        gera(*tela);
        EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, umGerado})) << empresa;
        m_dialogs.clearMessages();
        EXPECT_EQ(pedidos(*tela->Q_Pedidos), (QList<int>{empresa * 10 + 2, empresa * 10 + 3, empresa * 10 + 4}));
    }
    const QStringList registros = enviados();
    ASSERT_EQ(registros.size(), 2);
    EXPECT_TRUE(registros[0].startsWith(QStringLiteral("11:AE:PED"))) << registros[0].toStdString();
    EXPECT_TRUE(registros[1].startsWith(QStringLiteral("21:AE:PED"))) << registros[1].toStdString();
    const QString pedidosGenerico = QDir(diretorio(1)).filePath(arquivos(1).last());
    EXPECT_EQ(lido(pedidosGenerico).count("\r\n"), 1);
    const ReadWorkbook planilha = readWorkbook(QDir(diretorio(2)).filePath(arquivos(2).last()));
    ASSERT_TRUE(planilha.ok) << planilha.error.toStdString();
    EXPECT_EQ(planilha.rows.size(), 2); // the titles and order 21
}
