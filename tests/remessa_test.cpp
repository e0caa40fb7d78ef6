/*
 * Runs the remittance file writers against a database on two backends and compares their output
 * byte for byte. The fixture rows and the ticks made in SetUp feed the queries; a test builds a
 * query, hands it to a writer through grava, reads the file back with conteudo and checks it
 * against field lists joined by linha and linhas. Dialog messages and progress events are recorded
 * and checked as well. Rows and ticks must be in place before the writer opens its query, so a
 * test that wants other orders alone clears the tick list first.
 */
#include "dialogs.h"
#include "errors.h"
#include "librarydatabase.h"
#include "lotearquivos.h"
#include "progress.h"
#include "recordingprogress.h"
#include "remessacliente.h"
#include "remessapedido.h"
#include "remessaproduto.h"
#include "remessaqueries.h"
#include "remessaveiculo.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "sqlquery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace {

// SetUp runs these statements in this order, so rows that others refer to go in first: customers
// before delivery places and orders, orders before items. The expected lines below are worked out
// from these values, and a changed row needs its constants changed with it.
const char* fixture[] = {
    "INSERT INTO ZORVA_FIN.TIPO_CADASTRO (ID_TIPO_CADASTRO, CODIGO, DESCRICAO) VALUES "
    "(1, 'VAREJO01', 'Varejo'), "
    "(2, 'AB', 'Atacado')",
    "INSERT INTO ZORVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES "
    "(1, 'PEÇAS; FILIAL SUL'), "
    "(2, 'Vendedor Dois')",
    // 10 has every field; 11 is reached through an order's remittance customer and delivery place; 12 is
    // abroad; 13 has a long street without a number and hardly anything else.
    "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, "
    "CEP, CGC, SITUACAO, LATITUDE, LONGITUDE, ID_TIPO_CADASTRO) VALUES "
    "(10, 'AÇÃO & CIA DISTRIBUIÇÃO DE PEÇAS', 'RUA DAS FLORES', '123', 'Jardim Ângela', 'São Paulo', "
    "'SP', '01.310-100', '12.345.678/0001-90', 'A', '-23.5505199', '-46.6333094', 1), "
    "(11, 'Bênção Ótica', 'AVENIDA DO CLIENTE', '9', 'Centro', 'Rondonópolis', 'MT', '78700-000', NULL, "
    "'I', '1.1', '2.2', NULL), "
    "(12, 'Exterior SA', 'Main Street', '1', NULL, 'Miami', 'ex', NULL, '00.000.000/0000-00', 'A', NULL, "
    "NULL, NULL), "
    "(13, 'Casa Sem Número', 'TRAVESSA DOS PESCADORES ARTESANAIS DA BEIRA DO RIO CUIABA SUL', NULL, "
    "NULL, NULL, NULL, NULL, '123.456.789-01', NULL, '-9.1234', '-50', 2)",
    "INSERT INTO ZORVA_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, NUMERO, "
    "BAIRRO, CIDADE, UF, CEP) VALUES "
    "(50, 11, 'ESTRADA MUNICIPAL DO CAMPO LIMPO QUADRA VINTE E DOIS LOTE 07', ' 1234 ', 'Vila Łódź', "
    "'Cuiabá', 'MT', '78000-000')",
    "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, SEQUENCIAL_LINHA, DESCRICAO, "
    "QUANTIDADE_CAIXA, PESO_BRUTO, PESO_LIQUIDO, SITUACAO, CODIGO_UNIDADE_PESO, CODIGO_UNIDADE_MEDIDA, "
    "TIPO_CLASSIFICACAO) VALUES "
    "(1, 'P1', 'L1', 'Arroz Tipo 1 Pacote Cinco Quilos Marca Boa', 120, 0.5, 0.455, 0, 'KG', 'UN', "
    "'CCO'), "
    "(2, 'P2', 'L2', 'Feijão Carioca', 12, 1234.5, 1000, 0, NULL, 'UN', NULL), "
    "(3, 'P3', NULL, 'Produto Inativo', 1, 1, 1, 1, NULL, 'CX', NULL), "
    "(4, 'P4', 'L10', 'Açúcar Cristal', 0, 0, 1, 0, 'KG', 'KG', 'CCO')",
    // Order 101 goes to its remittance customer 11 at delivery place 50; 104's place 0 is none; 105 is not
    // ticked and 200 is another company's.
    "INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, NUMERO_PEDIDO, SITUACAO, "
    "DATA_EMISSAO, DATA_ENTREGA, CODIGO_CLIENTE, CODIGO_CLIENTE_REMESSA, SEQUENCIAL_LOCAL_ENTREGA, "
    "CODIGO_REPRESENTANTE) VALUES "
    "(100, 1, 6000, 'A', '2023-12-01 08:00:00', '2023-12-05 00:00:00', 10, NULL, NULL, 1), "
    "(101, 1, 4000, 'A', '2023-11-07 10:00:00', NULL, 13, 11, 50, NULL), "
    "(102, 1, 5000, 'A', '2024-01-10 00:00:00', '2024-01-15 00:00:00', 10, NULL, NULL, 2), "
    "(103, 1, NULL, 'A', '2023-12-30 00:00:00', '2023-12-31 00:00:00', 12, NULL, NULL, 1), "
    "(104, 1, 7000, 'A', '2023-12-18 00:00:00', '2023-12-20 00:00:00', 13, NULL, 0, 2), "
    "(105, 1, 7001, 'A', '2023-12-18 00:00:00', NULL, 13, NULL, NULL, 2), "
    "(200, 2, 1, 'A', '2023-12-18 00:00:00', NULL, 10, NULL, NULL, 1)",
    // Order 100: by weight; by unit, shipped; shipped in bulk ("B"). Items are keyed against product order.
    "INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
    "EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, "
    "PESO_MEDIO_ESTOQUE, MODO_EMBARQUE, VALOR_UNITARIO) VALUES "
    "(1, 100, 4, 1, 'K', 2.5, 7, 2.4, 0.5, 'B', 4), "
    "(2, 100, 1, 0, 'K', 1234.5, NULL, NULL, 2, NULL, 3.5), "
    "(3, 100, 2, 1, 'U', 4, 3, NULL, NULL, 'A', 2.5), "
    "(4, 102, 2, 0, 'U', 0.25, NULL, NULL, NULL, NULL, 2), "
    "(5, 101, 3, 0, 'U', NULL, NULL, NULL, NULL, NULL, 9), "
    "(6, 103, 1, 0, 'U', 2, NULL, NULL, NULL, NULL, 1.005), "
    "(7, 104, 2, 0, 'U', 5, NULL, NULL, NULL, NULL, 10.125), "
    "(8, 105, 2, 0, 'U', 1, NULL, NULL, NULL, NULL, 1), "
    "(9, 200, 1, 0, 'U', 1, NULL, NULL, NULL, NULL, 1)",
    "INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, ATIVO_INATIVO, "
    "CAPACIDADE_CARGA, CAPACIDADE_M3) VALUES "
    "(7, 'ABC 1D23', 'A', 1234.5, 0.5), "
    "(8, 'XYZ9876', 'I', 1, 1), "
    "(9, ' AAA 0000 ', 'A', NULL, NULL), "
    "(10, 'ZZZ0000', 'A', 1, 1)",
};

// The expected lines, field by field as the layouts place them.
using Campos = std::vector<const char*>;

// The name is cut to 30 characters while it still has its "&", which then drops out and leaves two
// spaces and a blank at the end. Street and number are joined without a separator in 50
// characters, CEP and CGC lose their punctuation, and VAREJO01 is cut to VAREJ. Coordinates are
// cut at ten characters, not rounded: -23.5505199 gives -23.550519. Situation A gives 0.
const Campos c10 = {"10",
                    "10             ",
                    "ACAO  CIA DISTRIBUICAO DE PEC ",
                    "RUA DAS FLORES123                                 ",
                    "Sao Paulo                     ",
                    "Jardim Angela                 ",
                    "SP                  ",
                    "01310100  ",
                    "VAREJ",
                    "0",
                    "-23.550519",
                    " ",
                    "-46.633309",
                    " ",
                    "0000",
                    "0000",
                    "12345678000190"};
const Campos c11 = {"10",
                    "11             ",
                    "Bêncao Otica                  ",
                    "ESTRADA MUNICIPAL DO CAMPO LIMPO QUADRA VINTE1234 ",
                    "Cuiaba                        ",
                    "Vila ?od?                     ",
                    "MT                  ",
                    "78000000  ",
                    "     ",
                    "1",
                    "          ",
                    " ",
                    "          ",
                    " ",
                    "0000",
                    "0000",
                    "              "};
// An absent number costs the street nothing: it is cut at the full 50 characters, just after RIO.
// Null district, city, state and CEP become blanks of their field's width, a null situation gives
// 1 as an inactive customer does, and a coordinate shorter than ten characters is padded on the
// right.
const Campos c13 = {"10",
                    "13             ",
                    "Casa Sem Numero               ",
                    "TRAVESSA DOS PESCADORES ARTESANAIS DA BEIRA DO RIO",
                    "                              ",
                    "                              ",
                    "                    ",
                    "          ",
                    "AB   ",
                    "1",
                    "-9.1234   ",
                    " ",
                    "-50       ",
                    " ",
                    "0000",
                    "0000",
                    "12345678901   "};
// The fields of c10 with a decimal comma in the two coordinates. The comma takes the point's
// place, so the cut still falls after the sixth decimal.
const Campos c10Roadnet = {"10",
                           "10             ",
                           "ACAO  CIA DISTRIBUICAO DE PEC ",
                           "RUA DAS FLORES123                                 ",
                           "Sao Paulo                     ",
                           "Jardim Angela                 ",
                           "SP                  ",
                           "01310100  ",
                           "VAREJ",
                           "0",
                           "-23,550519",
                           " ",
                           "-46,633309",
                           " ",
                           "0000",
                           "0000",
                           "12345678000190"};
// -50 has no decimals and reads the same in both layouts, which leaves the latitude as the one
// difference from c13.
const Campos c13Roadnet = {"10",
                           "13             ",
                           "Casa Sem Numero               ",
                           "TRAVESSA DOS PESCADORES ARTESANAIS DA BEIRA DO RIO",
                           "                              ",
                           "                              ",
                           "                    ",
                           "          ",
                           "AB   ",
                           "1",
                           "-9,1234   ",
                           " ",
                           "-50       ",
                           " ",
                           "0000",
                           "0000",
                           "12345678901   "};

// The description is cut to 30 characters inside a field of 60 and, unlike a customer's name,
// keeps its accents (see p4). The box quantity has room for five characters, so 120 comes out as
// 120.0 where 12 gives 12.00. Gross and net weight, in that order, carry two decimals rounded half
// up, 0.455 to 0.46, and are filled with zeros to 15 characters.
const Campos p1 = {"P1             ",
                   "L1        ",
                   "Arroz Tipo 1 Pacote Cinco Quil                              ",
                   "  ",
                   "120.0",
                   "000000000000.50",
                   "000000000000.46",
                   "000000000000000",
                   "000000000000000",
                   "A"};
// A zero is written as a number and not left blank: box quantity 0 gives 00.00, and gross weight 0
// gives zeros with two decimals.
const Campos p4 = {"P4             ",
                   "L10       ",
                   "Açúcar Cristal                                              ",
                   "  ",
                   "00.00",
                   "000000000000.00",
                   "000000000001.00",
                   "000000000000000",
                   "000000000000000",
                   "A"};
// P2 has neither a weight unit nor a class, and that changes nothing in its product line; it does
// matter in the order files.
const Campos p2 = {"P2             ",
                   "L2        ",
                   "Feijão Carioca                                              ",
                   "  ",
                   "12.00",
                   "000000001234.50",
                   "000000001000.00",
                   "000000000000000",
                   "000000000000000",
                   "A"};

// The date is the delivery date, 2024-01-15, not the issue date five days earlier. The item is
// 0.25 units of P2: 0.25 x net weight 1000 gives 250.000, 0.25 x price 2 gives the order total
// 0.50, and the box count 0.25 rounds to 0.00.
const Campos o102 = {"               ",
                     " ",
                     "   ",
                     "10             ",
                     "O",
                     "2024",
                     "01",
                     "15",
                     "000000000000102",
                     "   ",
                     "00000002",
                     "Vendedor Dois                           ",
                     "000000.50",
                     "P2             ",
                     "00000000250.000",
                     "000000000000000",
                     "0000000000000000",
                     "0000.00"};
// The total is 1234.5 x 3.5 = 4320.75 for P1, 3 shipped x 2.5 = 7.50 for P2 and QUANTIDADE_PESO
// 2.4 x 4 = 9.60 for P4, 4337.85 together. The item weights of the two shipped items take the
// ordered quantities instead, 4 and 2.5. Boxes of P1 are 1234.5 / 2 = 617.25, rounded to 617; P2
// shows the 3 shipped. After the 13 header fields, five fields repeat for each item, in product
// order.
const Campos o100 = {"               ",
                     " ",
                     "   ",
                     "10             ",
                     "O",
                     "2023",
                     "12",
                     "05",
                     "000000000000100",
                     "   ",
                     "00000001",
                     "PECAS; FILIAL SUL                       ",
                     "004337.85",
                     "P1             ",
                     "00000001234.500",
                     "000000000000000",
                     "0000000000000000",
                     "0617.00",
                     "P2             ",
                     "00000000004.000",
                     "000000000000000",
                     "0000000000000000",
                     "0003.00",
                     "P4             ",
                     "00000000002.500",
                     "000000000000000",
                     "0000000000000000",
                     "0005.00"};
// With no delivery date the issue date 2023-11-07 is used. A null quantity gives a zero total, a
// weight of fifteen zeros without a decimal point and a box count of 1. An order without a
// representative gets code zero and a blank name. P3 is inactive and still has its item here,
// though the product file leaves it out.
const Campos o101 = {"               ",
                     " ",
                     "   ",
                     "11             ",
                     "O",
                     "2023",
                     "11",
                     "07",
                     "000000000000101",
                     "   ",
                     "00000000",
                     "                                        ",
                     "000000.00",
                     "P3             ",
                     "000000000000000",
                     "000000000000000",
                     "0000000000000000",
                     "0001.00"};
// P1 is ordered here by unit but priced by weight: 2 units x net weight 0.455 = 0.910, and 0.910 x
// 1.005 = 0.91455 gives a total of 0.91, where a price per unit would give 2.01. Customer 12 is
// missing from the customer file, yet its order is written.
const Campos o103 = {"               ",
                     " ",
                     "   ",
                     "12             ",
                     "O",
                     "2023",
                     "12",
                     "31",
                     "000000000000103",
                     "   ",
                     "00000001",
                     "PECAS; FILIAL SUL                       ",
                     "000000.91",
                     "P1             ",
                     "00000000000.910",
                     "000000000000000",
                     "0000000000000000",
                     "0002.00"};
// 5 x 10.125 = 50.625 is rounded half up to 50.63, and the weight is 5 x 1000. Delivery place 0
// leaves the order with its own customer, 13.
const Campos o104 = {"               ",
                     " ",
                     "   ",
                     "13             ",
                     "O",
                     "2023",
                     "12",
                     "20",
                     "000000000000104",
                     "   ",
                     "00000002",
                     "Vendedor Dois                           ",
                     "000050.63",
                     "P2             ",
                     "00000005000.000",
                     "000000000000000",
                     "0000000000000000",
                     "0005.00"};

// Spaces around and inside the plate are dropped, and null capacities come out as zeros.
const Campos v9 = {
    "AAA0000             ", "000000000000009", "000", "000000000", "0000", "000", "0000000", "0000000000"};
// Capacities have two implied decimals: 1234.5 is written as 000123450 in nine digits and 0.5 as
// 0000000050 in ten.
const Campos v7 = {
    "ABC1D23             ", "000000000000007", "000", "000123450", "0000", "000", "0000000", "0000000050"};

// The start of the order writer's error message; the error's own text follows it. The carriage
// return is part of what is compared.
const QString erroPedidos =
    QStringLiteral("Não foi possível gerar o arquivo de remessa para pedidos! \rOcorreu o seguinte erro: ");

// The bytes of a line: its characters are all in Latin-1, which windows-1252 shares.
QByteArray linha(const Campos& campos) {
    // The constants are UTF-8, where an accented letter takes two bytes. Decoding first and
    // encoding again gives one byte per character, which is what the column widths count. A
    // character outside Latin-1 would not survive this, so expected text holds "?" in its place.
    QString texto;
    for (const char* campo : campos)
        texto += QString::fromUtf8(campo);
    return texto.toLatin1();
}

// The last line ends in CR LF like the others, so a file without its final line break does not
// match. An empty list gives no bytes at all.
QByteArray linhas(std::initializer_list<QByteArray> conteudo) {
    QByteArray bytes;
    for (const QByteArray& uma : conteudo)
        bytes += uma + "\r\n";
    return bytes;
}

QByteArray conteudo(const QString& caminho) {
    QFile arquivo(caminho);
    // The failure is recorded here because the empty result alone would look like an empty file,
    // which some tests expect. The file is opened without QIODevice::Text, so its line endings
    // reach the comparison unchanged.
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << caminho.toStdString();
        return {};
    }
    return arquivo.readAll();
}

// Runs a writer as its callers do: into a batch of its own, placed when the writer ends.
template <typename Escritor, typename... Argumentos>
QString grava(Escritor escritor, TDatabase& database, Progress& progress, const QString& diretorio,
              Argumentos&&... argumentos) {
    // The path the writer returns comes back through gravaLoteSemRegistro to the test. Forwarding
    // keeps the query objects as references, so the writer opens the test's own query and the test
    // can pass it to a second writer.
    return gravaLoteSemRegistro(diretorio, [&](LoteArquivos& lote) {
        return escritor(database, progress, lote, std::forward<Argumentos>(argumentos)...);
    });
}

} // namespace

// Gives a test a fresh folder, recorders for dialogs and progress, and a set of ticked orders and
// vehicles. The tests run once per backend, and dialect() tells the query builders which SQL to
// produce for the one in use.
class Remessa : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp does not leave this function, and without this
        // check the inserts would run on a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_pasta.isValid());
        for (const char* sql : fixture)
            host().exec(QString::fromUtf8(sql));
        // List 1 holds the ticked orders and list 2 the ticked vehicles. Order 200 is ticked
        // although it belongs to company 2, so the company filter alone can keep it out.
        for (int pedido : {100, 101, 102, 103, 104, 200})
            InsereClausulaIn(1, pedido);
        // 8 is ticked but inactive, while 10 is active but not ticked; the vehicle file must leave
        // out both, for different reasons.
        for (int veiculo : {7, 8, 9})
            InsereClausulaIn(2, veiculo);
    }

    TDatabase& database() { return module().Database1; }
    const SqlDialect& dialect() { return database().dialect(); }
    // Missing parents included: the writers create them.
    QString diretorio() const { return m_pasta.filePath(QStringLiteral("exportacao/remessa")); }
    // The path expected for a file written today: base name, the server's date as dd-MM-yyyy and a
    // suffix such as _1 when the plain name is taken. Separators are native because the writers
    // return their paths in that form.
    QString nome(const QString& base, const QString& sufixo = {}) {
        const QString data = DataHoraServidor().date().toString(QStringLiteral("dd-MM-yyyy"));
        return QDir::toNativeSeparators(
            QDir(diretorio()).filePath(QStringLiteral("%1-%2%3.txt").arg(base, data, sufixo)));
    }
    // System: a link to nothing counts too; Hidden: so does a temporary file left behind.
    QStringList arquivos() const {
        return QDir(diretorio()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }

    // GoogleTest builds a new object for each test, so file numbering starts afresh every time;
    // the folder and its contents are removed with the object.
    QTemporaryDir m_pasta;
    ScriptedDialogs m_dialogs;
    RecordingProgress m_progress;
};
// A TEST_P suite runs nothing until it is instantiated; this gives the tests below one run on
// PostgreSQL and one on SQLite.
INSTANTIATE_FOR_BOTH_BACKENDS(Remessa);

TEST_P(Remessa, CustomerFilesOneLinePerCustomerOfTheTickedOrders) {
    ConsultaRemessa clientes = qryRemessaCliente(dialect());
    // The company is not bound on the query here: the writer binds it from its argument 1.
    const QString caminho = grava(geraRemessaCliente, database(), m_progress, diretorio(), 1, clientes);
    EXPECT_EQ(caminho, nome(QStringLiteral("REMESSA_CLIENTE")));
    // Customer 10 once for its two orders; customer 12 left out for its state; the place's address for 11.
    const QByteArray fixo = linhas({linha(c10), linha(c11), linha(c13)});
    // 10 comes from orders 100 and 102, 11 from 101 and 13 from 104. Order 200 also names customer
    // 10 but belongs to company 2.
    EXPECT_EQ(conteudo(caminho), fixo);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());

    // Roadnet: a decimal comma in the coordinates, and the day's second file.
    const QString roadnet =
        grava(geraRemessaClienteRoadnet, database(), m_progress, diretorio(), 1, clientes);
    EXPECT_EQ(roadnet, nome(QStringLiteral("REMESSA_CLIENTE"), QStringLiteral("_1")));
    EXPECT_EQ(conteudo(roadnet), linhas({linha(c10Roadnet), linha(c11), linha(c13Roadnet)}));
    // The second writer must leave the first file's bytes as they were, besides choosing another
    // name.
    EXPECT_EQ(conteudo(caminho), fixo);
    // One message after two files: the plain customer writer shows none, the Roadnet one does.
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Arquivo gerado com sucesso!")});
}

TEST_P(Remessa, CustomerAddressesCutTheStreetOnlyForTheNumber) {
    const QString avenida = QStringLiteral("Avenida Presidente Juscelino Kubitschek de Oliveira"); // 51
    // The street gives way to the number and its comma: for 22, 47 letters, the comma and "12"
    // make 50, and dropping the comma leaves one blank at the end. A null or blank number takes no
    // room, so 20 and 21 keep 50 of the 51 letters. 23 fits with its 49, and 24 has a number
    // without a street.
    const struct {
        int codigo;
        QString rua;
        QVariant numero;
        const char* endereco; // as written, 50 characters
    } casos[] = {
        {20, avenida, QVariant(), "Avenida Presidente Juscelino Kubitschek de Oliveir"},
        {21, avenida, QStringLiteral("   "), "Avenida Presidente Juscelino Kubitschek de Oliveir"},
        {22, avenida, QStringLiteral("12"), "Avenida Presidente Juscelino Kubitschek de Oliv12 "},
        {23, avenida.left(49), QVariant(), "Avenida Presidente Juscelino Kubitschek de Olivei "},
        {24, QString(), QStringLiteral("15"), "15                                                "},
    };
    // Unticks the fixture's orders, so the files hold the five customers below and no others.
    LimpaClausulaIn(1);
    QList<QByteArray> esperadas;
    for (const auto& caso : casos) {
        SqlQuery cliente(database());
        cliente.prepare(
            QStringLiteral("INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, "
                           "NUMERO, SITUACAO) VALUES (:CODIGO, :NOME, :RUA, :NUMERO, 'A')"));
        cliente.bind(QStringLiteral("CODIGO"), caso.codigo);
        cliente.bind(QStringLiteral("NOME"), QStringLiteral("Cliente %1").arg(caso.codigo));
        // A null QString becomes a null QVariant, so that case 24 stores NULL for the street and
        // does not depend on how a null string is bound.
        cliente.bind(QStringLiteral("RUA"), caso.rua.isNull() ? QVariant() : QVariant(caso.rua));
        cliente.bind(QStringLiteral("NUMERO"), caso.numero);
        cliente.exec();
        // A customer is found through a ticked order, so each gets one: 920 to 924, clear of the
        // fixture's numbers.
        const int pedido = 900 + caso.codigo;
        host().exec(
            QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                           "CODIGO_CLIENTE) VALUES (%1, 1, 'A', %2)")
                .arg(pedido)
                .arg(caso.codigo));
        InsereClausulaIn(1, pedido);
        const QByteArray codigo = QByteArray::number(caso.codigo);
        // The padded temporaries live until the end of this statement, and linha has copied their
        // text by then, so passing their pointers is valid. Two digits and 13 blanks fill the
        // code's 15 characters; "Cliente 20" and 20 blanks fill the name's 30.
        esperadas.append(linha({"10", (codigo + "             ").constData(),
                                ("Cliente " + codigo + "                    ").constData(), caso.endereco,
                                "                              ", "                              ",
                                "                    ", "          ", "     ", "0", "          ", " ",
                                "          ", " ", "0000", "0000", "              "}));
    }
    QByteArray esperado;
    for (const QByteArray& uma : esperadas)
        esperado += uma + "\r\n";

    ConsultaRemessa clientes = qryRemessaCliente(dialect());
    EXPECT_EQ(conteudo(grava(geraRemessaCliente, database(), m_progress, diretorio(), 1, clientes)),
              esperado);
    // These customers have no coordinates, so the decimal comma has nothing to change and both
    // layouts give the same bytes.
    EXPECT_EQ(conteudo(grava(geraRemessaClienteRoadnet, database(), m_progress, diretorio(), 1, clientes)),
              esperado);
}

// A number longer than the street's room takes the whole address, cut to its 50 characters, instead of
// failing the query (or losing the cut on SQLite).
TEST_P(Remessa, CustomerAddressesGiveALongNumberTheWholeRoom) {
    // The host's house numbers may be longer than the 20 characters of this schema.
    if (GetParam() == TestBackend::PostgreSQL)
        host().exec(
            QStringLiteral("ALTER TABLE ZORVA_FIN.LOCAL_ENTREGA ALTER COLUMN NUMERO TYPE VARCHAR(80)"));
    // 45 digits and the comma make 46 characters, so this number stays whole, but not one letter
    // of its 30-character street is kept. The other number has 55 characters: after the comma
    // there is room for 49, and the rest is cut off.
    const QString numero45 = QString(45, u'9');
    const QString numero55 = QStringLiteral("1234567890").repeated(5) + QStringLiteral("ABCDE");
    host().exec(QStringLiteral("UPDATE ZORVA_FIN.LOCAL_ENTREGA SET ENDERECO = 'Avenida Historiador Rubens "
                               "Men', NUMERO = '%1' WHERE SEQUENCIAL_LOCAL_ENTREGA = 50")
                    .arg(numero45));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, "
                       "ENDERECO, NUMERO) VALUES (51, 13, 'Rua B', '%1')")
            .arg(numero55));
    host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                               "CODIGO_CLIENTE, SEQUENCIAL_LOCAL_ENTREGA) VALUES (111, 1, 'A', 13, 51)"));
    LimpaClausulaIn(1);
    InsereClausulaIn(1, 101);
    InsereClausulaIn(1, 111);
    ConsultaRemessa clientes = qryRemessaCliente(dialect());
    // The query is opened directly, without a writer, so the company has to be bound by hand.
    clientes.bind(QStringLiteral("CODIGO_EMPRESA"), 1);
    clientes.open(database());
    ASSERT_EQ(clientes.recordCount(), 2);
    // The query's text still has the comma between street and number; the writers drop it, as the
    // lines of the previous test show.
    EXPECT_EQ(clientes.texto(0, QStringLiteral("ENDERECO")), u',' + numero45);
    EXPECT_EQ(clientes.texto(1, QStringLiteral("ENDERECO")), u',' + numero55.left(49));
}

TEST_P(Remessa, ProductFilesOneLinePerItemOfAnActiveProduct) {
    ConsultaRemessa produtos = qryRemessaProduto();
    const QString caminho =
        grava(geraRemessaProduto, database(), m_progress, diretorio(), 1, ModoProduto::Remessa, produtos);
    // The lines below are P1, P4 and P2 of order 100, then P2 of 102, P1 of 103 and P2 of 104, so
    // a product is repeated for each item that has it. Arroz stands before Açúcar because "r"
    // comes before "ç" by character code, and both backends have to sort that way.
    EXPECT_EQ(caminho, nome(QStringLiteral("REMESSA_PRODUTO")));
    // By order, then description; the inactive product of order 101 is left out.
    EXPECT_EQ(conteudo(caminho), linhas({linha(p1), linha(p4), linha(p2), linha(p2), linha(p1), linha(p2)}));
    EXPECT_TRUE(m_dialogs.messages().isEmpty());

    const QString roadnet = grava(geraRemessaProdutoRoadnet, database(), m_progress, diretorio(), 1,
                                  ModoProduto::Remessa, produtos);
    // The Roadnet line has just the code and the description, each ended by ";". The description
    // is still cut to 30 characters but no longer padded, and it keeps its accents.
    const QByteArray arroz = linha({"P1;Arroz Tipo 1 Pacote Cinco Quil;"});
    const QByteArray feijao = linha({"P2;Feijão Carioca;"});
    EXPECT_EQ(conteudo(roadnet),
              linhas({arroz, linha({"P4;Açúcar Cristal;"}), feijao, feijao, arroz, feijao}));
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Arquivo gerado com sucesso!")});
}

TEST_P(Remessa, TheInitialLoadOpensTheProductQueryWithTheCallersParameters) {
    ConsultaRemessa produtos = qryRemessaProduto();
    // The query is bound to company 2 while the writer is told company 1. In this mode the
    // caller's binding has to win: the one line expected is P1 from order 200, the single order of
    // company 2.
    produtos.bind(QStringLiteral("CODIGO_EMPRESA"), 2);
    const QString caminho = grava(geraRemessaProduto, database(), m_progress, diretorio(), 1,
                                  ModoProduto::CargaInicial, produtos);
    EXPECT_EQ(conteudo(caminho), linhas({linha(p1)}));
    // The same writer shows no message in remittance mode, as the test before this one checks.
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Arquivo gerado com sucesso!")});
}

TEST_P(Remessa, OrderFilesWalkTheItemsOfEveryOrder) {
    ConsultaRemessa pedidos = qryRemessaPedido(dialect());
    ItensPedidoRemessa itens = qryRemessaItensPedido(dialect());
    // The writer goes through the orders and reads the items of each through the second query, so
    // an error in an item can come after earlier orders have been written.
    const QString caminho = grava(geraRemessaPedido, database(), m_progress, diretorio(), 1, pedidos, itens);
    EXPECT_EQ(caminho, nome(QStringLiteral("REMESSA_PEDIDO")));
    // By customer and order number; order 100 and its three items make one line of 322 characters.
    EXPECT_EQ(conteudo(caminho), linhas({linha(o102), linha(o100), linha(o101), linha(o103), linha(o104)}));
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Arquivos gerados com sucesso!")});

    // This writer makes two files but returns the path of Pedido alone; the test has to find
    // Produto by its name.
    const QString pedido =
        grava(geraRemessaPedidoRoadnet, database(), m_progress, diretorio(), 1, pedidos, itens);
    // The second weight of a line counts P1 and P4 only, the products with unit KG and class CCO.
    // Order 100 thus has 1234.5 + 4 + 2.5 = 1241 in the first and 1234.5 + 2.5 = 1237 in the
    // second. Its units are 617.25 unrounded + 3 + 7 shipped = 627.25. The first weight and the
    // units have no leading zero and no thousands separator, as in ",910" and ",25"; the second
    // weight has both, as in "0,910" and "1.237,000".
    EXPECT_EQ(pedido, nome(QStringLiteral("Pedido")));
    // The ";" in the representative's name shifts the fields after it.
    EXPECT_EQ(conteudo(pedido), linhas({"102;10;2;Vendedor Dois;250,000;0,000;,25",
                                        "100;10;1;PECAS; FILIAL SUL;1241,000;1.237,000;627,25",
                                        "101;11;;;;0,000;1,00", "103;12;1;PECAS; FILIAL SUL;,910;0,910;2,00",
                                        "104;13;2;Vendedor Dois;5000,000;0,000;5,00"}));
    // Items are numbered through the file, on from the previous order's.
    EXPECT_EQ(conteudo(nome(QStringLiteral("Produto"))),
              linhas({"102;P2;250,000;0,000;0,00;1", "100;P1;1234,500;1.234,500;617,00;2",
                      "100;P2;4,000;0,000;3,00;3", "100;P4;2,500;2,500;5,00;4", "101;P3;;0,000;1,00;5",
                      "103;P1;,910;0,910;2,00;6", "104;P2;5000,000;0,000;5,00;7"}));
    // One message per run, even when the run makes two files. In the Produto lines above the units
    // are rounded per item, 617.25 to 617,00 and 0.25 to 0,00, and P4 shows 5,00 where the order's
    // sum took the 7 shipped, so the two files need not add up to the same units.
    EXPECT_EQ(m_dialogs.texts(), (QStringList{QStringLiteral("Arquivos gerados com sucesso!"),
                                              QStringLiteral("Arquivos gerados com sucesso!")}));
}

TEST_P(Remessa, BoxesOfAQuotientOfExactlyAHalfRoundUpOnEveryBackend) {
    // Each quantity divided by its average weight; the first three are halves that binary division puts
    // just below (2.3 / 0.92 = 2.4999999999999996).
    const struct {
        // Quantity and average weight stay text up to the SQL literal, so the test adds no binary
        // rounding of its own.
        const char* quantidade;
        const char* pesoMedio;
        const char* pesoBruto;
        const char* caixas;
    } itens[] = {
        {"2.3", "0.92", "2.300", "3.00"},
        {"0.7", "0.2", ".700", "4.00"},
        {"0.35", "0.1", ".350", "4.00"},
        {"2.2", "0.92", "2.200", "2.00"},
    };
    // P6 has no weights, units or class, so what the files show comes from the order items alone.
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                       "SITUACAO) VALUES (6, 'P6', 'Granel', 0)"));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, NUMERO_PEDIDO, "
                       "SITUACAO, DATA_EMISSAO, DATA_ENTREGA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE) "
                       "VALUES (107, 1, 9000, 'A', '2023-12-01 00:00:00', '2023-12-22 00:00:00', 13, 2)"));
    // The header of the order line. Its total is 2.3 + 0.7 + 0.35 + 2.2 = 5.55 at a price of 1.
    // The item fields are added further down, once their texts exist.
    Campos fixo = {"               ",
                   " ",
                   "   ",
                   "13             ",
                   "O",
                   "2023",
                   "12",
                   "22",
                   "000000000000107",
                   "   ",
                   "00000002",
                   "Vendedor Dois                           ",
                   "000005.55"};
    QStringList produtos;
    int item = 20;
    std::vector<QByteArray> textos; // keeps the texts the expected fields point at
    // 2.3 / 0.92 is exactly 2.5 in decimals and must give 3 boxes. 2.2 / 0.92 = 2.39 must still
    // give 2, which would expose a correction that pushes too much upwards.
    for (const auto& dados : itens) {
        host().exec(
            QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                           "SEQUENCIAL_PRODUTO, EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, "
                           "PESO_MEDIO_ESTOQUE, VALOR_UNITARIO) VALUES (%1, 107, 6, 0, 'K', %2, %3, 1)")
                .arg(item)
                .arg(QString::fromLatin1(dados.quantidade), QString::fromLatin1(dados.pesoMedio)));
        // The same two texts serve both layouts. For the fixed line they are filled with zeros to
        // 15 and 7 characters, .700 to 00000000000.700; for the Roadnet item line the point
        // becomes a comma, ,700. Item keys 20 to 23 less 19 give the item numbers 1 to 4.
        textos.push_back(QByteArray(dados.pesoBruto).rightJustified(15, '0'));
        textos.push_back(QByteArray(dados.caixas).rightJustified(7, '0'));
        produtos << QStringLiteral("107;P6;%1;0,000;%2;%3")
                        .arg(QString::fromLatin1(dados.pesoBruto).replace(u'.', u','),
                             QString::fromLatin1(dados.caixas).replace(u'.', u','))
                        .arg(item - 19);
        ++item;
    }
    // Weights stand at even places and boxes at odd ones, hence the step of 2. fixo then holds
    // pointers into textos, which must stay unchanged until linha(fixo) has run.
    for (std::size_t i = 0; i < textos.size(); i += 2)
        fixo.insert(fixo.end(), {"P6             ", textos[i].constData(), "000000000000000",
                                 "0000000000000000", textos[i + 1].constData()});
    LimpaClausulaIn(1);
    InsereClausulaIn(1, 107);
    ConsultaRemessa pedidos = qryRemessaPedido(dialect());
    ItensPedidoRemessa itensPedido = qryRemessaItensPedido(dialect());

    EXPECT_EQ(
        conteudo(grava(geraRemessaPedido, database(), m_progress, diretorio(), 1, pedidos, itensPedido)),
        linhas({linha(fixo)}));
    // The order's units are summed unrounded: 2.5 + 3.5 + 3.5 + 2.3913...
    EXPECT_EQ(conteudo(grava(geraRemessaPedidoRoadnet, database(), m_progress, diretorio(), 1, pedidos,
                             itensPedido)),
              linhas({"107;13;2;Vendedor Dois;5,550;0,000;11,89"}));
    // join puts a break between the items but none after the last, so the final CR LF is added by
    // hand.
    EXPECT_EQ(QString::fromLatin1(conteudo(nome(QStringLiteral("Produto")))),
              produtos.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST_P(Remessa, VehicleFileOfTheChosenActiveVehiclesByPlate) {
    ConsultaRemessa veiculos = qryRemessaVeiculo();
    const QString caminho = grava(geraRemessaVeiculo, database(), m_progress, diretorio(), veiculos);
    // Sorted by plate and not by code: AAA0000 is vehicle 9 and comes before ABC1D23, vehicle 7.
    EXPECT_EQ(conteudo(caminho), linhas({linha(v9), linha(v7)}));
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Arquivo gerado com sucesso!")});
}

TEST_P(Remessa, ProgressFollowsTheRows) {
    ConsultaRemessa veiculos = qryRemessaVeiculo();
    const QString caminho = grava(geraRemessaVeiculo, database(), m_progress, diretorio(), veiculos);
    // Two vehicles set the maximum to 2, and the positions are the row numbers 0 and 1, each
    // followed by a refresh, so the bar does not reach its maximum. The second label names the
    // final path, which the writer must know before the rows are written.
    EXPECT_EQ(m_progress.events,
              (QStringList{QStringLiteral("label ..."), QStringLiteral("max 2"), QStringLiteral("refresh"),
                           QStringLiteral("label Gerando arquivo ") + caminho + QStringLiteral("..."),
                           QStringLiteral("pos 0"), QStringLiteral("refresh"), QStringLiteral("pos 1"),
                           QStringLiteral("refresh"), QStringLiteral("hide")}));
}

TEST_P(Remessa, EmptyQueriesGiveEmptyFilesAndTheWritersSuccessMessages) {
    LimpaClausulaIn(1);
    LimpaClausulaIn(2);
    // files lists the base names a writer must leave, the first being the one whose path it
    // returns. hides tells whether it hides the progress display at the end.
    struct Caso {
        const char* writer;
        std::function<QString()> gera;
        QStringList files;
        QStringList messages;
        bool hides;
    };
    const QString umGerado = QStringLiteral("Arquivo gerado com sucesso!");
    const QString doisGerados = QStringLiteral("Arquivos gerados com sucesso!");
    // writer is captured by value because it is a parameter of the outer lambda and is gone when
    // the inner one runs; a reference to it would dangle. The query is built inside, so a case
    // starts with one that has not been opened.
    const auto cliente = [&](auto writer) {
        return [&, writer] {
            ConsultaRemessa clientes = qryRemessaCliente(dialect());
            return grava(writer, database(), m_progress, diretorio(), 1, clientes);
        };
    };
    const auto produto = [&](auto writer, ModoProduto modo) {
        return [&, writer, modo] {
            ConsultaRemessa produtos = qryRemessaProduto();
            // The initial load takes its company from this binding and not from the writer's
            // argument; without it that case would have an unset parameter.
            produtos.bind(QStringLiteral("CODIGO_EMPRESA"), 1);
            return grava(writer, database(), m_progress, diretorio(), 1, modo, produtos);
        };
    };
    const auto pedido = [&](auto writer) {
        return [&, writer] {
            ConsultaRemessa pedidos = qryRemessaPedido(dialect());
            ItensPedidoRemessa itens = qryRemessaItensPedido(dialect());
            return grava(writer, database(), m_progress, diretorio(), 1, pedidos, itens);
        };
    };
    // The plain customer writer and the product writer in remittance mode finish without a
    // message, and the two customer writers leave the progress display unhidden. Empty queries
    // must not change either habit.
    const std::vector<Caso> casos = {
        {"geraRemessaCliente", cliente(geraRemessaCliente), {QStringLiteral("REMESSA_CLIENTE")}, {}, false},
        {"geraRemessaClienteRoadnet",
         cliente(geraRemessaClienteRoadnet),
         {QStringLiteral("REMESSA_CLIENTE")},
         {umGerado},
         false},
        {"geraRemessaProduto",
         produto(geraRemessaProduto, ModoProduto::Remessa),
         {QStringLiteral("REMESSA_PRODUTO")},
         {},
         true},
        {"geraRemessaProduto initial load",
         produto(geraRemessaProduto, ModoProduto::CargaInicial),
         {QStringLiteral("REMESSA_PRODUTO")},
         {umGerado},
         true},
        {"geraRemessaProdutoRoadnet",
         produto(geraRemessaProdutoRoadnet, ModoProduto::Remessa),
         {QStringLiteral("REMESSA_PRODUTO")},
         {umGerado},
         true},
        {"geraRemessaPedido",
         pedido(geraRemessaPedido),
         {QStringLiteral("REMESSA_PEDIDO")},
         {doisGerados},
         true},
        {"geraRemessaPedidoRoadnet",
         pedido(geraRemessaPedidoRoadnet),
         {QStringLiteral("Pedido"), QStringLiteral("Produto")},
         {doisGerados},
         true},
        {"geraRemessaVeiculo",
         [&] {
             ConsultaRemessa veiculos = qryRemessaVeiculo();
             return grava(geraRemessaVeiculo, database(), m_progress, diretorio(), veiculos);
         },
         {QStringLiteral("REMESSA_VEICULO")},
         {umGerado},
         true},
    };
    for (const Caso& caso : casos) {
        // A recorder for this case alone, so the messages compared below do not include those of
        // earlier cases.
        ScriptedDialogs dialogs;
        m_progress.events.clear();
        // Writers share base names such as REMESSA_CLIENTE. Without this the second would be
        // numbered _1, and the count of files below would include those of earlier cases.
        QDir(diretorio()).removeRecursively();
        EXPECT_EQ(caso.gera(), nome(caso.files.front())) << caso.writer;
        for (const QString& base : caso.files)
            EXPECT_EQ(conteudo(nome(base)), QByteArray()) << caso.writer << " " << base.toStdString();
        // The listing includes hidden files, so a temporary file left beside the expected ones
        // makes the count too high.
        EXPECT_EQ(arquivos().size(), caso.files.size()) << caso.writer;
        EXPECT_EQ(dialogs.texts(), caso.messages) << caso.writer;
        for (const ScriptedDialogs::Message& message : dialogs.messages())
            EXPECT_EQ(message.icon, Dialogs::Icon::Information) << caso.writer;
        EXPECT_EQ(m_progress.events.contains(QStringLiteral("hide")), caso.hides) << caso.writer;
        // The maximum is set even when there is nothing to write, so a case that skipped the
        // progress display altogether would fail here.
        EXPECT_TRUE(m_progress.events.contains(QStringLiteral("max 0"))) << caso.writer;
    }
}

TEST_P(Remessa, ASecondFileOfTheDayIsNumberedAndNothingIsOverwritten) {
    // QFile does not create missing folders, so the folder is made before the two files are put
    // into it.
    ASSERT_TRUE(QDir().mkpath(diretorio()));
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this lambda, not
    // the test. The file is closed when arquivo goes out of scope, so its bytes are written out
    // before the writer looks at the folder.
    const auto escreve = [](const QString& caminho, const QByteArray& bytes) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    };
    escreve(nome(QStringLiteral("REMESSA_VEICULO")), "primeiro");
    escreve(nome(QStringLiteral("REMESSA_VEICULO"), QStringLiteral("_1")), "segundo");
    ConsultaRemessa veiculos = qryRemessaVeiculo();
    const QString caminho = grava(geraRemessaVeiculo, database(), m_progress, diretorio(), veiculos);
    // The plain name and _1 are both taken, so the numbering has to go on to _2 and not stop at
    // the first suffix.
    EXPECT_EQ(caminho, nome(QStringLiteral("REMESSA_VEICULO"), QStringLiteral("_2")));
    EXPECT_EQ(conteudo(caminho), linhas({linha(v9), linha(v7)}));
    EXPECT_EQ(conteudo(nome(QStringLiteral("REMESSA_VEICULO"))), QByteArray("primeiro"));
    EXPECT_EQ(conteudo(nome(QStringLiteral("REMESSA_VEICULO"), QStringLiteral("_1"))), QByteArray("segundo"));
}

TEST_P(Remessa, AnErrorBeforeTheFileExistsIsShownAndStopsTheCallersOperation) {
    // A directory that cannot be made: its parent is a regular file (the tests may run as root, whom
    // permissions would not stop).
    const QString arquivoComum = m_pasta.filePath(QStringLiteral("comum"));
    QFile comum(arquivoComum);
    ASSERT_TRUE(comum.open(QIODevice::WriteOnly));
    comum.close();
    const QString semDiretorio = QDir(arquivoComum).filePath(QStringLiteral("sub"));

    struct Caso {
        const char* what;
        std::function<QString()> gera;
        QString message;
    };
    const std::vector<Caso> casos = {
        {"directory",
         [&] {
             ConsultaRemessa veiculos = qryRemessaVeiculo();
             return grava(geraRemessaVeiculo, database(), m_progress, semDiretorio, veiculos);
         },
         QStringLiteral(
             "Não foi possível gerar o arquivo de remessa para veículos! \rOcorreu o seguinte erro: "
             "Não foi possível criar o diretório \"%1\".")
             .arg(QDir::toNativeSeparators(semDiretorio))},
        {"query",
         [&] {
             // The writer fills :CODIGO_EMPRESA, while :SITUACAO is filled by no one. The folder
             // is the impossible one here too, yet the message is about the parameter, so the
             // query has to be opened before the folder is made.
             ConsultaRemessa clientes(
                 QStringLiteral("SELECT CODIGO_CLIENTE FROM ZORVA_FIN.CLIENTE WHERE "
                                "CODIGO_CLIENTE > :CODIGO_EMPRESA AND SITUACAO = :SITUACAO"));
             return grava(geraRemessaCliente, database(), m_progress, semDiretorio, 1, clientes);
         },
         QStringLiteral(
             "Não foi possível gerar o arquivo de remessa para clientes! \rOcorreu o seguinte erro: "
             "Parâmetro :SITUACAO não informado")},
    };
    for (const Caso& caso : casos) {
        // Declared inside the loop, so the single message expected below is this case's own.
        ScriptedDialogs dialogs;
        m_progress.events.clear();
        // Abort tells the caller to stop, while the reason goes to the user in the dialog checked
        // next.
        EXPECT_THROW(caso.gera(), Abort) << caso.what;
        ASSERT_EQ(dialogs.messages().size(), 1) << caso.what;
        // Only the start is compared, which allows further text after the expected message.
        EXPECT_TRUE(dialogs.messages().front().text.startsWith(caso.message))
            << caso.what << ": " << dialogs.messages().front().text.toStdString();
        EXPECT_EQ(dialogs.messages().front().icon, Dialogs::Icon::Error) << caso.what;
        // Both errors come before the writer has touched the progress display, so there is nothing
        // to hide again.
        EXPECT_TRUE(m_progress.events.isEmpty()) << caso.what;
    }
    EXPECT_FALSE(QFileInfo::exists(semDiretorio));
}

TEST_P(Remessa, ANameHeldByALinkToNothingIsTakenAndTheLinkLeftAlone) {
    const QString data = DataHoraServidor().date().toString(QStringLiteral("dd-MM-yyyy"));
    const QString alvo = m_pasta.filePath(QStringLiteral("alvo.txt"));
    ASSERT_TRUE(QDir().mkpath(diretorio()));
    // The first argument is the target, which does not exist, and the second is the link.
    // QFile::exists follows links and would report this name as free, so the writer needs another
    // way to notice that it is taken.
    ASSERT_TRUE(QFile::link(alvo, QDir(diretorio()).filePath(QStringLiteral("Produto-%1.txt").arg(data))));
    ConsultaRemessa pedidos = qryRemessaPedido(dialect());
    ItensPedidoRemessa itens = qryRemessaItensPedido(dialect());
    // Names are chosen file by file: Pedido keeps the plain name although Produto has to move on
    // to _1.
    EXPECT_EQ(grava(geraRemessaPedidoRoadnet, database(), m_progress, diretorio(), 1, pedidos, itens),
              nome(QStringLiteral("Pedido")));
    // Had the writer opened the link's name and written through it, the target would exist by now.
    EXPECT_FALSE(QFileInfo::exists(alvo));
    // The list is sorted by name, and "." comes before "_", so the link's plain name stands ahead
    // of the _1 file.
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("Pedido-%1.txt").arg(data),
                                       QStringLiteral("Produto-%1.txt").arg(data),
                                       QStringLiteral("Produto-%1_1.txt").arg(data)}));
    EXPECT_FALSE(conteudo(nome(QStringLiteral("Produto"), QStringLiteral("_1"))).isEmpty());
}

TEST_P(Remessa, AnUnknownCodePageIsAnErrorBeforeAnyFile) {
    // The variable belongs to the whole process and would reach later tests, so it has to be unset
    // again before this one ends.
    qputenv("ZORVA_ANSI_CODEPAGE", "utf-8");
    ConsultaRemessa produtos = qryRemessaProduto();
    // EXPECT_THROW lets the test go on when it fails, so the unset below is still reached;
    // ASSERT_THROW would return before it.
    EXPECT_THROW(
        grava(geraRemessaProduto, database(), m_progress, diretorio(), 1, ModoProduto::Remessa, produtos),
        Abort);
    qunsetenv("ZORVA_ANSI_CODEPAGE");
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral(
                                     "Não foi possível gerar o arquivo de remessa para produtos! \rOcorreu o "
                                     "seguinte erro: Página de código ANSI não suportada: \"utf-8\".")});
    // A folder that was never made lists as empty too, so this holds whether or not the writer got
    // as far as making it.
    EXPECT_TRUE(arquivos().isEmpty());
}

TEST_P(Remessa, AnErrorWhileWritingIsShownAndLeavesNoFileBehind) {
    // Order 106's item, shipped in bulk by weight with no weight anywhere, fails the item query only: the
    // order's own totals take the shipped quantity.
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SITUACAO) "
        "VALUES (5, 'P5', 'Sem Peso', 0)"));
    // Number 8000 for customer 13 puts this order after 104, whose number is 7000. It is therefore
    // the last one, and five orders come before the failure.
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, NUMERO_PEDIDO, SITUACAO, "
        "DATA_EMISSAO, DATA_ENTREGA, CODIGO_CLIENTE) VALUES (106, 1, 8000, 'A', "
        "'2023-12-01 00:00:00', '2023-12-21 00:00:00', 13)"));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                       "SEQUENCIAL_PRODUTO, EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_EXPEDIDO, "
                       "MODO_EMBARQUE, VALOR_UNITARIO) VALUES (10, 106, 5, 1, 'K', 2, 1, 'B', 1)"));
    InsereClausulaIn(1, 106);
    ConsultaRemessa pedidos = qryRemessaPedido(dialect());
    ItensPedidoRemessa itens = qryRemessaItensPedido(dialect());

    // The orders before 106 were written whole: a router must not read them as the whole remittance.
    EXPECT_THROW(grava(geraRemessaPedido, database(), m_progress, diretorio(), 1, pedidos, itens), Abort);
    // ASSERT, because the checks below call front(), which must not be used on an empty list.
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_TRUE(m_dialogs.messages().front().text.startsWith(erroPedidos));
    // SQLite's own division by zero yields NULL and no error, so the query has to bring about this
    // failure there itself, with the same words as PostgreSQL.
    EXPECT_TRUE(m_dialogs.messages().front().text.contains(QStringLiteral("division by zero")));
    EXPECT_EQ(m_dialogs.messages().front().icon, Dialogs::Icon::Error);
    // A hide event marks a run that reached its end; a writer that fails does not send one.
    EXPECT_FALSE(m_progress.events.contains(QStringLiteral("hide")));
    // Hidden files are listed too, so this also rules out a temporary file. The names found are
    // added to the failure text.
    EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(u' ').toStdString();

    // Two files: the Pedido file, complete by then, goes with the Produto file that failed.
    EXPECT_THROW(grava(geraRemessaPedidoRoadnet, database(), m_progress, diretorio(), 1, pedidos, itens),
                 Abort);
    // m_dialogs has been counting since the start of the test: one message from each of the two
    // failed writers.
    EXPECT_EQ(m_dialogs.messages().size(), 2);
    EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(u' ').toStdString();
}
