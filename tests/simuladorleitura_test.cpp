/*
 * Checks that orders handed over to a routing program can be read back, from remittance files,
 * from the requests a platform received and from .xls sheets. The file tests run a round trip:
 * SetUp seeds orders in the database, envia writes them to a company's folder through geraRemessa,
 * leRemessa turns the folder into orders plus the list of files it used, and arquivaRemessa moves
 * those files to "lidos". Orders are compared as one line of text each, made by descreve. The
 * remaining tests damage files, requests or sheets and compare the exact message of the error
 * thrown.
 */
#include "geracaoremessa.h"
#include "leituraremessa.h"
#include "librarydatabase.h"
#include "listaspedidos.h"
#include "lotearquivos.h"
#include "monitoramentotest.h"
#include "pedidorecebido.h"
#include "pedidosplataforma.h"
#include "planilhaxls.h"
#include "recordingprogress.h"
#include "remessaqueries.h"
#include "remessaveiculo.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "trocamonitoramento.h"
#include "veiculosremessa.h"
#include "workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <stdexcept>

namespace {

// Runs the action and returns the message of the std::runtime_error it throws. Without an error it
// returns a marker text, so a comparison with an expected message fails readably instead of
// passing on an empty string. Exceptions of other types go through to the test framework.
QString erroDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const std::runtime_error& erro) {
        return QString::fromUtf8(erro.what());
    }
    return QStringLiteral("<sem erro>");
}

} // namespace

// One company per layout that writes files (the layout is its code), each with orders 10c+1 to 10c+3 issued
// today: 10c+1 and 10c+3 of customer 10, 10c+2 of customer 11, whose name and city need windows-1252.
// Product P1 weighs 1.5 kg and P2 0.25 kg a unit; both sell at 2.50 a unit.
class LeituraRemessa : public LibraryDatabaseTest {
protected:
    // The base class comes first because the inserts below need its host connection.
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_pasta.isValid());
        for (
            const char* sql : {
                "INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Um'), (2, 'Dois'), "
                "(3, 'Tres'), (5, 'Cinco')",
                "INSERT INTO ZORVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo')",
                "INSERT INTO ZORVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (1, 'Rep; "
                "Sul')",
                "INSERT INTO ZORVA_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES "
                "(1, 'Venda')",
                "INSERT INTO ZORVA_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (1, "
                "'Varejo')",
                "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, ENDERECO, "
                "NUMERO, BAIRRO, CIDADE, UF, CEP, SITUACAO, SEQUENCIAL_TIPO_CLIENTE, LATITUDE, LONGITUDE) "
                "VALUES "
                "(10, 'Padaria Estrela', 'Estrela', 'Rua Um', '15', 'Centro', 'Campinas', 'SP', "
                "'13010-000', 'A', 1, '-22.9056', '-47.0608'), "
                "(11, 'Bênção Pães', 'Bênção', 'Avenida Dois', NULL, 'Vila Tênis', 'São José', 'SP', "
                "'12210-000', 'A', 1, '-23.17944', '-45.88694')",
                "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, "
                "PESO_BRUTO, SITUACAO) VALUES (1, 'P1', 'Farinha', 1.5, 1.5, 0), (2, 'P2', 'Sal', 0.25, "
                "0.25, 0)",
            })
            host().exec(QString::fromUtf8(sql));
        // Issued at 08:00 today, while envia asks for a period that ends today at 00:00. The
        // orders are found only because the pending list takes the final date as a whole day.
        const QString hoje =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
        // Runs on across orders and companies, so no two items share a key: each company uses four
        // numbers, 1 to 4 for the first and 5 to 8 for the second.
        int item = 0;
        // Company 4 is missing because layout 4 writes no remittance files;
        // CustomerFilesWaitForTheirOrders checks the error it gives.
        for (int empresa : {1, 2, 3, 5}) {
            ASSERT_TRUE(QDir().mkpath(pasta(empresa)));
            // The marker %1 stands twice in the statement, so one arg call fills both the company
            // and its layout.
            host().exec(
                QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, "
                               "LAYOUT_EXPORTACAO_DADOS, ROTEIRIZAR_PEDIDOS, ROTEIRIZAR_PEDIDOS_FILTRO, "
                               "CAMINHO_GRAVACAO_ARQUIVO_EXP) VALUES (%1, %1, 'A', 'E', '%2')")
                    .arg(empresa)
                    .arg(pasta(empresa)));
            // Order, customer, then (product, units) of its items.
            const struct {
                // The weights, units and values expected further down come from here. The second
                // order has 3 units of P1 and 4 of P2: 3 x 1.5 + 4 x 0.25 = 5.5 kg, 7 units and 7
                // x 2.50 = 17.50.
                int cliente;
                QList<std::pair<int, int>> itens;
            } pedidos[] = {{10, {{1, 2}}}, {11, {{1, 3}, {2, 4}}}, {10, {{1, 1}}}};
            for (int i = 0; i < 3; ++i) {
                // Company 2 gets orders 21, 22 and 23. The number serves as both key and visible
                // order number, which lets envia look rows up by it.
                const int pedido = empresa * 10 + i + 1;
                host().exec(
                    QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                                   "NUMERO_PEDIDO, SITUACAO, FECHADO, DATA_EMISSAO, "
                                   "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO) "
                                   "VALUES (%1, %2, %1, 'A', 1, '%3', %4, 1, 1)")
                        .arg(pedido)
                        .arg(empresa)
                        .arg(hoje)
                        .arg(pedidos[i].cliente));
                for (const auto& [produto, unidades] : pedidos[i].itens)
                    host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, "
                                               "SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, EXPEDIDO, "
                                               "TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) "
                                               "VALUES (%1, %2, %3, 0, 'U', %4, 2.5)")
                                    .arg(++item)
                                    .arg(pedido)
                                    .arg(produto)
                                    .arg(unidades));
            }
        }
    }

    QString pasta(int empresa) const { return m_pasta.filePath(QStringLiteral("exp%1").arg(empresa)); }
    // Hidden files are listed too, so a leftover whose name starts with a dot would show up in the
    // comparisons. Folders are not, which keeps "lidos" out of the inbox's list.
    QStringList arquivos(const QString& pasta) const {
        return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Sends the orders from the pending list as "Gerar" does, for the company whose layout is its code.
    void envia(int empresa, const QList<int>& numeros) {
        // The key column and the parameters are set before open, and findKey then locates the
        // orders by SEQUENCIAL_PEDIDO.
        RowCacheModel lista(module().Database1);
        lista.setSql(sqlPedidosPendentes(module().Database1.dialect()));
        lista.setKeyColumn(QStringLiteral("SEQUENCIAL_PEDIDO"));
        lista.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
        lista.setParam(QStringLiteral("DATA_INICIAL"),
                       QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
        lista.setParam(QStringLiteral("DATA_FINAL"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        lista.open();
        QList<int> linhas;
        for (int numero : numeros) {
            // An order that is not pending has no row here. The assertion then leaves envia alone,
            // not the calling test, which goes on with fewer files and fails at its own checks.
            const int linha = lista.findKey(numero);
            ASSERT_GE(linha, 0) << numero;
            linhas << linha;
        }
        // The marks choose what is sent. The call below passes every row of the list, yet the
        // unmarked orders stay out of the files: after sending 21 and then 23, order 22 is in
        // neither sheet.
        lista.changeMarks(linhas, RowCacheModel::MarkChange::Mark);
        QList<int> todas;
        for (int linha = 0; linha < lista.rowCount(); ++linha)
            todas << linha;
        RecordingProgress progresso;
        // The answer is scripted before geraRemessa runs, one for each remittance, since nobody is
        // there to confirm.
        m_dialogs.answer(Dialogs::Answer::Yes);
        // The company's number doubles as the layout, as in the seeded parameters. The server time
        // comes from m_relogio, so file names do not depend on how fast the test runs.
        const AmbienteRemessa ambiente{.database = module().Database1,
                                       .dialogos = m_dialogs,
                                       .progresso = progresso,
                                       .codigoEmpresa = empresa,
                                       .layout = empresa,
                                       .diretorio = pasta(empresa),
                                       .dataHoraServidor = [this] { return m_relogio; }};
        ASSERT_TRUE(geraRemessa(ambiente, PaginaRemessa::Pendentes, {lista, todas}));
        // Sheets are named by the second: the next remittance comes a second later.
        m_relogio = m_relogio.addSecs(1);
    }

    // Removed with its contents when the fixture is destroyed, so every test starts with empty
    // export folders.
    QTemporaryDir m_pasta;
    // Today's date at a fixed hour. envia moves it on after each successful remittance.
    QDateTime m_relogio = QDateTime(QDate::currentDate(), QTime(10, 0));
    ScriptedDialogs m_dialogs;
};
INSTANTIATE_FOR_BOTH_BACKENDS(LeituraRemessa);

// Every layout's files give back the orders sent, with their customers' addresses as the files carry them:
// the generic list its state's name and no district; PathFind and Roadnet folded names (an "ê" stays) and
// coordinates; Visilog each order's own address.
TEST_P(LeituraRemessa, EachLayoutGivesBackTheOrdersAndCustomersSent) {
    // The fields are order, customer, name, street, district, city, state, postal code, latitude,
    // longitude, weight, units and value. A "-" stands where the layout gives no coordinate, and
    // the value is 0.00 for layouts 1 and 5. Layouts 3 and 5 give both orders of customer 10
    // before the one of customer 11, hence 31, 33, 32.
    const struct {
        int layout;
        QStringList pedidos;
        // Customer files first, then order files: the order in which RemessaLida lists them and on
        // which later tests rely when they pick files by index.
        QStringList filtros; // the files of the remittance
    } casos[] = {
        {1,
         {"11|10|Padaria Estrela|Rua Um, 15||Campinas|São Paulo|13010000|-|-|3.000|2.000|0.00",
          "12|11|Bênção Pães|Avenida Dois||São José|São Paulo|12210000|-|-|5.500|7.000|0.00",
          "13|10|Padaria Estrela|Rua Um, 15||Campinas|São Paulo|13010000|-|-|1.500|1.000|0.00"},
         {"CLI*.txt", "PED*.txt"}},
        {2,
         {"21|10|Padaria Estrela|Rua Um, 15|Centro|Campinas|SP|13010000|-|-|3.000|2.000|5.00",
          "22|11|Bênção Pães|Avenida Dois|Vila Tênis|São José|SP|12210000|-|-|5.500|7.000|17.50",
          "23|10|Padaria Estrela|Rua Um, 15|Centro|Campinas|SP|13010000|-|-|1.500|1.000|2.50"},
         {"CLI*.xls", "PED*.xls"}},
        {3,
         {"31|10|Padaria Estrela|Rua Um15|Centro|Campinas|SP|13010000|-22.905600|-47.060800|3.000|2.000|5.00",
          "33|10|Padaria Estrela|Rua "
          "Um15|Centro|Campinas|SP|13010000|-22.905600|-47.060800|1.500|1.000|2.50",
          "32|11|Bêncao Paes|Avenida Dois|Vila Tênis|Sao "
          "Jose|SP|12210000|-23.179440|-45.886940|5.500|7.000|17.50"},
         {"REMESSA_CLIENTE-*.txt", "REMESSA_PEDIDO-*.txt"}},
        {5,
         {"51|10|Padaria Estrela|Rua Um15|Centro|Campinas|SP|13010000|-22.905600|-47.060800|3.000|2.000|0.00",
          "53|10|Padaria Estrela|Rua "
          "Um15|Centro|Campinas|SP|13010000|-22.905600|-47.060800|1.500|1.000|0.00",
          "52|11|Bêncao Paes|Avenida Dois|Vila Tênis|Sao "
          "Jose|SP|12210000|-23.179440|-45.886940|5.500|7.000|0.00"},
         {"REMESSA_CLIENTE-*.txt", "Pedido-*.txt"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.layout);
        // The orders follow from the layout, as in SetUp: layout 3 sends 31, 32 and 33.
        const int c = caso.layout * 10;
        envia(caso.layout, {c + 1, c + 2, c + 3});
        const RemessaLida remessa = leRemessa(caso.layout, pasta(caso.layout));
        EXPECT_EQ(descreve(remessa.pedidos), caso.pedidos);
        // The expected paths are read from the folder, since the names carry the time of sending.
        // The comparison also fixes that the paths are absolute and ordered by pattern, then by
        // name.
        QStringList esperados;
        for (const QString& filtro : caso.filtros)
            for (const QString& nome : QDir(pasta(caso.layout)).entryList({filtro}, QDir::Files))
                esperados << QDir(pasta(caso.layout)).absoluteFilePath(nome);
        EXPECT_EQ(remessa.arquivos, esperados);
    }
}

// Visilog sends a customer once: an order sent later takes its customer from the earlier sheet still
// waiting, and only its own row's address once that sheet was read.
TEST_P(LeituraRemessa, ACustomerComesFromAnEarlierCustomerFileStillWaiting) {
    // Orders 21 and 23 are both of customer 10, so the second remittance writes an order sheet but
    // no customer sheet. The assertion on the single CLI file guards that premise.
    envia(2, {21});
    envia(2, {23});
    ASSERT_EQ(QDir(pasta(2)).entryList({QStringLiteral("CLI*.xls")}, QDir::Files).size(), 1);
    const RemessaLida ambas = leRemessa(2, pasta(2));
    EXPECT_EQ(
        descreve(ambas.pedidos),
        (QStringList{"21|10|Padaria Estrela|Rua Um, 15|Centro|Campinas|SP|13010000|-|-|3.000|2.000|5.00",
                     "23|10|Padaria Estrela|Rua Um, 15|Centro|Campinas|SP|13010000|-|-|1.500|1.000|2.50"}));
    // One customer sheet and two order sheets.
    EXPECT_EQ(ambas.arquivos.size(), 3);

    // Without the customer sheet the order keeps what its own row says: the trade name.
    RemessaLida primeira = ambas;
    // The first two files are the customer sheet and the earlier order sheet, whose name carries
    // the earlier second. Archiving just these leaves the sheet with order 23 alone in the folder.
    primeira.arquivos = ambas.arquivos.mid(0, 2);
    arquivaRemessa(primeira, pasta(2));
    EXPECT_EQ(descreve(leRemessa(2, pasta(2)).pedidos),
              QStringList{"23|10|Estrela|Rua Um, 15|Centro|Campinas|SP|13010000|-|-|1.500|1.000|2.50"});
}

// Two remittances waiting: an order sent again counts once, as last sent, and every order takes its
// customer as the latest customer file describes it.
TEST_P(LeituraRemessa, AnOrderSentAgainCountsOnceAsLastSent) {
    // Order 32 is sent only this time and order 33 only in the second remittance, so the result
    // has to join both while counting 31 once.
    envia(3, {31, 32});
    // The change falls between the two remittances. Order 33 has to show the new street as well,
    // and the untouched customer 11 still comes from the first customer file.
    host().exec(QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET ENDERECO = 'Rua Nova', NUMERO = '7' WHERE "
                               "CODIGO_CLIENTE = 10"));
    // Order 31 has a single item of P1, so its line becomes 4 x 1.5 = 6.000 kg, 4 units and 4 x
    // 2.50 = 10.00.
    host().exec(
        QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO SET QUANTIDADE = 4 WHERE SEQUENCIAL_PEDIDO = 31"));
    // Clears the record of what was handed over, so that order 31 can be picked from the pending
    // list again; envia asserts that it is there.
    host().exec(QStringLiteral("DELETE FROM ZORVA_VEN.PEDIDO_INTEGRACAO"));
    envia(3, {31, 33});
    const RemessaLida remessa = leRemessa(3, pasta(3));
    // Order 31 keeps its place ahead of 32 although its contents are those of the second sending.
    EXPECT_EQ(
        descreve(remessa.pedidos),
        (QStringList{
            "31|10|Padaria Estrela|Rua "
            "Nova7|Centro|Campinas|SP|13010000|-22.905600|-47.060800|6.000|4.000|10.00",
            "32|11|Bêncao Paes|Avenida Dois|Vila Tênis|Sao "
            "Jose|SP|12210000|-23.179440|-45.886940|5.500|7.000|"
            "17.50",
            "33|10|Padaria Estrela|Rua Nova7|Centro|Campinas|SP|13010000|-22.905600|-47.060800|1.500|1.000|"
            "2.50"}));
    // A customer file and an order file for each of the two remittances, including the order file
    // whose version of 31 was superseded.
    EXPECT_EQ(remessa.arquivos.size(), 4);
    // A layout the library does not know is sent, and read, as PathFind.
    EXPECT_EQ(descreve(leRemessa(0, pasta(3)).pedidos), descreve(remessa.pedidos));
}

// A malformed file is refused naming the file and the line, and nothing is archived.
TEST_P(LeituraRemessa, AMalformedFileIsRefusedAndNothingIsArchived) {
    // Layout 2 is left out: its files are sheets, while the cases below edit lines of text.
    envia(1, {11, 12});
    envia(3, {31, 32});
    envia(5, {51, 52});
    // Replaces the first occurrence. A pattern that is not found fails the case here, because an
    // undamaged file would be read without error and archived.
    const auto troca = [](QByteArray& bytes, const QByteArray& de, const QByteArray& para) {
        const qsizetype onde = bytes.indexOf(de);
        ASSERT_GE(onde, 0) << de.constData();
        bytes.replace(onde, de.size(), para);
    };
    // The lengths in the messages can be traced. An order line of layout 3 has 118 characters plus
    // 68 for each item, so order 31 with one item has 186; without the seven characters "0002.00"
    // there are 179. The weight at positions 134 to 148 is 15 characters wide, as is the text put
    // in its place, so the length still fits and the number itself is what gets refused.
    const struct {
        const char* nome;
        int layout;
        // Has to match exactly one file in the folder, which is asserted before the damage is
        // done.
        const char* filtro;
        // In the case with too few fields, the representative's name "Rep; Sul" contains the
        // separator itself. The intact line therefore splits into 8 pieces for 7 fields and is
        // still accepted; taking out "1;Rep; Sul;" removes three of them and leaves 5. In the last
        // case chop(2) removes just the line end, so a line with all its text is refused too.
        std::function<void(QByteArray&)> estraga;
        const char* motivo;
    } casos[] = {
        {"cut short", 3, "REMESSA_PEDIDO-*.txt", [](QByteArray& b) { b.chop(10); },
         "linha 2: linha incompleta, sem o fim de linha."},
        {"customer line a character short", 3, "REMESSA_CLIENTE-*.txt",
         [&](QByteArray& b) { troca(b, "Centro    ", "Centro   "); },
         "linha 2: a linha tem 236 caracteres, o leiaute pede 237."},
        {"order line without its last item's boxes", 3, "REMESSA_PEDIDO-*.txt",
         [&](QByteArray& b) { troca(b, "0002.00\r\n", "\r\n"); },
         "linha 1: a linha tem 179 caracteres, o leiaute pede 118 e mais 68 por item."},
        {"weight not a number", 3, "REMESSA_PEDIDO-*.txt",
         [&](QByteArray& b) { troca(b, "00000000003.000", "00000000003,0x0"); },
         "linha 1: o campo das posições 134 a 148 não é um número: \"00000000003,0x0\"."},
        {"coordinate not a number", 5, "REMESSA_CLIENTE-*.txt",
         [&](QByteArray& b) { troca(b, "-22,9056", "-22;9056"); },
         "linha 2: o campo das posições 194 a 203 não é um número: \"-22;9056\"."},
        {"too few fields", 5, "Pedido-*.txt", [&](QByteArray& b) { troca(b, "51;10;1;Rep; Sul;", "51;10;"); },
         "linha 1: a linha tem 5 campos, o leiaute pede 7."},
        {"list weight off its pattern", 1, "PED*.txt",
         [&](QByteArray& b) { troca(b, "000000003,000000", "0000000003000000"); },
         "linha 1: peso e volume não seguem o padrão \"000000000.000000\"."},
        {"customer list cut", 1, "CLI*.txt", [](QByteArray& b) { b.chop(2); },
         "linha 2: linha incompleta, sem o fim de linha."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pastaLeiaute = pasta(caso.layout);
        const QStringList nomes =
            QDir(pastaLeiaute).entryList({QString::fromLatin1(caso.filtro)}, QDir::Files);
        ASSERT_EQ(nomes.size(), 1);
        QFile arquivo(QDir(pastaLeiaute).absoluteFilePath(nomes[0]));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        // Kept to put the file back after the case, so that one case's damage does not reach the
        // next one using the same folder.
        const QByteArray original = arquivo.readAll();
        arquivo.close();
        QByteArray estragado = original;
        caso.estraga(estragado);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(estragado);
        arquivo.close();

        // Taken after the damage and before the read, so any difference afterwards is the work of
        // reading or archiving.
        const QStringList antes = arquivos(pastaLeiaute);
        // Read and archive are chained as in real use: leRemessa has to throw while its result is
        // being built, before arquivaRemessa is entered. Should a damaged file be accepted, the
        // files would move and the checks below would show it.
        const QString erro =
            erroDe([&] { arquivaRemessa(leRemessa(caso.layout, pastaLeiaute), pastaLeiaute); });
        EXPECT_EQ(
            erro,
            QStringLiteral("Arquivo \"%1\", %2").arg(arquivo.fileName(), QString::fromUtf8(caso.motivo)));
        EXPECT_EQ(arquivos(pastaLeiaute), antes);
        EXPECT_FALSE(QDir(pastaLeiaute).exists(QStringLiteral("lidos")));

        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(original);
        arquivo.close();
    }
    // With the contents restored, both orders of each layout can still be read, so the refusals
    // cost nothing.
    for (int layout : {1, 3, 5})
        EXPECT_EQ(leRemessa(layout, pasta(layout)).pedidos.size(), 2) << layout;
}

// Archiving empties the inbox into "lidos" and never replaces a file there.
TEST_P(LeituraRemessa, ArchivingMovesTheFilesReadWithoutReplacingAny) {
    envia(1, {11});
    const RemessaLida remessa = leRemessa(1, pasta(1));
    // The customer file is at index 0 and the order file at index 1.
    ASSERT_EQ(remessa.arquivos.size(), 2);
    const QDir lidos(QDir(pasta(1)).filePath(QStringLiteral("lidos")));
    ASSERT_TRUE(QDir().mkpath(lidos.path()));
    const QString pedidos = QFileInfo(remessa.arquivos[1]).fileName();
    // Occupies the order file's own name in "lidos" with different contents.
    QFile antigo(lidos.filePath(pedidos));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("lido antes\r\n");
    antigo.close();
    // Occupies the first alternative name as well, with the very bytes about to be archived. An
    // equal file does not spare the move: the order file has to go on to "_2".
    QFile(remessa.arquivos[1])
        .copy(lidos.filePath(QFileInfo(pedidos).completeBaseName() + QStringLiteral("_1.txt")));

    arquivaRemessa(remessa, pasta(1));
    EXPECT_TRUE(arquivos(pasta(1)).isEmpty()) << arquivos(pasta(1)).join(u' ').toStdString();
    const QString base = QFileInfo(pedidos).completeBaseName();
    // The customer file meets no file of its name and keeps it. In name order a "." comes before
    // "_", so the plain name precedes the numbered ones.
    EXPECT_EQ(arquivos(lidos.path()),
              (QStringList{QFileInfo(remessa.arquivos[0]).fileName(), pedidos,
                           base + QStringLiteral("_1.txt"), base + QStringLiteral("_2.txt")}));
    QFile mantido(lidos.filePath(pedidos));
    ASSERT_TRUE(mantido.open(QIODevice::ReadOnly));
    EXPECT_EQ(mantido.readAll(), "lido antes\r\n");
    // The reader does not look into "lidos", so archived orders do not come back.
    EXPECT_TRUE(leRemessa(1, pasta(1)).pedidos.isEmpty());
}

// Without an order file nothing is read: the customer files wait for their orders.
TEST_P(LeituraRemessa, CustomerFilesWaitForTheirOrders) {
    envia(5, {51});
    for (const QString& nome : QDir(pasta(5)).entryList({QStringLiteral("Pedido-*.txt")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(QDir(pasta(5)).filePath(nome)));
    const RemessaLida remessa = leRemessa(5, pasta(5));
    EXPECT_TRUE(remessa.pedidos.isEmpty());
    // An empty file list matters as much as the empty order list: archiving this result would
    // leave the customer file where it is.
    EXPECT_TRUE(remessa.arquivos.isEmpty());
    EXPECT_EQ(erroDe([&] { leRemessa(4, pasta(5)); }),
              QStringLiteral("O leiaute 4 não grava arquivos de remessa."));
}

// The initial load's vehicles: plates without blanks, capacities with their two implied decimals.
TEST_P(LeituraRemessa, VehiclesOfTheInitialLoad) {
    // Vehicle 9 has no capacities and is still written, with 0.00, whereas frotaDoBanco leaves out
    // vehicles without a load capacity. Vehicle 8 is inactive and does not reach the file although
    // its code is requested below.
    host().exec(QStringLiteral("INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, "
                               "ATIVO_INATIVO, CAPACIDADE_CARGA, CAPACIDADE_M3) VALUES "
                               "(7, 'ABC 1D23', 'A', 1234.5, 0.5), (8, 'XYZ9876', 'I', 1, 1), "
                               "(9, 'AAA0000', 'A', NULL, NULL), (10, 'BBB1111', 'A', 12000, 40)"));
    // The codes have to be registered before the query runs, since geraRemessaVeiculo receives no
    // list of vehicles.
    for (int veiculo : {7, 8, 9, 10})
        InsereClausulaIn(2, veiculo);
    RecordingProgress progresso;
    ConsultaRemessa veiculos = qryRemessaVeiculo();
    // Returns the path of the file written, which leVeiculos then reads directly instead of
    // searching a folder.
    const QString arquivo = gravaLoteSemRegistro(pasta(3), [&](LoteArquivos& lote) {
        return geraRemessaVeiculo(module().Database1, progresso, lote, veiculos);
    });
    QStringList lidos;
    for (const VeiculoRoteirizavel& veiculo : leVeiculos(arquivo))
        lidos << QStringLiteral("%1|%2").arg(veiculo.placa).arg(veiculo.capacidadeKg, 0, 'f', 2);
    // The vehicles come by plate, not by code: 9, 7, 10.
    EXPECT_EQ(lidos, (QStringList{"AAA0000|0.00", "ABC1D23|1234.50", "BBB1111|12000.00"}));

    // Appends a fourth line that stops early. The whole file is refused, although its first three
    // lines were read a moment ago.
    QFile cortado(arquivo);
    ASSERT_TRUE(cortado.open(QIODevice::Append));
    cortado.write("BBB1111             00000000000001000000001200");
    cortado.close();
    EXPECT_EQ(erroDe([&] { leVeiculos(arquivo); }),
              QStringLiteral("Arquivo \"%1\", linha 4: linha incompleta, sem o fim de linha.").arg(arquivo));
}

namespace {

class PedidosPlataforma : public MonitoramentoTest {};

} // namespace
INSTANTIATE_FOR_BOTH_BACKENDS(PedidosPlataforma);

// The orders the platform received after a real hand-over: the customer as its reference point was sent, the
// units of the items sent under the order's id.
TEST_P(PedidosPlataforma, TheOrdersAsThePlatformReceivedThem) {
    enviaPedido(101);
    enviaPedido(103);
    EXPECT_EQ(descreve(lePedidosPlataforma(plataforma().requisicoes())),
              (QStringList{
                  "101|500|MERCADO BOM PRECO LTDA|RUA DA ENTREGA, 99||||78000300|-|-|32.250|17.250|1234.50",
                  // Its customer was known to the platform already: only its id is.
                  "103|ponto-501|||||||-|-|0.000|0.000|10.00"}));

    // Sent again under a new id, with one item fewer: the last send wins.
    executa(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET ID_INTEGRACAO_RAVEX = NULL, VALOR = 99 WHERE "
                           "SEQUENCIAL_PEDIDO = 101"));
    // With the order's and this item's ids cleared, both are sent anew. The requests of the first
    // sending stay in the platform's list, so the reader has to tell the two sendings apart by the
    // order's id.
    executa(QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO SET ID_INTEGRACAO_RAVEX = NULL WHERE "
                           "SEQUENCIAL_ITEM_PEDIDO = 1012"));
    enviaPedido(101);
    const QList<PedidoRecebido> pedidos = lePedidosPlataforma(plataforma().requisicoes());
    // The units fall from 17.250 to 7.250, because those of the first id no longer count. The
    // weight stays at 32.250, being a figure of the order's own body rather than a sum over items.
    EXPECT_EQ(
        descreve(pedidos),
        (QStringList{"101|500|MERCADO BOM PRECO LTDA|RUA DA ENTREGA, 99||||78000300|-|-|32.250|7.250|99.00",
                     "103|ponto-501|||||||-|-|0.000|0.000|10.00"}));
}

// A body whose number is not a number is refused naming the request; bodies of other kinds are not read.
TEST(PedidosPlataformaCorpos, AnOrderBodyWithoutANumberIsRefused) {
    // Builds a received request by hand, so the reader can be tested without a database or a
    // hand-over.
    const auto post = [](const char* caminho, const char* corpo, const char* resposta) {
        RequisicaoRecebida requisicao;
        requisicao.metodo = "POST";
        requisicao.caminho = QString::fromLatin1(caminho);
        requisicao.corpo = corpo;
        requisicao.resposta = resposta;
        return requisicao;
    };
    // The token request has a form body, not JSON, and has to be passed over. The response to the
    // order gives the id "id-9", and the path of the items request carries the same id: that is
    // how the 2 units reach order 7.
    const QList<RequisicaoRecebida> requisicoes = {
        post("/oauth/token", "grant_type=password&username=u", R"({"access_token":"t"})"),
        post("/api/pedidos", R"({"numero":"7","pesoBruto":"1.5","valorPedido":"","pontoReferenciaId":"p"})",
             R"({"success":true,"data":"id-9"})"),
        post("/api/pedidos/id-9/itens", R"({"quantidade":"2","valorUnitario":"1","produtoId":"x"})", "{}"),
    };
    // The empty "valorPedido" counts as 0.00, while the customer shows as the reference point's id
    // because no request describes that point.
    EXPECT_EQ(descreve(lePedidosPlataforma(requisicoes)), QStringList{"7|p|||||||-|-|1.500|2.000|0.00"});

    QList<RequisicaoRecebida> errada = requisicoes;
    // A decimal comma is refused, not read as 1 or 15. The message counts requests from 1, so the
    // one appended after three others is number 4.
    errada.append(post("/api/pedidos", R"({"numero":"8","pesoBruto":"1,5","pontoReferenciaId":"p"})", "{}"));
    EXPECT_EQ(erroDe([&] { lePedidosPlataforma(errada); }),
              QStringLiteral("Requisição 4 à plataforma: \"pesoBruto\" não é um número: \"1,5\"."));
}

// The sheet reader reads what the library's .xls writer writes, also past one record: texts that go on in
// the string table's next records, thousands of rows, every kind of number.
TEST(PlanilhaXlsLida, ReadsBackWhatTheWriterWrote) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Five characters repeated 2000 times make 10000, more than one record of the .xls format can
    // hold (8224 bytes) even at a byte per character.
    const QString longo = QStringLiteral("Ação ").repeated(2000);
    const std::unique_ptr<Workbook> livro = newXlsWorkbook();
    livro->setSheetName(QStringLiteral("Pedidos_xls"));
    livro->writeText(0, 0, QStringLiteral("Documento"));
    livro->writeText(0, 3, longo);
    for (int linha = 1; linha <= 3000; ++linha) {
        livro->writeText(linha, 0, QStringLiteral("Pedido nº %1").arg(linha));
        // Multiples of 1.25 are exact in binary, so the comparison below can ask for equality.
        livro->writeNumber(linha, 1, linha * 1.25);
    }
    // This value has no exact binary form and still has to come back as the same double.
    livro->writeNumber(3001, 2, -0.1);
    livro->writeDate(3001, 4, QDateTime(QDate(2026, 12, 15), QTime(0, 0)), QStringLiteral("dd/mm/yyyy"));
    const QString caminho = pasta.filePath(QStringLiteral("PED.xls"));
    livro->save(caminho);

    const PlanilhaXls lida = PlanilhaXls::le(caminho);
    EXPECT_EQ(lida.nome(), QStringLiteral("Pedidos_xls"));
    // Row 0, the 3000 rows of the loop and row 3001.
    EXPECT_EQ(lida.linhas(), 3002);
    EXPECT_EQ(lida.celula(0, 3).toString(), longo);
    EXPECT_EQ(lida.celula(2999, 0).toString(), QStringLiteral("Pedido nº 2999"));
    EXPECT_EQ(lida.celula(2999, 1).toDouble(), 2999 * 1.25);
    EXPECT_EQ(lida.celula(3001, 2).toDouble(), -0.1);
    // A date cell holds a day count, so it comes back as a plain number: 2026-12-15 is 46371 days
    // after 1899-12-30.
    EXPECT_EQ(lida.celula(3001, 4).toDouble(), 46371.0);
    // The row exists, but this cell was not written: it gives an invalid value, not an empty text.
    EXPECT_FALSE(lida.celula(3001, 0).isValid());

    QFile cortado(caminho);
    // Half of the file is gone. Which structure is found broken first is left open, so only the
    // start of the message, with the path, is compared.
    ASSERT_TRUE(cortado.resize(cortado.size() / 2));
    EXPECT_TRUE(erroDe([&] {
                    PlanilhaXls::le(caminho);
                }).startsWith(QStringLiteral("Arquivo \"%1\": ").arg(caminho)));
}

// A compound file no .xls writer makes is refused with its reason, never read until memory runs out: a
// table of allocation longer than the file (its DIFAT chain looping back on itself), a chain of sectors
// that loops.
TEST(PlanilhaXlsLida, ACompoundFileThatCannotBeReadIsRefused) {
    // A header of 512-byte sectors, its fields set by offset, and the sectors after it.
    const auto documento = [](std::initializer_list<std::pair<int, quint32>> campos,
                              const QList<QByteArray>& setores) {
        QByteArray bytes(512, '\0');
        bytes.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        // The sector size is stored as a power of two: 9 means 512 bytes.
        qToLittleEndian<quint16>(9, bytes.data() + 0x1E);
        qToLittleEndian<quint32>(4096, bytes.data() + 0x38);
        // Applied after the defaults, so a case can override them. The last sector case sets 10 at
        // 0x1E, which means 1024 bytes, neither the 512 nor the 4096 of the two format versions.
        for (const auto& [posicao, valor] : campos)
            qToLittleEndian<quint32>(valor, bytes.data() + posicao);
        for (const QByteArray& setor : setores)
            bytes += setor.leftJustified(512, '\0');
        return bytes;
    };
    // A sector table with two entries: sector 0 is marked as part of the table itself, and sector
    // 1 names itself as its successor. A reader following that chain without a limit would not
    // end.
    QByteArray fatEmCiclo(8, '\0');
    qToLittleEndian<quint32>(0xFFFFFFFD, fatEmCiclo.data());
    qToLittleEndian<quint32>(1, fatEmCiclo.data() + 4);
    // The header fields used are the number of table sectors (0x2C), the first directory sector
    // (0x30), and the first sector and length of the DIFAT chain (0x44, 0x48). In the first case
    // sector 0 is all zeros, so its link to the next sector leads back to 0, and the count of
    // 0xFFFFFFFF would ask for about 2 TB of table. In the fourth, the table's one sector has 512
    // / 4 = 128 entries, so sector 500 lies outside it.
    const struct {
        const char* nome;
        QByteArray conteudo;
        const char* motivo;
    } casos[] = {
        {"DIFAT chain looping back to its own sector",
         documento({{0x2C, 0xFFFFFFFF}, {0x44, 0}, {0x48, 0xFFFFFFFF}}, {QByteArray()}),
         "a tabela de alocação tem mais setores que o arquivo"},
        {"more FAT sectors than the file has", documento({{0x2C, 2}}, {QByteArray()}),
         "a tabela de alocação tem mais setores que o arquivo"},
        {"directory chain looping on its sector",
         documento({{0x2C, 1}, {0x30, 1}}, {fatEmCiclo, QByteArray()}), "cadeia de setores inválida"},
        {"directory beyond the table", documento({{0x2C, 1}, {0x30, 500}}, {fatEmCiclo, QByteArray()}),
         "cadeia de setores inválida"},
        {"sector size of neither version", documento({{0x1E, 10}}, {QByteArray()}),
         "tamanho de setor inválido"},
        {"no compound file", QByteArray(1024, 'x'), "não é um documento composto"},
    };
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath(QStringLiteral("PED.xls"));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile arquivo(caminho);
        // The same path is reused, so the old contents are truncated: a longer earlier document
        // would otherwise leave its tail behind the new one.
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(caso.conteudo);
        arquivo.close();
        // The complete message is compared, so a file refused for another reason than the intended
        // one fails its case.
        EXPECT_EQ(erroDe([&] { PlanilhaXls::le(caminho); }),
                  QStringLiteral("Arquivo \"%1\": %2.").arg(caminho, QString::fromUtf8(caso.motivo)));
    }
}
