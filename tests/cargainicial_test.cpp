/*
 * Exercises the initial-load exports of products, vehicles and customers against a real database,
 * checking the bytes of the files, the dialogs shown, the progress events and the state the
 * on-screen lists are left in. SetUp fills the schema from one set of rows and prepares two list
 * models; a test then opens and marks a list, queues the operator's answer, runs an export and
 * compares the outcome. The answer has to be queued before the export that asks for it. Marks,
 * current rows, messages and progress events live in members shared by the steps of a test, so a
 * later step sees what an earlier one left unless it is cleared or the list is opened again.
 */
#include "cargainicial.h"
#include "dialogs.h"
#include "errors.h"
#include "librarydatabase.h"
#include "recordingprogress.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "sqlquery.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

// Run one by one, in this order, before each test. The expected rows further down are counted from
// these values, so a new active product, vehicle or December order changes several tests at once.
// Rows are inserted out of order on purpose, such as group (2, 2) before (1, 1) and vehicle 9
// before 7, so that a list without its own ordering is noticed.
const char* fixture[] = {
    // Company 1 (PathFind) lists its orders by issue date, 2 (Roadnet) by billing date; 4 has no parameters.
    "INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS, ROTEIRIZAR_PEDIDOS, "
    "ROTEIRIZAR_PEDIDOS_FILTRO) VALUES (1, 3, 'A', 'E'), (2, 5, 'A', 'F')",
    "INSERT INTO ZORVA_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (1, 'Alimentos'), (2, 'Bebidas'), "
    "(3, 'Limpeza')",
    "INSERT INTO ZORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO, ATIVO) VALUES "
    "(2, 2, 'Refrigerantes', 1), (1, 1, 'Grãos', 1), (1, 2, 'Massas', 1), (2, 1, 'Sucos', 1), "
    "(3, 1, 'Sabões', 0)",
    "INSERT INTO ZORVA_MAT.MATERIAL (CODIGO_MATERIAL, CODIGO_FAMILIA, CODIGO_GRUPO) VALUES "
    "(11, 1, 1), (12, 1, 2), (21, 2, 1), (22, 2, 2), (31, 3, 1), (32, 3, 2)",
    // Groups (1, 1), (1, 2), (2, 1) and (2, 2) have one active product each; P11I is inactive, P32 of a
    // family never marked, P00 has no material.
    "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, SEQUENCIAL_LINHA, DESCRICAO, "
    "QUANTIDADE_CAIXA, PESO_BRUTO, PESO_LIQUIDO, SITUACAO, CODIGO_MATERIAL) VALUES "
    "(1, 'P11', 'L1', 'Arroz Agulhinha', 12, 0.5, 1234.567, 0, 11), "
    "(2, 'P12', 'L2', 'Macarrão Parafuso Integral Grano Duro', 24, 1, 0.9, 0, 12), "
    "(3, 'P21', NULL, 'Suco de Uva', 6, 1.25, 1, 0, 21), "
    "(4, 'P22', 'L4', 'Cola', 0, 0, 0, 0, 22), "
    "(5, 'P11I', 'L5', 'Arroz Inativo', 1, 1, 1, 1, 11), "
    "(6, 'P32', 'L6', 'Detergente', 1, 1, 1, 0, 32), "
    "(7, 'P00', 'L7', 'Sem Material', 1, 1, 1, 0, NULL)",
    "INSERT INTO ZORVA_FRO.MODELO (CODIGO_MODELO, DESCRICAO) VALUES (1, 'Atego 2426')",
    "INSERT INTO ZORVA_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO) VALUES (1, 'Frota Própria')",
    "INSERT INTO ZORVA_FRO.DENOMINACAO (CODIGO_DENOMINACAO, DESCRICAO) VALUES (1, 'Truck')",
    "INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, UF_PLACA, ATIVO_INATIVO, "
    "CODIGO_MODELO, CODIGO_PROPRIETARIO, CODIGO_DENOMINACAO, CAPACIDADE_CARGA, CAPACIDADE_M3, "
    "ID_INTEGRACAO_RAVEX) VALUES "
    "(9, 'ZZZ 9999', 'MT', 'A', NULL, NULL, NULL, 8000, 40.5, NULL), "
    "(7, 'ABC 1D23', 'SP', 'A', 1, 1, 1, 1234.5, 0.5, 'R-7'), "
    "(8, 'XYZ9876', 'MT', 'I', 1, 1, 1, 1, 1, NULL), "
    "(10, 'AAA0000', 'PR', 'A', NULL, NULL, NULL, 1, 1, NULL)",
    "INSERT INTO ZORVA_FIN.TIPO_CADASTRO (ID_TIPO_CADASTRO, CODIGO, DESCRICAO) VALUES (1, 'VAREJO01', "
    "'Varejo')",
    // 10 has three delivery places, the last without coordinates; 11 has none; 12 is abroad, 13 has no
    // state; 14 has only a cancelled order and 15 only one the day after the period; 16 is reached as the
    // remittance customer of 17's order; 18 buys from company 2 only.
    "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, "
    "CGC, SITUACAO, LATITUDE, LONGITUDE, ID_TIPO_CADASTRO) VALUES "
    "(10, 'MERCADO SÃO JOÃO', 'RUA DA SEDE', '1', 'Centro', 'Cuiabá', 'MT', '78.000-100', "
    "'12.345.678/0001-90', 'A', '-15.6014109', '-56.0978917', 1), "
    "(11, 'AÇÃO ATACADO', ' Avenida Brasil ', ' 1500 ', 'Jardim Ângela', 'São Paulo', 'SP', '01310-100', "
    "'98.765.432/0001-10', 'I', '-23.5505', '-46.6333', NULL), "
    "(12, 'EXTERIOR', 'Main Street', '1', NULL, 'Miami', 'ex', NULL, NULL, 'A', NULL, NULL, NULL), "
    "(13, 'SEM ESTADO', 'Rua', '1', NULL, NULL, NULL, NULL, NULL, 'A', NULL, NULL, NULL), "
    "(14, 'CANCELADO', 'Rua', '1', NULL, NULL, 'MT', NULL, NULL, 'A', NULL, NULL, NULL), "
    "(15, 'FORA DO PERIODO', 'Rua', '1', NULL, NULL, 'MT', NULL, NULL, 'A', NULL, NULL, NULL), "
    "(16, 'CLIENTE DA REMESSA', 'Rua Dezesseis', NULL, NULL, 'Sinop', 'MT', NULL, NULL, 'A', NULL, NULL, "
    "NULL), "
    "(17, 'CLIENTE DO PEDIDO', 'Rua', '1', NULL, NULL, 'MT', NULL, NULL, 'A', NULL, NULL, NULL), "
    "(18, 'OUTRA EMPRESA', 'Rua Dezoito', '18', NULL, 'Sorriso', 'MT', NULL, NULL, 'A', '-12.5', '-55.7', "
    "NULL)",
    "INSERT INTO ZORVA_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, NUMERO, "
    "BAIRRO, CIDADE, UF, CEP, LATITUDE, LONGITUDE) VALUES "
    "(101, 10, 'Avenida Um', '100', 'Bairro Um', 'Várzea Grande', 'MT', '78100-001', '-15.1111111', "
    "'-56.1111111'), "
    "(102, 10, 'Avenida Dois', NULL, 'Bairro Dois', 'Cuiabá', 'MT', '78100-002', '-15.2', '-56.2'), "
    "(103, 10, 'Avenida Três', '3', 'Bairro Três', 'Rondonópolis', 'MT', '78700-003', NULL, NULL)",
    "INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, "
    "DATA_FATURAMENTO, CODIGO_CLIENTE, CODIGO_CLIENTE_REMESSA) VALUES "
    "(1, 1, 'A', '2023-12-31 23:59:59', NULL, 10, NULL), "
    "(2, 1, 'F', '2023-12-01 00:00:00', '2024-02-01 00:00:00', 10, NULL), "
    "(3, 1, 'P', '2023-12-15 10:00:00', NULL, 11, NULL), "
    "(4, 1, 'A', '2023-12-15 10:00:00', NULL, 12, NULL), "
    "(5, 1, 'A', '2023-12-15 10:00:00', NULL, 13, NULL), "
    "(6, 1, 'C', '2023-12-15 10:00:00', NULL, 14, NULL), "
    "(7, 1, 'A', '2024-01-01 00:00:00', NULL, 15, NULL), "
    "(8, 1, 'A', '2023-12-10 00:00:00', NULL, 17, 16), "
    "(9, 2, 'F', '2023-11-01 00:00:00', '2023-12-10 00:00:00', 18, NULL), "
    "(10, 2, 'F', '2023-12-10 00:00:00', '2024-01-10 00:00:00', 11, NULL), "
    "(11, 4, 'A', '2023-12-10 00:00:00', '2023-12-10 00:00:00', 11, NULL)",
};

// Order 1, issued one second before the end of the 31st, falls inside this period and order 7,
// issued at midnight of the next day, falls outside.
const PeriodoClientes dezembro{QDate(2023, 12, 1), QDate(2023, 12, 31)};

// Expected file content: Latin-1, so an accented letter takes one byte and the column widths count
// bytes as well as characters, with CR LF after the last line too.
QByteArray linhas(const QStringList& conteudo) {
    QByteArray bytes;
    for (const QString& linha : conteudo)
        bytes += linha.toLatin1() + "\r\n";
    return bytes;
}

// Left-aligned in its width, cut when longer: the fields of the expected lines.
QString a(const QString& texto, int largura) {
    // The final true makes leftJustified cut a longer text; without it the text would come back
    // whole and push the later columns to the right.
    return texto.leftJustified(largura, u' ', true);
}

// A line of REMESSA_CLIENTE from its texts as written (folded where the layout folds).
QString cliente(const QStringList& campos) {
    // One width per entry of campos, in the same order, so a call may pass at most 12 texts. With
    // the leading "10", the two blanks and the eight zeros a line is 2 + 225 + 2 + 8 = 237
    // characters long.
    static const int larguras[] = {15, 30, 50, 30, 30, 20, 10, 5, 1, 10, 10, 14};
    QString linha = QStringLiteral("10");
    for (int i = 0; i < campos.size(); ++i) {
        linha += a(campos.at(i), larguras[i]);
        // Entries 9 and 10 are the latitude and the longitude; a blank follows each even when the
        // coordinate is empty.
        if (i == 9 || i == 10)
            linha += u' ';
        // The zeros stand between the longitude's blank and the last field, which therefore begins
        // at offset 223.
        if (i == 10)
            linha += QStringLiteral("00000000");
    }
    return linha;
}

} // namespace

// Shared ground of the tests: a filled database, a temporary folder, scripted dialogs, a recorded
// progress panel and the two lists. The helpers either prepare a list for an export or read back
// what the export left in the folder or in the database.
class CargaInicial : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        // A skip or a fatal failure in the base class returns just from its own SetUp, so it has
        // to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_pasta.isValid());
        // The texts hold accented letters in UTF-8, hence fromUtf8 rather than a Latin-1
        // conversion.
        for (const char* sql : fixture)
            host().exec(QString::fromUtf8(sql));
        // The lists get their SQL here but stay closed: a test decides when to open them, and one
        // case needs a list that is closed.
        m_listaProdutos = std::make_unique<RowCacheModel>(database());
        m_listaProdutos->setSql(sqlProdutosCargaInicial());
        m_listaVeiculos = std::make_unique<RowCacheModel>(database());
        m_listaVeiculos->setSql(sqlVeiculosCargaInicial());
    }
    void TearDown() override {
        // The lists were built on the database, so they go before the base class takes its part
        // down.
        m_listaProdutos.reset();
        m_listaVeiculos.reset();
        LibraryDatabaseTest::TearDown();
    }

    TDatabase& database() { return module().Database1; }
    // The lists as the screen holds them.
    RowCacheModel& produtos() { return *m_listaProdutos; }
    RowCacheModel& veiculos() { return *m_listaVeiculos; }
    // A subfolder that SetUp does not create. Its absence after a run proves that nothing was
    // written, and the exports that do write have to make it themselves.
    QString diretorio() const { return m_pasta.filePath(QStringLiteral("carga")); }
    // Layout and company are independent: ambiente(5) exports in the Roadnet layout for company 1,
    // whatever layout that company's parameters hold. The tests use 3 for Pathfind, 4 for Ravex
    // and 5 for Roadnet.
    AmbienteCargaInicial ambiente(int leiaute, int empresa = 1) {
        return {database(), m_progress, QStringLiteral("Integração Pedidos Pathfind"),
                empresa,    leiaute,    diretorio()};
    }
    // Expected full path of an export, in native separators as the exports return it. The day
    // comes from the database server and not from this machine, and the suffix goes between the
    // date and the extension, as in REMESSA_PRODUTO-dd-MM-yyyy_1.txt.
    QString nome(const QString& base, const QString& sufixo = {}) {
        const QString data = DataHoraServidor().date().toString(QStringLiteral("dd-MM-yyyy"));
        return QDir::toNativeSeparators(
            QDir(diretorio()).filePath(QStringLiteral("%1-%2%3.txt").arg(base, data, sufixo)));
    }
    // Hidden and system entries too: a temporary file left behind counts.
    QStringList arquivos() const {
        return QDir(diretorio()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
    // Marks the product rows of these (family, group) pairs.
    void marcaProdutos(const QList<std::pair<int, int>>& pares) {
        // Opening first matters: the tests count on open() dropping earlier marks, so after this
        // call just the given pairs are marked. A pair without a row in the list adds nothing.
        produtos().open();
        QList<int> linhas;
        for (int linha = 0; linha < produtos().rowCount(); ++linha)
            if (pares.contains(
                    std::make_pair(produtos().value(linha, QStringLiteral("CODIGO_FAMILIA")).toInt(),
                                   produtos().value(linha, QStringLiteral("CODIGO_GRUPO")).toInt())))
                linhas << linha;
        produtos().changeMarks(linhas, RowCacheModel::MarkChange::Mark);
    }
    // Rows are gathered in list order, so the order of the codes has no effect: {9, 7} marks row 0
    // (vehicle 7) and then row 1 (vehicle 9).
    void marcaVeiculos(const QList<int>& codigos) {
        veiculos().open();
        QList<int> linhas;
        for (int linha = 0; linha < veiculos().rowCount(); ++linha)
            if (codigos.contains(veiculos().value(linha, QStringLiteral("CODIGO")).toInt()))
                linhas << linha;
        veiculos().changeMarks(linhas, RowCacheModel::MarkChange::Mark);
    }
    // Reads back the numbers an export stored under one key for its IN clause. DISTINCT and the
    // ordering keep the comparison free of repeated rows and of the order in which they were
    // stored.
    QList<qint64> chave(ChaveClausulaIn chaveIn) {
        SqlQuery query(database());
        query.exec(QStringLiteral("SELECT DISTINCT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = %1 ORDER BY 1")
                       .arg(chaveNumerica(chaveIn)));
        QList<qint64> numeros;
        while (query.next())
            numeros << query.value(0).toLongLong();
        return numeros;
    }
    // The customer list of a company and period, one text per row: code | address | city | state |
    // latitude | longitude.
    QStringList clientes(int empresa, const PeriodoClientes& periodo) {
        // Runs the customer query directly, without a list or a file, so that a wrong row can be
        // told from a wrong line layout.
        ConsultaRemessa consulta = qryCargaInicialCliente(database().dialect());
        consulta.bind(QStringLiteral("CODIGO_EMPRESA"), empresa);
        consulta.bind(QStringLiteral("DATA_INICIAL"), QDateTime(periodo.inicial, QTime(0, 0)));
        // The last day is bound at its midnight, yet an order of 23:59:59 that day is expected in
        // the result, so it is up to the query to reach the end of the day.
        consulta.bind(QStringLiteral("DATA_FINAL"), QDateTime(periodo.final, QTime(0, 0)));
        consulta.open(database());
        QStringList linhas;
        // A null column comes out as an empty text, which is why a row without coordinates ends in
        // " |  | ".
        for (int linha = 0; linha < consulta.recordCount(); ++linha) {
            QStringList campos;
            for (const char* coluna :
                 {"CODIGO_CLIENTE", "ENDERECO", "MUNICIPIO", "ESTADO", "LATITUDE", "LONGITUDE"})
                campos << consulta.texto(linha, QString::fromLatin1(coluna));
            linhas << campos.join(QStringLiteral(" | "));
        }
        return linhas;
    }

    QTemporaryDir m_pasta;
    // Plays the operator: gives the answers queued with answer() and keeps the messages in the
    // order shown. They pile up over a test until clearMessages(), so indexes into messages()
    // count from the last clearing.
    ScriptedDialogs m_dialogs;
    // Keeps each panel call as a text such as "pos 0" or "hide". A last event of "hide" shows that
    // the panel did not stay on the screen.
    RecordingProgress m_progress;
    // Pointers, because the models need the database, which is ready only after the base class
    // SetUp has run.
    std::unique_ptr<RowCacheModel> m_listaProdutos;
    std::unique_ptr<RowCacheModel> m_listaVeiculos;
};
INSTANTIATE_FOR_BOTH_BACKENDS(CargaInicial);

TEST_P(CargaInicial, ProductListHoldsTheActiveGroupsByFamilyAndGroup) {
    // Family 3 is missing from the expected list because its one group, (3, 1), is inactive;
    // material 32 points to a group (3, 2) that has no row of its own.
    produtos().open();
    QStringList linhas;
    for (int linha = 0; linha < produtos().rowCount(); ++linha)
        linhas << QStringLiteral("%1/%2 %3 - %4")
                      .arg(produtos().value(linha, QStringLiteral("CODIGO_FAMILIA")).toInt())
                      .arg(produtos().value(linha, QStringLiteral("CODIGO_GRUPO")).toInt())
                      .arg(produtos().value(linha, QStringLiteral("FAMILIA")).toString(),
                           produtos().value(linha, QStringLiteral("GRUPO")).toString());
    EXPECT_EQ(
        linhas,
        (QStringList{QStringLiteral("1/1 Alimentos - Grãos"), QStringLiteral("1/2 Alimentos - Massas"),
                     QStringLiteral("2/1 Bebidas - Sucos"), QStringLiteral("2/2 Bebidas - Refrigerantes")}));
    // A list just opened starts without marks, which is what lets the helpers mark exactly the
    // rows asked for.
    for (int linha = 0; linha < produtos().rowCount(); ++linha)
        EXPECT_FALSE(produtos().isMarked(linha));
}

// Families and groups are matched each on its own: two marked rows send the products of every group they
// cross, each product once, by description.
TEST_P(CargaInicial, ProductsOfTheMarkedFamiliesAndGroupsAcrossRows) {
    // The marks give families {1, 2} and groups {1, 2}, and crossing them yields four pairs. So
    // P12 of (1, 2) and P21 of (2, 1) are sent although their rows were not marked.
    marcaProdutos({{1, 1}, {2, 2}});
    // The export has to walk the list to find the marks; this row must still be the current one
    // afterwards.
    produtos().setCurrentRow(3);
    m_dialogs.answer(Dialogs::Answer::Yes);
    const QString caminho = geraCargaProdutos(ambiente(3), produtos());
    EXPECT_EQ(caminho, nome(QStringLiteral("REMESSA_PRODUTO")));
    EXPECT_EQ(chave(ChaveClausulaIn::FamiliasCargaInicial), (QList<qint64>{1, 2}));
    EXPECT_EQ(chave(ChaveClausulaIn::GruposCargaInicial), (QList<qint64>{1, 2}));
    const QString zeros = QString(30, u'0');
    // Gross weight comes before net weight, each 15 wide with two decimals: P11 has 0.5 and
    // 1234.567, which become 000000000000.50 and 000000001234.57. The quantity is padded to two
    // whole digits after two blanks, so 6 gives "  06.00". The description is cut to 30 characters
    // and then padded to 60, and a null line code leaves ten blanks. The order is by description:
    // Arroz, Cola, Macarrão, Suco.
    EXPECT_EQ(
        contentOf(caminho),
        linhas({a(QStringLiteral("P11"), 15) + a(QStringLiteral("L1"), 10) +
                    a(QStringLiteral("Arroz Agulhinha"), 60) + QStringLiteral("  12.00") +
                    QStringLiteral("000000000000.50000000001234.57") + zeros + u'A',
                a(QStringLiteral("P22"), 15) + a(QStringLiteral("L4"), 10) + a(QStringLiteral("Cola"), 60) +
                    QStringLiteral("  00.00") + QStringLiteral("000000000000.00000000000000.00") + zeros +
                    u'A',
                a(QStringLiteral("P12"), 15) + a(QStringLiteral("L2"), 10) +
                    a(QStringLiteral("Macarrão Parafuso Integral Gra"), 60) + QStringLiteral("  24.00") +
                    QStringLiteral("000000000001.00000000000000.90") + zeros + u'A',
                a(QStringLiteral("P21"), 15) + a(QString(), 10) + a(QStringLiteral("Suco de Uva"), 60) +
                    QStringLiteral("  06.00") + QStringLiteral("000000000001.25000000000001.00") + zeros +
                    u'A'}));
    // The question and the success message, and nothing in between.
    EXPECT_EQ(m_dialogs.messages().size(), 2);
    EXPECT_EQ(m_dialogs.messages().at(0).text,
              QStringLiteral("Deseja gerar a carga inicial dos produtos selecionados?"));
    EXPECT_EQ(m_dialogs.messages().at(0).icon, Dialogs::Icon::Question);
    EXPECT_EQ(m_dialogs.messages().at(0).buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m_dialogs.messages().at(0).title, QStringLiteral("Integração Pedidos Pathfind"));
    EXPECT_EQ(m_dialogs.messages().at(1).text, QStringLiteral("Arquivo gerado com sucesso!"));
    EXPECT_EQ(produtos().currentRow(), 3);
    EXPECT_EQ(m_progress.events.last(), QStringLiteral("hide"));

    // Roadnet: code and description, each followed by ";".
    m_dialogs.answer(Dialogs::Answer::Yes);
    // The list is not marked again: the first export must have left the marks in place, or this
    // one would be refused. The first file is still in the folder, so the second gets "_1".
    const QString roadnet = geraCargaProdutos(ambiente(5), produtos());
    EXPECT_EQ(roadnet, nome(QStringLiteral("REMESSA_PRODUTO"), QStringLiteral("_1")));
    // The fields are not padded here, but the description keeps its cut at 30 characters.
    EXPECT_EQ(contentOf(roadnet), linhas({QStringLiteral("P11;Arroz Agulhinha;"), QStringLiteral("P22;Cola;"),
                                          QStringLiteral("P12;Macarrão Parafuso Integral Gra;"),
                                          QStringLiteral("P21;Suco de Uva;")}));
}

TEST_P(CargaInicial, NothingMarkedOrNoAnswerWritesNothing) {
    const QString registro = QStringLiteral(
        "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique.");
    const QString veiculo = QStringLiteral(
        "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique.");
    const QString perguntaProdutos =
        QStringLiteral("Deseja gerar a carga inicial dos produtos selecionados?");
    const QString perguntaVeiculos =
        QStringLiteral("Deseja gerar a carga inicial dos veículos selecionados?");
    // Counts the vehicles handed to the sender over all the cases; it has to stay at zero.
    int enviados = 0;
    const auto envia = [&](const QString&) { ++enviados; };
    // Each case prepares its list, queues one answer and runs one export. The cases share the
    // lists, so their order counts: "no product marked" follows a case that did mark a row and
    // relies on open() to drop that mark. A closed list is treated as one with nothing marked.
    const struct {
        const char* caso;
        std::function<void()> marca;
        std::function<QString()> gera;
        Dialogs::Answer resposta;
        QStringList mensagens;
    } casos[] = {
        {"products declined",
         [&] {
             marcaProdutos({{1, 1}});
         },
         [&] { return geraCargaProdutos(ambiente(3), produtos()); },
         Dialogs::Answer::No,
         {perguntaProdutos}},
        {"no product marked",
         [&] { produtos().open(); },
         [&] { return geraCargaProdutos(ambiente(3), produtos()); },
         Dialogs::Answer::Yes,
         {perguntaProdutos, registro}},
        {"product list closed",
         [&] { produtos().close(); },
         [&] { return geraCargaProdutos(ambiente(5), produtos()); },
         Dialogs::Answer::Yes,
         {perguntaProdutos, registro}},
        {"vehicles declined",
         [&] { marcaVeiculos({7}); },
         [&] { return geraCargaVeiculos(ambiente(3), veiculos(), envia); },
         Dialogs::Answer::No,
         {perguntaVeiculos}},
        {"no vehicle marked",
         [&] { veiculos().open(); },
         [&] { return geraCargaVeiculos(ambiente(3), veiculos(), envia); },
         Dialogs::Answer::Yes,
         {perguntaVeiculos, veiculo}},
        {"no vehicle marked for Ravex",
         [&] { veiculos().open(); },
         [&] { return geraCargaVeiculos(ambiente(4), veiculos(), envia); },
         Dialogs::Answer::Yes,
         {perguntaVeiculos, veiculo}},
    };
    for (const auto& caso : casos) {
        // A fresh script for each case hides m_dialogs, so the messages compared below belong to
        // this case alone.
        ScriptedDialogs dialogs;
        m_progress.events.clear();
        caso.marca();
        dialogs.answer(caso.resposta);
        // The export runs inside this check, so the messages and events can be read only after it.
        // An empty path is the sign that no file was made.
        EXPECT_EQ(caso.gera(), QString()) << caso.caso;
        EXPECT_EQ(dialogs.texts(), caso.mensagens) << caso.caso;
        // A second message exists just in the cases answered Yes, and there it is the refusal,
        // shown as an error.
        if (caso.mensagens.size() > 1) {
            EXPECT_EQ(dialogs.messages().last().icon, Dialogs::Icon::Error) << caso.caso;
        }
        // Declined: nothing was shown; otherwise the panel was up while the marks were read, and is gone.
        if (caso.resposta == Dialogs::Answer::No) {
            EXPECT_EQ(m_progress.events, QStringList()) << caso.caso;
        } else {
            // Asserted rather than expected, because last() must not be called on an empty list.
            ASSERT_FALSE(m_progress.events.isEmpty()) << caso.caso;
            EXPECT_EQ(m_progress.events.last(), QStringLiteral("hide")) << caso.caso;
        }
    }
    // Not even the export folder may be created when there is nothing to export.
    EXPECT_FALSE(QFileInfo::exists(diretorio()));
    EXPECT_EQ(enviados, 0);
}

TEST_P(CargaInicial, VehicleListAndFileOfTheMarkedActiveVehicles) {
    // Vehicle 8 is inactive and does not appear. Vehicles 9 and 10 have no model, owner or
    // denomination and must be listed all the same, with empty columns. The order is by code as a
    // number, so 10 comes after 9.
    veiculos().open();
    QStringList linhasLista;
    for (int linha = 0; linha < veiculos().rowCount(); ++linha) {
        QStringList campos;
        for (const char* coluna : {"CODIGO", "NUMERO_PLACA", "UF_PLACA", "MODELO", "PROPRIETARIO",
                                   "DENOMINACAO", "ID_INTEGRACAO_RAVEX"})
            campos << veiculos().value(linha, QString::fromLatin1(coluna)).toString();
        linhasLista << campos.join(u'|');
    }
    EXPECT_EQ(linhasLista,
              (QStringList{QStringLiteral("7|ABC 1D23|SP|Atego 2426|Frota Própria|Truck|R-7"),
                           QStringLiteral("9|ZZZ 9999|MT||||"), QStringLiteral("10|AAA0000|PR||||")}));

    marcaVeiculos({9, 7});
    veiculos().setCurrentRow(2);
    m_dialogs.answer(Dialogs::Answer::Yes);
    // The sender is left empty since this layout writes a file and has no use for it.
    const QString caminho = geraCargaVeiculos(ambiente(3), veiculos(), {});
    EXPECT_EQ(chave(ChaveClausulaIn::VeiculosCargaInicial), (QList<qint64>{7, 9}));
    // By plate, blanks taken out; capacities with two implied decimals.
    EXPECT_EQ(
        contentOf(caminho),
        linhas({QStringLiteral("ABC1D23             000000000000007000000123450000000000000000000000050"),
                QStringLiteral("ZZZ9999             000000000000009000000800000000000000000000000004050")}));
    EXPECT_EQ(m_dialogs.texts(),
              (QStringList{QStringLiteral("Deseja gerar a carga inicial dos veículos selecionados?"),
                           QStringLiteral("Arquivo gerado com sucesso!")}));
    EXPECT_EQ(veiculos().currentRow(), 2);
    // Writing a file keeps the marks, unlike the Ravex path, which reads the list again and loses
    // them.
    EXPECT_TRUE(veiculos().isMarked(0));
}

// Ravex: each marked vehicle goes, current, to the trip monitoring; the list read again shows its new id and
// no mark, also when a failure stops the walk.
TEST_P(CargaInicial, RavexSendsOnlyTheMarkedVehiclesOneByOneAndReadsTheListAgain) {
    // Vehicles 7 and 10 are rows 0 and 2. The unmarked row 1 between them is made current, to show
    // that it is skipped by the walk and still restored at the end.
    marcaVeiculos({7, 10});
    veiculos().setCurrentRow(1);
    QStringList enviados;
    // Stands for the trip monitoring. It checks that the vehicle being sent is the list's current
    // row, then stores a new id in the database, where the list can find it only by reading again.
    const auto envia = [&](const QString& codigo) {
        const int atual = veiculos().currentRow();
        EXPECT_EQ(veiculos().value(atual, QStringLiteral("CODIGO")).toString(), codigo);
        enviados << codigo;
        host().exec(QStringLiteral("UPDATE ZORVA_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = 'novo-%1' WHERE "
                                   "CODIGO_EQUIPAMENTO = %1")
                        .arg(codigo));
    };
    m_dialogs.answer(Dialogs::Answer::Yes);
    // Nothing is written in this layout, so there is no path to return even though the sending
    // succeeded.
    EXPECT_EQ(geraCargaVeiculos(ambiente(4), veiculos(), envia), QString());
    EXPECT_EQ(enviados, (QStringList{QStringLiteral("7"), QStringLiteral("10")}));
    // Asserted because the loop and the checks below address rows 0 to 2 directly.
    ASSERT_EQ(veiculos().rowCount(), 3);
    for (int linha = 0; linha < 3; ++linha)
        EXPECT_FALSE(veiculos().isMarked(linha)) << linha;
    EXPECT_EQ(veiculos().value(0, QStringLiteral("ID_INTEGRACAO_RAVEX")).toString(),
              QStringLiteral("novo-7"));
    EXPECT_EQ(veiculos().value(2, QStringLiteral("ID_INTEGRACAO_RAVEX")).toString(),
              QStringLiteral("novo-10"));
    // The current row has to survive both the walk over the marked rows and the second reading of
    // the list.
    EXPECT_EQ(veiculos().currentRow(), 1);
    EXPECT_FALSE(QFileInfo::exists(diretorio()));
    EXPECT_EQ(m_progress.events.last(), QStringLiteral("hide"));

    // The second vehicle fails: the first one's id still shows.
    host().exec(QStringLiteral("UPDATE ZORVA_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = NULL"));
    // The list lost its marks when it was read again, so the second round starts by marking anew.
    marcaVeiculos({9, 10});
    enviados.clear();
    m_dialogs.answer(Dialogs::Answer::Yes);
    // Vehicle 9 comes first in the list and is sent; vehicle 10 is refused before envia runs, so
    // it is neither recorded nor given an id.
    const auto falhaNoDez = [&](const QString& codigo) {
        if (codigo == QStringLiteral("10"))
            throw Error(QStringLiteral("Veículo recusado pelo monitoramento."));
        envia(codigo);
    };
    // The sender's error has to reach the caller with its text unchanged.
    EXPECT_EQ(errorText([&] { geraCargaVeiculos(ambiente(4), veiculos(), falhaNoDez); }),
              QStringLiteral("Veículo recusado pelo monitoramento."));
    EXPECT_EQ(enviados, QStringList{QStringLiteral("9")});
    // Even after the failure the list is left open and freshly read, and the refused vehicle in
    // row 2 has lost its mark like the one that was sent.
    ASSERT_TRUE(veiculos().isOpen());
    EXPECT_EQ(veiculos().value(1, QStringLiteral("ID_INTEGRACAO_RAVEX")).toString(),
              QStringLiteral("novo-9"));
    EXPECT_FALSE(veiculos().isMarked(1));
    EXPECT_FALSE(veiculos().isMarked(2));
    EXPECT_EQ(m_progress.events.last(), QStringLiteral("hide"));
}

// One row per delivery place, each with the place's own address and coordinates (none when the place has
// none); a customer without places gives its own. Cancelled orders, orders out of the period, customers
// abroad or without a state, another company's customers are left out.
TEST_P(CargaInicial, CustomersOfThePeriodOneRowPerDeliveryPlaceWithItsOwnCoordinates) {
    // The rows follow the customer's name (AÇÃO, CLIENTE, MERCADO) and then the address, not the
    // codes. Customer 10 has two orders in the period, yet each of its places appears once.
    // Customer 11 is inactive but still listed, with the blanks around its street and number
    // removed. Order 8 brings its remittance customer, 16, in place of 17. A missing number leaves
    // the comma at the end, and -15.1111111 comes out in ten characters as -15.111111.
    EXPECT_EQ(clientes(1, dezembro),
              (QStringList{
                  QStringLiteral("11 | Avenida Brasil,1500 | São Paulo | SP | -23.5505 | -46.6333"),
                  QStringLiteral("16 | Rua Dezesseis, | Sinop | MT |  | "),
                  QStringLiteral("10 | Avenida Dois, | Cuiabá | MT | -15.2 | -56.2"),
                  QStringLiteral("10 | Avenida Três,3 | Rondonópolis | MT |  | "),
                  QStringLiteral("10 | Avenida Um,100 | Várzea Grande | MT | -15.111111 | -56.111111"),
              }));
    // Company 2 goes by the billing date; a company without parameters lists nothing.
    EXPECT_EQ(clientes(2, dezembro),
              QStringList{QStringLiteral("18 | Rua Dezoito,18 | Sorriso | MT | -12.5 | -55.7")});
    // Company 4 has an order in the period, but no row in PARAMETROS to say which date counts. For
    // company 2 above, order 9 enters by its December billing although issued in November, while
    // order 10, issued in December and billed in January, stays out.
    EXPECT_EQ(clientes(4, dezembro), QStringList());
    // Both ends of the period are whole days.
    EXPECT_EQ(clientes(1, {QDate(2023, 12, 31), QDate(2023, 12, 31)}).size(), 3);
    // Order 7 is issued exactly at the first instant of this one-day period and must be counted.
    EXPECT_EQ(clientes(1, {QDate(2024, 1, 1), QDate(2024, 1, 1)}),
              QStringList{QStringLiteral("15 | Rua,1 |  | MT |  | ")});
}

// The customer list is read with the progress panel up and painted first; it goes also when the reading
// fails.
TEST_P(CargaInicial, TheCustomerListIsReadUnderTheProgressPanel) {
    RowCacheModel lista(database());
    lista.setSql(sqlClientesCargaInicial(database().dialect()));
    // The list is handed over closed, with just its SQL set; this call binds the company and the
    // period and opens it.
    abreClientesCargaInicial(lista, 1, dezembro, m_progress);
    EXPECT_EQ(lista.rowCount(), 5);
    // The whole sequence is compared, since the order is the point: "refresh" paints the panel
    // after "show" and before the reading blocks the screen. There is no "max", because a single
    // query has no steps to count.
    const QStringList eventos = {QStringLiteral("pos 0"),
                                 QStringLiteral("label Localizando os clientes do período..."),
                                 QStringLiteral("show"), QStringLiteral("refresh"), QStringLiteral("hide")};
    EXPECT_EQ(m_progress.events, eventos);

    m_progress.events.clear();
    // The table does not exist, but the text keeps the same three parameters, so the failure comes
    // from the missing table and not from the binding.
    RowCacheModel semTabela(database());
    semTabela.setSql(
        QStringLiteral("SELECT * FROM ZORVA_FIN.SEM_TABELA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "
                       "AND DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL"));
    // The driver's own reason, which names the table, not some earlier failure.
    EXPECT_TRUE(errorText([&] {
                    abreClientesCargaInicial(semTabela, 1, dezembro, m_progress);
                }).contains(QStringLiteral("sem_tabela"), Qt::CaseInsensitive));
    EXPECT_FALSE(semTabela.isOpen());
    // The same events as in the successful run: the panel is hidden on the way out of the error
    // too.
    EXPECT_EQ(m_progress.events, eventos);
}

TEST_P(CargaInicial, CustomerFilesOfTheLoadedPeriod) {
    // The comma between street and number, seen in the list, is gone from the file. The postal
    // code and the last field keep their digits only, and VAREJO01 is cut to its 5 columns. The
    // "1" marks the inactive customer 11 and "0" the active ones. Names and cities lose their
    // accents, as does customer 11's own district, while a delivery place's address and district
    // keep theirs, as in "Avenida Três3" and "Bairro Três".
    const QStringList fixos = {
        cliente({QStringLiteral("11"), QStringLiteral("ACAO ATACADO"), QStringLiteral("Avenida Brasil1500"),
                 QStringLiteral("Sao Paulo"), QStringLiteral("Jardim Angela"), QStringLiteral("SP"),
                 QStringLiteral("01310100"), QString(), QStringLiteral("1"), QStringLiteral("-23.5505"),
                 QStringLiteral("-46.6333"), QStringLiteral("98765432000110")}),
        cliente({QStringLiteral("16"), QStringLiteral("CLIENTE DA REMESSA"), QStringLiteral("Rua Dezesseis"),
                 QStringLiteral("Sinop"), QString(), QStringLiteral("MT"), QString(), QString(),
                 QStringLiteral("0"), QString(), QString(), QString()}),
        cliente({QStringLiteral("10"), QStringLiteral("MERCADO SAO JOAO"), QStringLiteral("Avenida Dois"),
                 QStringLiteral("Cuiaba"), QStringLiteral("Bairro Dois"), QStringLiteral("MT"),
                 QStringLiteral("78100002"), QStringLiteral("VAREJ"), QStringLiteral("0"),
                 QStringLiteral("-15.2"), QStringLiteral("-56.2"), QStringLiteral("12345678000190")}),
        cliente({QStringLiteral("10"), QStringLiteral("MERCADO SAO JOAO"), QStringLiteral("Avenida Três3"),
                 QStringLiteral("Rondonopolis"), QStringLiteral("Bairro Três"), QStringLiteral("MT"),
                 QStringLiteral("78700003"), QStringLiteral("VAREJ"), QStringLiteral("0"), QString(),
                 QString(), QStringLiteral("12345678000190")}),
        cliente({QStringLiteral("10"), QStringLiteral("MERCADO SAO JOAO"), QStringLiteral("Avenida Um100"),
                 QStringLiteral("Varzea Grande"), QStringLiteral("Bairro Um"), QStringLiteral("MT"),
                 QStringLiteral("78100001"), QStringLiteral("VAREJ"), QStringLiteral("0"),
                 QStringLiteral("-15.111111"), QStringLiteral("-56.111111"),
                 QStringLiteral("12345678000190")}),
    };
    const QString caminho = geraCargaClientes(ambiente(3), dezembro);
    EXPECT_EQ(caminho, nome(QStringLiteral("REMESSA_CLIENTE")));
    EXPECT_EQ(contentOf(caminho), linhas(fixos));
    // Customers are exported without a question, and in this layout without a success message
    // either.
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_EQ(m_progress.events.last(), QStringLiteral("hide"));

    // Roadnet: decimal commas in the coordinates, and its success message.
    QStringList roadnet = fixos;
    // The fields before the latitude take 2 + 15 + 30 + 50 + 30 + 30 + 20 + 10 + 5 + 1 = 193
    // characters; the two coordinates with their blanks take 10 + 1 + 10 + 1 = 22. Changing the
    // points just there leaves the rest of the line as it was, and empty coordinates stay blank.
    for (QString& linha : roadnet)
        linha = linha.left(193) + QString(linha.mid(193, 22)).replace(u'.', u',') + linha.mid(215);
    const QString segundo = geraCargaClientes(ambiente(5), dezembro);
    EXPECT_EQ(segundo, nome(QStringLiteral("REMESSA_CLIENTE"), QStringLiteral("_1")));
    EXPECT_EQ(contentOf(segundo), linhas(roadnet));
    // One message for the two exports together, which comes from the second.
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Arquivo gerado com sucesso!")});
}

// The street gives way to the house number within 50 characters, down to nothing when the number alone
// fills them; without a number it keeps 49 characters for the ",".
TEST_P(CargaInicial, AddressesFitInFiftyCharactersWhateverTheNumber) {
    // The host's house numbers may be longer than the 20 characters of this schema.
    if (GetParam() == TestBackend::PostgreSQL)
        host().exec(QStringLiteral("ALTER TABLE ZORVA_FIN.CLIENTE ALTER COLUMN NUMERO TYPE VARCHAR(80)"));
    const QString rua60 =
        QStringLiteral("Rodovia Estadual Emanuel Pinheiro Quilometro Vinte e Dois Sul"); // 61
    const QString rua30 = QStringLiteral("Avenida Historiador Rubens Men");              // 30
    const QString numero45 = QString(45, u'9');
    // 50 digits and five letters: were the number cut from the left, the letters would show up in
    // the result.
    const QString numero55 = QStringLiteral("1234567890").repeated(5) + QStringLiteral("ABCDE");
    // The expected values follow one rule. When street, comma and number pass 50 characters, the
    // street is cut to 49 and then loses as many characters as the number has: 49 - 3 = 46 for
    // "123", 30 - 20 = 10 for the 20 digits, and nothing is left for 45. A number too long by
    // itself is cut to 49 after the comma. A number of blanks counts as none, and a customer's own
    // street loses its accents.
    const struct {
        QString rua;
        QVariant numero;
        QString endereco;
    } casos[] = {
        {rua60, QStringLiteral("123"), rua60.left(46) + QStringLiteral(",123")},
        {rua60, QVariant(), rua60.left(49) + u','},
        {rua60.left(49), QVariant(), rua60.left(49) + u','},
        {rua60.left(50), QStringLiteral("   "), rua60.left(49) + u','},
        {QStringLiteral("Rua A"), QVariant(), QStringLiteral("Rua A,")},
        {QStringLiteral(" RUA DA AÇÃO "), QStringLiteral(" 7 "), QStringLiteral("RUA DA ACAO,7")},
        {rua30, QStringLiteral("12345678901234567890"),
         rua30.left(10) + QStringLiteral(",12345678901234567890")},
        {rua30, QStringLiteral("1234567890123456789012345"),
         rua30.left(5) + QStringLiteral(",1234567890123456789012345")},
        {rua30, numero45, u',' + numero45},
        {QStringLiteral("Rua B"), numero55, u',' + numero55.left(49)},
    };
    // Without their orders the customers of the fixture drop out of the list, which leaves those
    // inserted below.
    host().exec(QStringLiteral("DELETE FROM ZORVA_VEN.PEDIDO"));
    // Starting at 100 gives all the names three digits, so the list's order by name is the order
    // of the cases.
    int codigo = 100;
    QStringList esperados;
    for (const auto& caso : casos) {
        // Bound values let a case pass a null number, which is different from an empty or blank
        // text.
        SqlQuery inclui(database());
        inclui.prepare(
            QStringLiteral("INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, "
                           "NUMERO, UF) VALUES (:CODIGO, :NOME, :RUA, :NUMERO, 'MT')"));
        inclui.bind(QStringLiteral("CODIGO"), codigo);
        inclui.bind(QStringLiteral("NOME"), QStringLiteral("CLIENTE %1").arg(codigo));
        inclui.bind(QStringLiteral("RUA"), caso.rua);
        inclui.bind(QStringLiteral("NUMERO"), caso.numero);
        inclui.exec();
        // The order reuses the customer's code as its own number, after the delete above freed the
        // table, and its date falls in the period listed below.
        host().exec(
            QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                           "DATA_EMISSAO, CODIGO_CLIENTE) VALUES (%1, 1, 'A', '2023-12-05 00:00:00', %1)")
                .arg(codigo));
        esperados << QStringLiteral("%1 | %2 |  | MT |  | ").arg(codigo).arg(caso.endereco);
        ++codigo;
    }
    EXPECT_EQ(clientes(1, dezembro), esperados);
}

TEST_P(CargaInicial, FilesNeverReplaceAnotherAndAFailedWriterPlacesNothing) {
    // The folder has to exist beforehand, so that a file of today's name can be planted in it.
    ASSERT_TRUE(QDir().mkpath(diretorio()));
    {
        // The file object lives in its own block: leaving it closes the file, so its content is on
        // disk before the export looks for a free name.
        QFile existente(nome(QStringLiteral("REMESSA_VEICULO")));
        ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
        existente.write("de ontem");
    }
    marcaVeiculos({10});
    m_dialogs.answer(Dialogs::Answer::Yes);
    EXPECT_EQ(geraCargaVeiculos(ambiente(3), veiculos(), {}),
              nome(QStringLiteral("REMESSA_VEICULO"), QStringLiteral("_1")));
    EXPECT_EQ(contentOf(nome(QStringLiteral("REMESSA_VEICULO"))), QByteArray("de ontem"));

    // A product query that fails: the writer says so, stops silently and leaves no file.
    host().exec(QStringLiteral("DROP TABLE ZORVA_MAT.MATERIAL"));
    // The product list still opens, as it does not need the dropped table; the failure therefore
    // happens in the writer, after the question was answered.
    marcaProdutos({{1, 1}});
    // Drops the messages of the vehicle export, so that index 0 is the product question and index
    // 1 the failure.
    m_dialogs.clearMessages();
    m_dialogs.answer(Dialogs::Answer::Yes);
    // Abort carries no text to show: the writer has already told the operator, and the exception
    // just stops the caller.
    EXPECT_THROW(geraCargaProdutos(ambiente(3), produtos()), Abort);
    ASSERT_EQ(m_dialogs.messages().size(), 2);
    const QString falha = m_dialogs.messages().at(1).text;
    EXPECT_TRUE(falha.startsWith(QStringLiteral(
        "Não foi possível gerar o arquivo de remessa para produtos! \rOcorreu o seguinte erro: ")));
    // The reason is the dropped table's.
    EXPECT_TRUE(falha.contains(QStringLiteral("zorva_mat.material"), Qt::CaseInsensitive))
        << falha.toStdString();
    EXPECT_EQ(m_progress.events.last(), QStringLiteral("hide"));
    const QString data = DataHoraServidor().date().toString(QStringLiteral("dd-MM-yyyy"));
    // The two vehicle files and nothing else: no product file, whole or partial, may remain.
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("REMESSA_VEICULO-%1.txt").arg(data),
                                       QStringLiteral("REMESSA_VEICULO-%1_1.txt").arg(data)}));
}

// The selection walks the rows in the order given, the progress bar following each; the panel ends
// hidden with its label cleared. A failure stops the walk with the operator's message.
TEST_P(CargaInicial, SelectionFollowsTheRowsWithTheProgressPanel) {
    veiculos().open();
    // Rows 0, 1 and 2 are vehicles 7, 9 and 10.
    const struct {
        int modo;
        QList<int> linhas;
        const char* rotulo;
        QList<int> marcados;
    } casos[] = {
        {1, {2, 0}, "Selecionando registros...", {7, 10}},
        {2, {0, 1}, "Invertendo seleção de registros...", {9, 10}},
        {0, {2, 0}, "Desmarcando registros...", {9}},
    };
    for (const auto& caso : casos) {
        m_progress.events.clear();
        marcaRegistros(veiculos(), caso.linhas, caso.modo, m_progress);
        // Gathered in list order, so the vehicles come out ascending even where the rows were
        // given as {2, 0}.
        QList<int> marcados;
        for (int linha = 0; linha < veiculos().rowCount(); ++linha)
            if (veiculos().isMarked(linha))
                marcados << veiculos().value(linha, QStringLiteral("CODIGO")).toInt();
        EXPECT_EQ(marcados, caso.marcados) << caso.modo;
        // The bar counts steps, not row numbers: two rows give a maximum of 1 and positions 0 and
        // 1, whichever rows they are. Each position is followed by a refresh, or the bar would not
        // be seen moving.
        EXPECT_EQ(
            m_progress.events,
            (QStringList{QStringLiteral("pos 0"), QStringLiteral("label ") + QString::fromUtf8(caso.rotulo),
                         QStringLiteral("show"), QStringLiteral("max 1"), QStringLiteral("pos 0"),
                         QStringLiteral("refresh"), QStringLiteral("pos 1"), QStringLiteral("refresh"),
                         QStringLiteral("label "), QStringLiteral("hide")}))
            << caso.modo;
    }
    EXPECT_TRUE(m_dialogs.messages().isEmpty());

    // The panel fails to repaint after the first row.
    class PainelComFalha final : public Progress {
    public:
        void show() override {}
        // Records the closing calls, as this panel stands in for m_progress and leaves no events
        // there.
        void hide() override { escondido = true; }
        void setLabel(const QString& texto) override { rotulo = texto; }
        void setMaximum(int) override {}
        void setPosition(int) override {}
        // The first repaint comes after the first row was handled, so the failure strikes between
        // rows 0 and 1.
        void refresh() override { throw Error(QStringLiteral("A tela não respondeu.")); }
        QString rotulo;
        bool escondido = false;
    } painel;
    // Opening again drops the mark that vehicle 9 kept from the last case; otherwise row 1 would
    // be found marked below.
    veiculos().open();
    // The error does not leave this call: it is caught inside and shown to the operator, and the
    // rows done so far keep their marks.
    marcaRegistros(veiculos(), {0, 1, 2}, 1, painel);
    EXPECT_EQ(m_dialogs.texts(),
              QStringList{QStringLiteral("Ocorreu o seguinte erro: A tela não respondeu.")});
    EXPECT_EQ(m_dialogs.messages().front().icon, Dialogs::Icon::Error);
    EXPECT_TRUE(veiculos().isMarked(0));
    EXPECT_FALSE(veiculos().isMarked(1));
    EXPECT_TRUE(painel.escondido);
    EXPECT_TRUE(painel.rotulo.isEmpty());
}

// A company without an export folder gets the writer's message and no file anywhere.
TEST_P(CargaInicial, WithoutAnExportFolderNothingIsWritten) {
    // Blanks would name a folder under the workstation's working folder.
    for (const QString& pasta : {QString(), QStringLiteral("   ")}) {
        // A copy of the usual environment with the folder replaced, so the company, the layout and
        // the period are all good and the folder is the one reason to stop.
        AmbienteCargaInicial semPasta = ambiente(3);
        semPasta.diretorio = pasta;
        // The listing of the working folder is taken before the call and compared after it, to
        // catch a file or a folder created there by a relative path.
        const QStringList antes = QDir().entryList(QDir::AllEntries | QDir::Hidden);
        EXPECT_THROW(geraCargaClientes(semPasta, dezembro), Abort);
        EXPECT_EQ(m_dialogs.texts(),
                  QStringList{QStringLiteral(
                      "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos "
                      "Parâmetros Venda aba \"Roteirização\". Por favor verifique.")});
        EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::Hidden), antes);
        // The messages are compared as a whole list, so the second pass must start from none.
        m_dialogs.clearMessages();
    }
}
