/*
 * Runs router remittances through the order screen and checks what reaches the operator, the
 * output folder and the database. A typical test opens the screen for a company, ticks orders,
 * presses the generate button, then compares the dialogs, the files written, the integration
 * records and the list as searched again. The company number picks the file layout: fixed-width
 * lists for 1, spreadsheets for 2, and text files for 3 and 5. Orders are numbered company times
 * ten plus a counter, so 31 to 34 belong to company 3. The failure tests also hold that files,
 * records and ticks stand or fall together.
 */
#include "database.h"
#include "gerarremessatest.h"
#include "leituraremessa.h"
#include "pedidorecebido.h"
#include "workbookreader.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <future>
#include <thread>

// The suite is parameterised by database, so a test body must hold on both SQLite and PostgreSQL.
// A test that depends on the locking of one of them has to check GetParam() itself.
INSTANTIATE_FOR_BOTH_BACKENDS(GerarRemessa);

// Orders 11 and 13 belong to customer 10 and order 12 to customer 11. Three ticks therefore give
// three order lines but only two customer lines.
TEST_P(GerarRemessa, GenericRouterListsOneLinePerOrderAndPerCustomerAndRecordsTheOrdersAsSent) {
    auto tela = abreTela(1);
    marca(*tela, {11, 12, 13});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, umGerado}));
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();

    // The name list is taken to have the CLI file before the PED file. The ASSERT on its size must
    // come first, because both entries are indexed right after it.
    const QStringList nomes = arquivos(1);
    ASSERT_EQ(nomes.size(), 2) << nomes.join(u' ').toStdString();
    const QString cli = nomes[0];
    const QString ped = nomes[1];
    EXPECT_TRUE(cli.startsWith(QStringLiteral("CLI")) && cli.endsWith(QStringLiteral(".txt")))
        << cli.toStdString();
    // Past their three-letter prefixes both names are equal, which ties the customer file and the
    // order file to one remittance.
    EXPECT_EQ(ped.mid(3), cli.mid(3));
    const auto cliente = [](const char* codigo, const char* nome, const char* endereco, const char* cidade,
                            const char* cep) {
        // Fields are padded as QString and converted to bytes afterwards, so the widths count
        // characters and the accent in "São" shifts nothing. A line is 15+60+50+30+20+10+40 = 225
        // characters before the line break, with codes and postcodes aligned right and texts
        // aligned left.
        return ansi(QString::fromUtf8(codigo).rightJustified(15) + QString::fromUtf8(nome).leftJustified(60) +
                    QString::fromUtf8(endereco).leftJustified(50) +
                    QString::fromUtf8(cidade).leftJustified(30) +
                    QStringLiteral("São Paulo").leftJustified(20) +
                    QString::fromUtf8(cep).rightJustified(10) + QString(40, u' ') + QStringLiteral("\r\n"));
    };
    // One customer line each, in the order their first orders come on screen.
    EXPECT_EQ(lido(QDir(diretorio(1)).filePath(cli)),
              cliente("10", "Padaria Estrela", "Rua Um, 15", "Campinas", "13010000") +
                  cliente("11", "Mercado Sol", "Avenida Dois", "Santos", "11010000"));
    const auto pedido = [](const char* codigo, int numero, const char* peso, const char* volume) {
        // The blank between the order number and the weight is a field of its own: a cancelled
        // order carries an S there. Weight and volume follow without a separator, as nine digits,
        // a comma and six decimals.
        return QString::fromUtf8(codigo).rightJustified(15).toLatin1() +
               QByteArray::number(numero).rightJustified(15) + " " + peso + volume + "\r\n";
    };
    // Weights follow from 1.5 kg a unit: order 11 has 1 unit and weighs 1.5, order 12 has 2 and
    // weighs 3, order 13 has 3 and weighs 4.5.
    EXPECT_EQ(lido(QDir(diretorio(1)).filePath(ped)),
              pedido("10", 11, "000000001,500000", "000000001,000000") +
                  pedido("11", 12, "000000003,000000", "000000002,000000") +
                  pedido("10", 13, "000000004,500000", "000000003,000000"));

    // A record reads as order, order status plus integration status, then file name, so "11:AE:"
    // is active order 11 marked as sent. This layout records the bare file name, while the text
    // layouts of companies 3 and 5 record the full path.
    EXPECT_EQ(enviados(), (QStringList{QStringLiteral("11:AE:") + ped, QStringLiteral("12:AE:") + ped,
                                       QStringLiteral("13:AE:") + ped}));
    // The search ran after the remittance: what was sent left the pending list.
    EXPECT_EQ(pedidos(*tela->Q_Pedidos), QList<int>{14});
}

TEST_P(GerarRemessa, AnsweringNoWritesAndRecordsNothing) {
    // One company for each of the four layouts, with its first order ticked. The messages are
    // cleared per round because the dialog recorder keeps adding to the same list.
    for (int empresa : {1, 2, 3, 5}) {
        auto tela = abreTela(empresa);
        marca(*tela, {empresa * 10 + 1});
        // The tick is in place, so the refusal alone is what stops the remittance. The
        // confirmation has to be the only dialog shown.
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
    // The ticks are set before the filter goes on, so order 32 is ticked and then hidden. In this
    // layout a hidden tick still counts, unlike the lists and sheets of companies 1 and 2.
    marca(*tela, {31, 32, 33});
    // 32 is customer 11's, hidden by the filter: written from the list's query, so recorded too.
    tela->cxGridPendentesDBTV->setColumnFilter(QStringLiteral("BAIRRO"), QStringLiteral("Centro"));
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, doisGerados}));
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
    // The map goes from file name to content. QMap returns its keys in ascending order, so the
    // expected names are alphabetical and say nothing about the order of writing.
    const QMap<QString, QByteArray> conteudos = escritos(3);
    EXPECT_EQ(conteudos.keys(), (QStringList{QStringLiteral("REMESSA_CLIENTE-%1.txt").arg(data()),
                                             QStringLiteral("REMESSA_PEDIDO-%1.txt").arg(data()),
                                             QStringLiteral("REMESSA_PRODUTO-%1.txt").arg(data())}));
    // The orders as PathFind reads them, each with its customer, its weight (1.5 kg a unit) and its units.
    EXPECT_EQ(descreve(leRemessa(3, diretorio(3)).pedidos),
              (QStringList{"31|10|Padaria Estrela|Rua Um15|Centro|Campinas|SP|13010000|-|-|1.500|1.000|0.00",
                           "33|10|Padaria Estrela|Rua Um15|Centro|Campinas|SP|13010000|-|-|4.500|3.000|0.00",
                           "32|11|Mercado Sol|Avenida Dois|Porto|Santos|SP|11010000|-|-|3.000|2.000|0.00"}));
    // A product line per item: code, line, description, box quantity, gross and net weight, two zeroed
    // fields, active.
    const QByteArray farinha = QByteArray("P1").leftJustified(25, ' ') +
                               QByteArray("Farinha").leftJustified(62, ' ') + "00000" + "000000000001.50" +
                               "000000000001.50" + QByteArray(30, '0') + "A\r\n";
    // The three lines are identical although the orders hold 1, 2 and 3 units: the weight is that
    // of one unit, and a product shared by several orders is repeated, not merged.
    EXPECT_EQ(conteudos.value(QStringLiteral("REMESSA_PRODUTO-%1.txt").arg(data())),
              farinha + farinha + farinha);
    EXPECT_EQ(conteudos.value(QStringLiteral("REMESSA_PEDIDO-%1.txt").arg(data())).count("\r\n"), 3);
    const QString pedido = caminho(3, QStringLiteral("REMESSA_PEDIDO"));
    // The records come back by order number, while the file itself has 33 before 32. They all
    // point at the order file, not at the customer or product file.
    EXPECT_EQ(enviados(), (QStringList{QStringLiteral("31:AE:") + pedido, QStringLiteral("32:AE:") + pedido,
                                       QStringLiteral("33:AE:") + pedido}));
    EXPECT_EQ(pedidos(*tela->Q_Pedidos), QList<int>{34});
}

TEST_P(GerarRemessa, RoadnetWritesItsThreeFilesAndRecordsThePedidoFile) {
    auto tela = abreTela(5);
    // Both orders belong to customer 11, which lets the test tell one line per order from one line
    // per customer.
    marca(*tela, {52, 54});
    gera(*tela);
    // This layout announces its files in two notices after a single confirmation.
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, umGerado, doisGerados}));
    const QMap<QString, QByteArray> conteudos = escritos(5);
    EXPECT_EQ(conteudos.keys(), (QStringList{QStringLiteral("Pedido-%1.txt").arg(data()),
                                             QStringLiteral("Produto-%1.txt").arg(data()),
                                             QStringLiteral("REMESSA_CLIENTE-%1.txt").arg(data())}));
    // At 1.5 kg a unit, order 52 with 2 units weighs 3.000 and order 54 with 4 units weighs 6.000.
    EXPECT_EQ(descreve(leRemessa(5, diretorio(5)).pedidos),
              (QStringList{"52|11|Mercado Sol|Avenida Dois|Porto|Santos|SP|11010000|-|-|3.000|2.000|0.00",
                           "54|11|Mercado Sol|Avenida Dois|Porto|Santos|SP|11010000|-|-|6.000|4.000|0.00"}));
    // One line per item of the ticked orders, order and product first.
    EXPECT_EQ(conteudos.value(QStringLiteral("Produto-%1.txt").arg(data())),
              QByteArray("52;P1;3,000;0,000;2,00;1\r\n54;P1;6,000;0,000;4,00;2\r\n"));
    // One customer for the two orders of customer 11.
    EXPECT_EQ(conteudos.value(QStringLiteral("REMESSA_CLIENTE-%1.txt").arg(data())).count("\r\n"), 1);
    const QString pedido = caminho(5, QStringLiteral("Pedido"));
    // Only the path of the order file is recorded, though the remittance wrote three files.
    EXPECT_EQ(enviados(),
              (QStringList{QStringLiteral("52:AE:") + pedido, QStringLiteral("54:AE:") + pedido}));
}

TEST_P(GerarRemessa, PathFindAndRoadnetStopWithoutAFolderOrATick) {
    for (int empresa : {3, 5}) {
        auto tela = abreTela(empresa);
        // Nothing is ticked here. The confirmation still comes first, and the missing tick is
        // reported only after the operator has agreed.
        gera(*tela);
        EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, semPedido})) << empresa;
        EXPECT_EQ(m_dialogs.messages().last().icon, Dialogs::Icon::Error);
        m_dialogs.clearMessages();

        // The folder is set to two blanks rather than to an empty text, so a value made only of
        // spaces must count as no folder at all.
        host().exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = '  ' "
                                   "WHERE CODIGO_EMPRESA = %1")
                        .arg(empresa));
        // The screen is opened anew after the UPDATE, so nothing the first one may have read from
        // the parameters carries over. The order is ticked this time, which leaves the folder as
        // the only reason to stop.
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
    // The confirmation is the only dialog: no notice of generated files may appear when the
    // recording fails afterwards.
    EXPECT_EQ(m_dialogs.texts(), QStringList{confirmaPendentes});
    EXPECT_EQ(m_erros.size(), 1);
    EXPECT_TRUE(arquivos(3).isEmpty()) << arquivos(3).join(u' ').toStdString();
    // Only the planted record is left. Order 31 had been recorded before the collision, so its
    // absence shows that the whole transaction was undone.
    EXPECT_EQ(enviados(), QStringList{QStringLiteral("34:AE:antes.txt")});
    // The ticks survive, so the operator can try again without choosing the orders a second time.
    EXPECT_EQ(marcados(*tela->Q_Pedidos), (QList<int>{31, 32, 33}));
}

TEST_P(GerarRemessa, AListThatCannotBeWrittenIsReportedAndNothingIsRecorded) {
    // The folder is named but does not exist, so the remittance passes the check for a missing
    // folder and fails only when it creates the file.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = '%1' "
                               "WHERE CODIGO_EMPRESA = 1")
                    .arg(m_pasta.filePath(QStringLiteral("nao-existe"))));
    auto tela = abreTela(1);
    marca(*tela, {11});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), QStringList{confirmaPendentes});
    // ASSERT rather than EXPECT, because the next check indexes the first error and would read
    // past an empty list.
    ASSERT_EQ(m_erros.size(), 1);
    EXPECT_TRUE(m_erros[0].startsWith(QStringLiteral("Não foi possível criar o arquivo")))
        << m_erros[0].toStdString();
    EXPECT_TRUE(enviados().isEmpty());
    EXPECT_EQ(marcados(*tela->Q_Pedidos), QList<int>{11});
}

TEST_P(GerarRemessa, SendingAgainRewritesACancelledOrderAndUpdatesItsRecord) {
    auto tela = abreTela(1);
    marca(*tela, {11, 12});
    gera(*tela);
    // The first run's files are removed so that the names listed later can only come from the
    // second run.
    for (const QString& nome : arquivos(1))
        QFile::remove(QDir(diretorio(1)).filePath(nome));
    // The order is cancelled after it was sent, so the second remittance has to read the new
    // status and carry it into both the file and the record.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 11"));
    m_dialogs.clearMessages();

    tela->pgPedidos->setCurrentWidget(tela->tabPedidoEnviado);
    // The page is switched before the search: the search fills the list of the page in front, and
    // the ticks below need rows in the sent list.
    tela->B_Localizar->click();
    marca(*tela, {11});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaEnviados, umGerado}));
    const QStringList nomes = arquivos(1);
    ASSERT_EQ(nomes.size(), 2);
    // This is the line of order 11 as in an active remittance, 15 characters for the customer and
    // 15 for the order, except that the blank in front of the weight is now an S for cancelled.
    EXPECT_EQ(lido(QDir(diretorio(1)).filePath(nomes[1])),
              QByteArray("             10             11S000000001,500000000000001,000000\r\n"));
    const QStringList registros = enviados();
    // Two records, not three: sending order 11 again updates its row to status C and the new file
    // name, while order 12 keeps its own row.
    ASSERT_EQ(registros.size(), 2);
    EXPECT_EQ(registros[0], QStringLiteral("11:CE:") + nomes[1]);
    // The sent list was read again: still both orders, unticked.
    EXPECT_EQ(pedidos(*tela->Q_PedidosEnviados), (QList<int>{11, 12}));
    EXPECT_TRUE(marcados(*tela->Q_PedidosEnviados).isEmpty());
}

TEST_P(GerarRemessa, OnTheInconsistentAndRoutedPagesNothingHappens) {
    auto tela = abreTela(3);
    // The tick on the pending list gives the button something to send, so silence on the other two
    // pages comes from the page and not from an empty choice.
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
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, "
                       "SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (900, 11, 'E', 'CLI0.xls')"));
    // Reads the sheets in the folder, keyed by the first three letters of the name (CLI or PED),
    // and deletes them. A caller that needs the full names must list the folder before calling
    // this.
    const auto planilhas = [&] {
        QMap<QString, ReadWorkbook> lidas;
        for (const QString& nome : arquivos(2)) {
            const QString caminho = QDir(diretorio(2)).filePath(nome);
            lidas.insert(nome.left(3), readWorkbook(caminho));
            QFile::remove(caminho); // the next run may come within the same second
        }
        return lidas;
    };
    const auto coluna = [](const ReadWorkbook& planilha, int indice) {
        QStringList valores;
        // Row 0 holds the column titles, so the data starts at row 1.
        for (int linha = 1; linha < planilha.rows.size(); ++linha)
            valores << planilha.cell(linha, indice).value.toString();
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
    // Orders 21 and 23 are customer 10's and order 22 is customer 11's. Customer 10 must therefore
    // appear once, and customer 11 not at all, since its record already says E.
    marca(*tela, {21, 22, 23});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, umGerado}));
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
    // The names are kept here because the sheets are deleted when they are read, and the records
    // are compared with these names further down.
    const QStringList nomes = arquivos(2);
    ASSERT_EQ(nomes.size(), 2) << nomes.join(u' ').toStdString();
    QMap<QString, ReadWorkbook> lidas = planilhas();
    ASSERT_TRUE(lidas.value(QStringLiteral("CLI")).ok);
    ASSERT_TRUE(lidas.value(QStringLiteral("PED")).ok);
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 0), QStringList{QStringLiteral("I")});
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 1), QStringList{QStringLiteral("10")});
    // "Cod Regiao" of a customer without a sales region is empty on every backend, not "0".
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 23), QStringList{QString()});
    EXPECT_EQ(coluna(lidas[QStringLiteral("PED")], 0),
              (QStringList{QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23")}));
    // Customer 10 gains a record naming the new sheet. Customer 11 was left out of the sheet, so
    // its record keeps the old file name.
    EXPECT_EQ(clientes(), (QStringList{QStringLiteral("10:E:") + nomes[0], QStringLiteral("11:E:CLI0.xls")}));
    EXPECT_EQ(enviados()[1], QStringLiteral("22:AE:") + nomes[1]);

    // The router asks for customer 11 again: it goes as a change.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.CLIENTE_INTEGRACAO SET SITUACAO_INTEGRACAO = 'P' "
                               "WHERE CODIGO_CLIENTE = 11"));
    m_dialogs.clearMessages();
    // Order 24 belongs to customer 11 and is the last one pending. Status P makes the customer go
    // out again, as A because a record for it already exists.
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
    // Orders 21 and 22 bring customers 10 and 11. Neither was asked for again, so it is the sent
    // page that makes them go, where the pending page would have left them out.
    lidas = planilhas();
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 0),
              (QStringList{QStringLiteral("A"), QStringLiteral("A")}));
    EXPECT_EQ(coluna(lidas[QStringLiteral("CLI")], 1),
              (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
}

TEST_P(GerarRemessa, AVisilogCustomerWhoseRecordHasNoStatusIsNotSentAgain) {
    // A NULL status is neither E nor P, and in SQL comparing it with either gives unknown, not
    // true or false. The rule kept here is that the existence of the record counts: customer 10 is
    // treated as known to the router.
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, "
                       "SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (900, 10, NULL, 'CLI0.xls')"));
    auto tela = abreTela(2);
    marca(*tela, {21, 22});
    gera(*tela);
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
    QStringList clientesNaPlanilha;
    for (const QString& nome : arquivos(2)) {
        // The order sheet lies in the same folder and is skipped by its prefix.
        if (!nome.startsWith(QLatin1String("CLI")))
            continue;
        const ReadWorkbook planilha = readWorkbook(QDir(diretorio(2)).filePath(nome));
        ASSERT_TRUE(planilha.ok) << planilha.error.toStdString();
        for (int linha = 1; linha < planilha.rows.size(); ++linha)
            clientesNaPlanilha << planilha.cell(linha, 0).value.toString() + u':' +
                                      planilha.cell(linha, 1).value.toString();
    }
    EXPECT_EQ(clientesNaPlanilha, QStringList{QStringLiteral("I:11")});
}

// Recording a customer fails in the database: the remittance keeps nothing, neither the orders' records
// nor the customer recorded before the failing one, nor a sheet, nor its batch; the ticks stay.
TEST_P(GerarRemessa, AFailureRecordingAVisilogCustomerKeepsNothingOfTheRemittance) {
    // Customer 10 was asked for again (its record is updated), customer 11 is new (its record is added).
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, "
                       "SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (900, 10, 'P', 'CLI0.xls')"));
    // The condition makes only the insert for customer 11 fail. Customer 10 is recorded by an
    // update, which goes through first and so gives the rollback something to undo.
    host().failWrite(QStringLiteral("TRAVA_CLIENTE"), QStringLiteral("INSERT"), QStringLiteral("ZORVA_VEN"),
                     QStringLiteral("CLIENTE_INTEGRACAO"), QStringLiteral("NEW.CODIGO_CLIENTE = 11"));
    auto tela = abreTela(2);
    marca(*tela, {21, 22});
    gera(*tela);
    EXPECT_EQ(m_dialogs.texts(), QStringList{confirmaPendentes});
    ASSERT_EQ(m_erros.size(), 1);
    EXPECT_TRUE(m_erros[0].contains(QStringLiteral("travado"))) << m_erros[0].toStdString();
    EXPECT_TRUE(arquivos(2).isEmpty()) << arquivos(2).join(u' ').toStdString();
    EXPECT_TRUE(enviados().isEmpty());
    // Customer 10 is back at status P with its old file name, so its update was undone together
    // with the failed insert.
    EXPECT_EQ(host().rows(QStringLiteral("SELECT CODIGO_CLIENTE, SITUACAO_INTEGRACAO, NOME_ARQUIVO FROM "
                                         "ZORVA_VEN.CLIENTE_INTEGRACAO ORDER BY CODIGO_CLIENTE")),
              QStringList{QStringLiteral("10|P|CLI0.xls")});
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR")).toInt(),
              0);
    EXPECT_EQ(marcados(*tela->Q_Pedidos), (QList<int>{21, 22}));
}

// The operator is told the customers are being checked before anything is read, and what the router has
// of them is read at once: as many statements for two customers as for one.
TEST_P(GerarRemessa, VisilogShowsItChecksTheCustomersBeforeReadingThemAllAtOnce) {
    // The labels the remittance shows, each with the statements run by then.
    class RotulosComComandos final : public Progress {
    public:
        explicit RotulosComComandos(TDatabase& database) : m_database(database) {}
        void show() override {}
        void hide() override {}
        // Pairs the label with the statement counter at that moment. The difference between two
        // neighbouring entries is then the number of statements run while the first label was
        // showing.
        void setLabel(const QString& texto) override { rotulos.append({texto, m_database.statementsRun()}); }
        void setMaximum(int) override {}
        void setPosition(int) override {}
        void refresh() override {}
        QList<std::pair<QString, qint64>> rotulos;

    private:
        // Held by reference, so the database must outlive the recorder. Here both live inside the
        // test and the database belongs to the application.
        TDatabase& m_database;
    };
    const QString verificando = QStringLiteral("Verificando os clientes dos pedidos marcados...");
    TDatabase& database = module().Database1;
    auto tela = abreTela(2);
    QDateTime relogio(QDate::currentDate(), QTime(10, 0));
    // The statements run between that label and the next one.
    const auto verifica = [&](const QList<int>& pedidos) -> qint64 {
        marca(*tela, pedidos);
        // The remittance is called directly and not through the button, so the row numbers are
        // built here: every row of the list, as a grid without a filter would show.
        QList<int> linhas;
        for (int linha = 0; linha < tela->Q_Pedidos->rowCount(); ++linha)
            linhas << linha;
        RotulosComComandos progresso(database);
        // The answer is set before the call because the remittance asks its confirmation while it
        // runs.
        m_dialogs.answer(Dialogs::Answer::Yes);
        const qint64 antes = database.statementsRun();
        // Sheets are named by the second: each remittance comes a second later.
        relogio = relogio.addSecs(1);
        // The server clock is replaced by a lambda that returns the test's own time, captured by
        // reference, so moving it a second forward above is enough to give the sheets new names.
        EXPECT_TRUE(geraRemessa({.database = database,
                                 .dialogos = m_dialogs,
                                 .progresso = progresso,
                                 .codigoEmpresa = 2,
                                 .layout = 2,
                                 .diretorio = diretorio(2),
                                 .dataHoraServidor = [&] { return relogio; }},
                                PaginaRemessa::Pendentes, {*tela->Q_Pedidos, linhas}));
        // The button's handler is bypassed, so the list is searched again by hand before the next
        // call ticks its orders.
        tela->B_Localizar->click();
        const auto rotulo = std::find_if(progresso.rotulos.cbegin(), progresso.rotulos.cend(),
                                         [&](const auto& r) { return r.first == verificando; });
        // The label after the wanted one closes the measurement, so it has to exist as well.
        // ADD_FAILURE has already failed the test by the time -1 is returned, so two equal -1
        // results cannot pass unnoticed.
        if (rotulo == progresso.rotulos.cend() || rotulo + 1 == progresso.rotulos.cend()) {
            ADD_FAILURE() << "no label \"" << verificando.toStdString() << "\" before the sheets";
            return -1;
        }
        EXPECT_EQ(rotulo->second, antes) << "statements ran before the label";
        // With the counter at 40 on this label and at 43 on the next, the check took 3 statements.
        return (rotulo + 1)->second - rotulo->second;
    };
    // Orders 21 and 22 bring customers 10 and 11, order 23 only customer 10. A query per customer
    // would make the first count larger than the second.
    const qint64 doisClientes = verifica({21, 22});
    const qint64 umCliente = verifica({23});
    EXPECT_EQ(doisClientes, umCliente);
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
}

TEST_P(GerarRemessa, ListsAndSheetsSendOnlyTheTickedRowsTheGridShows) {
    for (int empresa : {1, 2}) {
        auto tela = abreTela(empresa);
        // Order 12 or 22 is the one the filter hides, as customer 11 lives in Porto and not in
        // Centro. With company 1, order 11 is sent and 12, 13 and 14 stay pending.
        marca(*tela, {empresa * 10 + 1, empresa * 10 + 2});
        // Customer 11's order is hidden: neither written nor recorded.
        tela->cxGridPendentesDBTV->setColumnFilter(QStringLiteral("BAIRRO"), QStringLiteral("Centro"));
        gera(*tela);
        EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, umGerado})) << empresa;
        m_dialogs.clearMessages();
        EXPECT_EQ(pedidos(*tela->Q_Pedidos),
                  (QList<int>{empresa * 10 + 2, empresa * 10 + 3, empresa * 10 + 4}));
    }
    const QStringList registros = enviados();
    ASSERT_EQ(registros.size(), 2);
    EXPECT_TRUE(registros[0].startsWith(QStringLiteral("11:AE:PED"))) << registros[0].toStdString();
    EXPECT_TRUE(registros[1].startsWith(QStringLiteral("21:AE:PED"))) << registros[1].toStdString();
    // The order file sorts after the customer file, so the last name in the folder is the one with
    // the orders.
    const QString pedidosGenerico = QDir(diretorio(1)).filePath(arquivos(1).last());
    EXPECT_EQ(lido(pedidosGenerico).count("\r\n"), 1);
    const ReadWorkbook planilha = readWorkbook(QDir(diretorio(2)).filePath(arquivos(2).last()));
    ASSERT_TRUE(planilha.ok) << planilha.error.toStdString();
    EXPECT_EQ(planilha.rows.size(), 2); // the titles and order 21
}

TEST_P(GerarRemessa, OrdersAnotherSessionSentSinceTheListWasReadAreNotSentAgain) {
    struct Caso {
        int empresa;
        QList<int> marcados;
        QList<int> daOutra;
        int linhasPedido; // lines of the order file written, 0: none written
    };
    // PathFind writes from the scratch list, the generic router from the rows: both leave the order out.
    for (const Caso& caso :
         {Caso{3, {31, 32, 33}, {32}, 2}, Caso{1, {11, 12, 13}, {11, 13}, 1}, Caso{3, {34}, {34}, 0}}) {
        // Names the company in a failure message, since the same checks run for several cases.
        SCOPED_TRACE(caso.empresa);
        m_dialogs.clearMessages();
        auto tela = abreTela(caso.empresa);
        marca(*tela, caso.marcados);
        // Another operator's remittance, recorded after this list was read.
        QSqlDatabase outra = host().openSecondSession();
        // The single argument replaces every %1, so order 32 gives id 9032 and file
        // /outra/PED_32.txt. The case's numbers add up: three ticked less one sent elsewhere
        // leaves 2 lines, three less two leaves 1, and one less one leaves 0.
        for (int pedido : caso.daOutra)
            host().exec(outra, QStringLiteral(
                                   "INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, "
                                   "SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) "
                                   "VALUES (9000 + %1, %1, 'A', 'E', '/outra/PED_%1.txt')")
                                   .arg(pedido));
        gera(*tela);
        EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
        QStringList nomes;
        // The warning shows the file name without its folder: /outra/PED_32.txt appears as "32
        // (PED_32.txt)".
        for (int pedido : caso.daOutra)
            nomes << QStringLiteral("%1 (PED_%1.txt)").arg(pedido);
        const QString aviso =
            caso.daOutra.size() == 1
                ? QStringLiteral(
                      "O pedido %1 já foi enviado por outra sessão depois que a lista foi localizada "
                      "e não será enviado de novo.")
                      .arg(nomes[0])
                : QStringLiteral("Os pedidos %1 já foram enviados por outra sessão depois que a lista foi "
                                 "localizada e não serão enviados de novo.")
                      .arg(nomes.join(QStringLiteral(", ")));
        ASSERT_FALSE(m_dialogs.messages().isEmpty());
        // The warning is looked for as the last dialog, because a notice of generated files comes
        // before it when some orders were still written.
        EXPECT_EQ(m_dialogs.texts().last(), aviso);
        EXPECT_EQ(m_dialogs.messages().last().icon, Dialogs::Icon::Warning);
        QByteArray pedidosEscritos;
        // The order file starts with PED for company 1 and with REMESSA_PEDIDO for company 3. When
        // neither was written the content stays empty and the count is 0.
        for (const QString& nome : arquivos(caso.empresa))
            if (nome.startsWith(QLatin1String("PED")) || nome.startsWith(QLatin1String("REMESSA_PEDIDO")))
                pedidosEscritos += lido(QDir(diretorio(caso.empresa)).filePath(nome));
        EXPECT_EQ(pedidosEscritos.count("\r\n"), caso.linhasPedido);
        for (int pedido : caso.daOutra) {
            // The record must still name the other session's file: an order left out of the
            // remittance may not have its record overwritten either.
            EXPECT_EQ(host()
                          .exec(QStringLiteral("SELECT NOME_ARQUIVO FROM ZORVA_VEN.PEDIDO_INTEGRACAO "
                                               "WHERE SEQUENCIAL_PEDIDO = %1")
                                    .arg(pedido))
                          .toString(),
                      QStringLiteral("/outra/PED_%1.txt").arg(pedido));
        }
        // The list was searched again: none of the ticked orders is pending any more.
        for (int pedido : caso.marcados)
            EXPECT_FALSE(pedidos(*tela->Q_Pedidos).contains(pedido)) << pedido;
        // The first and third cases share company 3's folder, so files left behind would be
        // counted as written by the later case.
        for (const QString& nome : arquivos(caso.empresa))
            QFile::remove(QDir(diretorio(caso.empresa)).filePath(nome));
    }
}

TEST_P(GerarRemessa, ARemittanceOverlappingAnotherOnTheSameOrderWaitsAndLeavesItOut) {
    // The overlap relies on PostgreSQL row locks and on its functions that tell which session
    // blocks which.
    if (GetParam() != TestBackend::PostgreSQL)
        GTEST_SKIP() << "SQLite writers take turns for the whole transaction (see the busy sentence test)";
    auto tela = abreTela(3);
    marca(*tela, {31, 32});
    // This is the server process of the connection the remittance uses. The other thread needs it
    // to see when that connection is held up.
    const qint64 esta = host().exec(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    std::promise<void> reservou;
    std::thread outraSessao([&] {
        const QString nome = QStringLiteral("test.outra.remessa");
        {
            // Opened inside the thread because a Qt SQL connection may only be used by the thread
            // that created it. The inner block ends the handle's life before the connection is
            // removed by name.
            QSqlDatabase outra = host().openConnection(nome);
            EXPECT_TRUE(outra.transaction());
            const qint64 pid = host().exec(outra, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            // What another workstation's remittance does with order 31 before its commit.
            host().exec(outra, QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO WHERE "
                                              "SEQUENCIAL_PEDIDO = 31 FOR NO KEY UPDATE"));
            host().exec(outra, QStringLiteral(
                                   "INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, "
                                   "SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) "
                                   "VALUES (9031, 31, 'A', 'E', '/outra/PED_31.txt')"));
            // Signals only after the row is locked and the record inserted, still uncommitted. An
            // earlier signal would let the remittance get past order 31 without meeting the lock.
            reservou.set_value();
            // Thirty seconds limit the wait. If the remittance does not block in that time the
            // check below fails, and the commit still releases the row so the test can end.
            QDeadlineTimer prazo(30000);
            // Committed only once this remittance waits on it, so the two truly overlap.
            while (
                !prazo.hasExpired() &&
                !host()
                     .exec(outra, QStringLiteral("SELECT %1 = ANY(pg_blocking_pids(%2))").arg(pid).arg(esta))
                     .toBool())
                QThread::msleep(10);
            EXPECT_FALSE(prazo.hasExpired()) << "a remessa não esperou pela outra";
            EXPECT_TRUE(outra.commit());
        }
        // Qt wants no handle left on a connection when it is removed, which is why this stands
        // after the block.
        QSqlDatabase::removeDatabase(nome);
    });
    reservou.get_future().wait();
    // Blocks this thread on order 31 until the other one commits. It then sees the committed
    // record, leaves 31 out and goes on with 32.
    gera(*tela);
    // Joined before the checks, so the other session has finished and the variables the thread
    // captured by reference are still alive.
    outraSessao.join();
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
    EXPECT_EQ(
        m_dialogs.texts(),
        (QStringList{confirmaPendentes, doisGerados,
                     QStringLiteral("O pedido 31 (PED_31.txt) já foi enviado por outra sessão depois que a "
                                    "lista foi localizada e não será enviado de novo.")}));
    const QString pedido = caminho(3, QStringLiteral("REMESSA_PEDIDO"));
    EXPECT_EQ(enviados(),
              (QStringList{QStringLiteral("31:AE:/outra/PED_31.txt"), QStringLiteral("32:AE:") + pedido}));
    EXPECT_EQ(lido(pedido).count("\r\n"), 1);
}

TEST_P(GerarRemessa, PressesWhileARemittanceRunsAreRefusedAndALaterPressFindsNothingTicked) {
    auto tela = abreTela(3);
    marca(*tela, {31, 32, 33, 34});
    // Clicks are sent to the native window, so they pass through Qt's own event delivery as a real
    // mouse press would. Calling the button directly would skip that path.
    QWindow* janela = tela->windowHandle();
    ASSERT_NE(janela, nullptr);
    // The click goes to the window, so the middle of the button is converted into the window's
    // coordinates.
    const QPoint botao = tela->B_Gerar->mapTo(tela.get(), tela->B_Gerar->rect().center());
    int pressionadas = 0;
    // An impatient operator: the mouse presses "&Gerar" at every repaint of the progress.
    QTimer impaciente;
    QObject::connect(&impaciente, &QTimer::timeout, [&] {
        // The timer also fires outside a remittance, and a press then would start one of its own.
        // Only presses made while one is running are sent and counted.
        if (!tela->emOperacao())
            return;
        QTest::mouseClick(janela, Qt::LeftButton, {}, botao);
        ++pressionadas;
    });
    // An interval of 0 fires whenever the event loop gets a turn, which during the remittance is
    // when the progress is repainted.
    impaciente.start(0);
    m_dialogs.answer(Dialogs::Answer::Yes);
    QTest::mouseClick(janela, Qt::LeftButton, {}, botao);
    impaciente.stop();
    // Without at least one press during the run, the checks below would prove nothing about
    // refusing it.
    EXPECT_GT(pressionadas, 0);
    EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
    // A single confirmation and a single set of three files show that none of the extra presses
    // started or queued a second remittance.
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, doisGerados}));
    EXPECT_EQ(arquivos(3).size(), 3) << arquivos(3).join(u' ').toStdString();
    EXPECT_EQ(enviados().size(), 4);

    m_dialogs.clearMessages();
    m_dialogs.answer(Dialogs::Answer::Yes);
    QTest::mouseClick(janela, Qt::LeftButton, {}, botao);
    // The list was searched again after the remittance and has no ticks left, so this press is
    // accepted, asks its confirmation and stops there without adding files.
    EXPECT_EQ(m_dialogs.texts(), (QStringList{confirmaPendentes, semPedido}));
    EXPECT_EQ(arquivos(3).size(), 3);
}

TEST_P(GerarRemessa, OnTheInitialLoadPageGerarLeavesTheHiddenTicksAlone) {
    auto tela = abreTela(3);
    marca(*tela, {31});
    // Only the outer page changes. The pending list underneath keeps its tick, and the button must
    // not act on a list the operator cannot see.
    tela->pgPrincipal->setCurrentWidget(tela->tbCargaInicial);
    gera(*tela);
    EXPECT_TRUE(m_dialogs.messages().isEmpty()) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(arquivos(3).isEmpty());
    EXPECT_TRUE(enviados().isEmpty());
}
