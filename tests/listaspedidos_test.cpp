#include "errors.h"
#include "librarydatabase.h"
#include "listaspedidos.h"
#include "pedidointegracao.h"
#include "recordingprogress.h"
#include "rowcachemodel.h"
#include "sessionservices.h"
#include "sqlquery.h"

#include <QMap>

namespace {

const char* fixture[] = {
    "INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM'), (2, 'DOIS'), (3, "
    "'TRES'), (4, 'QUATRO'), (5, 'CINCO')",
    // Company 2 has no parameters; 3 filters by delivery date; 4 has an unknown filter letter.
    "INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS, ROTEIRIZAR_PEDIDOS, "
    "ROTEIRIZAR_PEDIDOS_FILTRO) "
    "VALUES (1, 1, 'A', 'E'), (3, 3, 'A', 'T'), (4, 3, 'A', 'X'), (5, 3, 'A', 'E')",
    "INSERT INTO ZORVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo'), ('MT', 'Mato Grosso')",
    "INSERT INTO ZORVA_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (1, 'Varejo')",
    "INSERT INTO ZORVA_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Capital')",
    "INSERT INTO ZORVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, NOME_FANTAZIA) VALUES (1, 'Rep "
    "Ltda', 'Vendedor Um')",
    "INSERT INTO ZORVA_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
    "CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (1, 'Venda', 1), (2, 'Troca', NULL)",
    "INSERT INTO ZORVA_VEN.ENTIDADE (ID_ENTIDADE, TELEFONE) VALUES (1, '1133334444 r 98765432101234')",
    // 10 is a plain customer, 11 is in a state the host does not know, 12 has an unknown customer type.
    "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, ENDERECO, NUMERO, BAIRRO, "
    "CIDADE, UF, CEP, "
    "CGC, TIPO_PESSOA, ID_ENTIDADE, SEQUENCIAL_TIPO_CLIENTE, SEQUENCIAL_REGIAO_VENDA) VALUES "
    "(10, 'Mercado Bom Preço Ltda', 'Mercado Bom Preço Central', 'Av. Paulista', '1000', 'Bela Vista', 'São "
    "Paulo', 'SP', "
    "'01.310-100', '12.345.678/0001-90', 'J', 1, 1, 1), "
    "(11, 'Fora', 'Fora', 'Rua X', NULL, NULL, NULL, 'XX', NULL, NULL, 'F', NULL, 1, NULL), "
    "(12, 'Sem Tipo', 'Sem Tipo', 'Rua Y', NULL, NULL, NULL, 'SP', NULL, NULL, 'F', NULL, 99, NULL)",
    "INSERT INTO ZORVA_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, NUMERO, "
    "BAIRRO, CIDADE, UF, CEP) "
    "VALUES (50, 10, 'Rodovia BR-163 km 10', NULL, NULL, 'Sinop', 'MT', '78550-000')",
    "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, "
    "CODIGO_UNIDADE_PESO, "
    "CODIGO_UNIDADE_MEDIDA) VALUES (1, 'P1', 'Quilo', 2, 'KG', 'UN'), (2, 'P2', 'Unidade', 0.5, NULL, 'UN'), "
    "(3, 'P3', 'Sem peso', NULL, NULL, 'CX')",
};

// Orders of company 1 issued in December 2023 unless a column says otherwise.
struct Pedido {
    int numero;
    const char* colunas; // extra "COLUMN = value" pairs, SQL
};

const Pedido pedidos[] = {
    {100, "HORA_INICIAL = 8, HORA_FINAL = 9.5, OBSERVACAO = 'Entregar pela manhã, portão azul'"},
    {101, ""},                        // every item labelled: in no list
    {102, "SITUACAO_SINTEGRA = 'B'"}, // blocked: inconsistent list only
    {103, "SITUACAO = 'C'"},          // sent, then cancelled: sent list only
    {104, "FECHADO = 0"},
    {105, "SITUACAO = 'P'"},                               // not the situation the company routes
    {106, "CODIGO_CLIENTE = 11"},                          // customer's state unknown to the host
    {107, "CODIGO_CLIENTE = 12, SITUACAO_SINTEGRA = 'B'"}, // unknown customer type: only the inconsistent
                                                           // list ignores it
    {108, "CODIGO_CLIENTE = 11, CODIGO_CLIENTE_REMESSA = 10, SEQUENCIAL_LOCAL_ENTREGA = 50, "
          "SITUACAO_SINTEGRA = 'N'"},
    {109,
     "DATA_EMISSAO = '2023-12-31 23:59:59', SEQUENCIAL_LOCAL_ENTREGA = 0, SEQUENCIAL_CATEGORIA_PEDIDO = 2"},
    {110, "DATA_EMISSAO = '2024-01-01 00:00:00'"},
    {111, "DATA_EMISSAO = '2023-11-30 23:59:59'"},
    {112, "SITUACAO = 'R'"},
    {300, "CODIGO_EMPRESA = 3, DATA_EMISSAO = '2023-10-01 00:00:00', DATA_ENTREGA = '2023-12-20 10:00:00'"},
    {301, "CODIGO_EMPRESA = 3, DATA_ENTREGA = '2024-02-01 00:00:00'"},
    {200, "CODIGO_EMPRESA = 2"},
    {400, "CODIGO_EMPRESA = 4"},
};

// One order per case of the computed columns, each with one item (P1 weighs 2 kg, P2 0.5 and is not
// weighed in kg, P3 has no weight).
struct Calculo {
    int numero;
    const char* item; // EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO,
                      // PESO_MEDIO_ESTOQUE, MODO_EMBARQUE, VALOR_UNITARIO, SEQUENCIAL_PRODUTO
    QVariant qtde;
    QVariant peso;
    double valor;
};

const Calculo calculos[] = {
    {500, "1, 'U', 5, 3, 7.5, NULL, NULL, 10, 1", 3.0, 10.0,
     75.0}, // null shipping mode is not "other than B"
    {501, "1, 'U', 5, 0, NULL, NULL, 'A', 10, 2", 5.0, 5.0, 50.0},
    {502, "1, 'K', 12.5, NULL, 12, 2.5, 'B', 3, 1", 12.5, 12.5, 36.0},
    {503, "0, 'U', NULL, NULL, NULL, NULL, NULL, 4, 2", 1.0, QVariant(), 0.0},
    {504, "0, 'K', 1.5, NULL, NULL, 2, NULL, 2.1, 3", 1.0, 1.5, 3.15}, // less than one volume counts one
    {505, "0, 'K', 10, NULL, NULL, NULL, NULL, 1.005, 1", 5.0, 10.0, 10.05},
    {506, "0, 'U', 3, NULL, NULL, NULL, NULL, 1.255, 1", 3.0, 6.0, 7.53},
};

using Rows = QMap<qlonglong, QVariantMap>;

} // namespace

class OrderLists : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* sql : fixture)
            host().exec(QString::fromUtf8(sql));
        int item = 1;
        const auto addOrder = [&](int numero, const QString& colunas) {
            host().exec(
                QStringLiteral(
                    "INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, "
                    "DATA_EMISSAO, DATA_ENTREGA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
                    "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (%1, 1, 'A', 1, '2023-12-10 09:00:00', "
                    "'2023-12-12 00:00:00', 10, 1, 1)")
                    .arg(numero));
            if (!colunas.isEmpty())
                host().exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET %1 WHERE SEQUENCIAL_PEDIDO = %2")
                                .arg(colunas)
                                .arg(numero));
        };
        for (const Pedido& pedido : pedidos) {
            addOrder(pedido.numero, QString::fromUtf8(pedido.colunas));
            host().exec(
                QStringLiteral(
                    "INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                    "SEQUENCIAL_PRODUTO, EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, ROTULO) "
                    "VALUES (%1, %2, 2, 0, 'U', 1, 1, %3)")
                    .arg(item++)
                    .arg(pedido.numero)
                    .arg(pedido.numero == 101 ? QStringLiteral("'R1'") : QStringLiteral("NULL")));
        }
        // A labelled item still counts in the totals of an order that has an unlabelled one.
        host().exec(
            QStringLiteral(
                "INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                "SEQUENCIAL_PRODUTO, EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, ROTULO) "
                "VALUES (%1, 100, 2, 0, 'U', 2, 1, 'R9')")
                .arg(item++));
        for (const Calculo& calculo : calculos) {
            addOrder(calculo.numero, {});
            host().exec(
                QStringLiteral(
                    "INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                    "EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO, "
                    "PESO_MEDIO_ESTOQUE, MODO_EMBARQUE, VALOR_UNITARIO, SEQUENCIAL_PRODUTO) VALUES (%1, %2, "
                    "%3)")
                    .arg(item++)
                    .arg(calculo.numero)
                    .arg(QString::fromUtf8(calculo.item)));
        }
        host().exec(QStringLiteral(
            "INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, "
            "SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (1000, 103, 'A', 'E', 'PED1.txt')"));
    }

    Rows open(const ListQuery& lista, int empresa, const QDate& inicio = QDate(2023, 12, 1),
              const QDate& fim = QDate(2023, 12, 31)) {
        SqlQuery query(module().Database1);
        query.prepare(lista.sql);
        query.bindUsed({{QStringLiteral("CODIGO_EMPRESA"), empresa},
                        {QStringLiteral("DATA_INICIAL"), QDateTime(inicio, QTime(0, 0))},
                        {QStringLiteral("DATA_FINAL"), QDateTime(fim, QTime(0, 0))}});
        query.exec();
        Rows rows;
        while (query.next()) {
            QVariantMap row;
            for (int i = 0; i < query.columnCount(); ++i)
                row.insert(query.record().fieldName(i).toUpper(), query.value(i));
            rows.insert(row.value(QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong(), row);
        }
        return rows;
    }

    const SqlDialect& dialect() { return module().Database1.dialect(); }

    // An order of company 1 in the period, with one unlabelled item, changed by "COLUMN = value" pairs.
    void inserePedido(int numero, const QString& colunas) {
        host().exec(
            QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                           "FECHADO, DATA_EMISSAO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
                           "SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (%1, 1, 'A', 1, '2023-12-10 09:00:00', "
                           "10, 1, 1)")
                .arg(numero));
        host().exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET %1 WHERE SEQUENCIAL_PEDIDO = %2")
                        .arg(colunas)
                        .arg(numero));
        insereItem(numero, QStringLiteral("2, 0, 'U', 1"));
    }
    // An item: SEQUENCIAL_PRODUTO, EXPEDIDO, TIPO_UNIDADE_MEDIDA and QUANTIDADE as SQL values.
    void insereItem(int numero, const QString& valores) {
        host().exec(
            QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                           "SEQUENCIAL_PRODUTO, EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE) VALUES (%1, "
                           "%2, %3)")
                .arg(++m_item)
                .arg(numero)
                .arg(valores));
    }

    int m_item = 10000;
};
INSTANTIATE_FOR_BOTH_BACKENDS(OrderLists);

TEST_P(OrderLists, WhichOrdersEachListHolds) {
    const auto numeros = [](const Rows& rows) {
        QList<qlonglong> keys = rows.keys();
        return keys;
    };
    const QList<qlonglong> calculados = {500, 501, 502, 503, 504, 505, 506};
    EXPECT_EQ(numeros(open(sqlPedidosPendentes(dialect()), 1)),
              (QList<qlonglong>{100, 108, 109} + calculados));
    EXPECT_EQ(numeros(open(sqlPedidosInconsistentes(dialect()), 1)), (QList<qlonglong>{102, 107}));
    EXPECT_EQ(numeros(open(sqlPedidosEnviados(dialect()), 1)), QList<qlonglong>{103});
    EXPECT_EQ(numeros(open(sqlPedidosPendentes(dialect()), 3)), QList<qlonglong>{300});
    for (int empresa : {2, 4}) {
        EXPECT_TRUE(open(sqlPedidosPendentes(dialect()), empresa).isEmpty()) << empresa;
        EXPECT_TRUE(open(sqlPedidosInconsistentes(dialect()), empresa).isEmpty()) << empresa;
        EXPECT_TRUE(open(sqlPedidosEnviados(dialect()), empresa).isEmpty()) << empresa;
    }
}

TEST_P(OrderLists, RowColumns) {
    const Rows pendentes = open(sqlPedidosPendentes(dialect()), 1);
    const QVariantMap& o100 = pendentes[100];
    EXPECT_EQ(o100[QStringLiteral("SELECIONADO")].toInt(), 0);
    EXPECT_TRUE(o100[QStringLiteral("PEDIDO_INATIVO")].isNull());
    EXPECT_EQ(o100[QStringLiteral("OBSERVACAO_PEDIDO")].toString(), QStringLiteral("Entregar pela manhã,"));
    EXPECT_DOUBLE_EQ(o100[QStringLiteral("TEMPO_SERVICO")].toDouble(), 1.5);
    EXPECT_EQ(o100[QStringLiteral("ENDERECO")].toString(), QStringLiteral("Av. Paulista, 1000"));
    EXPECT_EQ(o100[QStringLiteral("ESTADO")].toString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(o100[QStringLiteral("CEP")].toString(), QStringLiteral("01310100"));
    EXPECT_EQ(o100[QStringLiteral("TELEFONE")].toString(), QStringLiteral("11333344449876543210"));
    EXPECT_EQ(o100[QStringLiteral("FAX")].toString(), o100[QStringLiteral("TELEFONE")].toString());
    EXPECT_EQ(o100[QStringLiteral("ID_ENTRADA")].toString(), QStringLiteral("A"));
    EXPECT_EQ(o100[QStringLiteral("NOME")].toString(), QStringLiteral("Capital"));
    EXPECT_EQ(o100[QStringLiteral("REPRESENTANTE")].toString(), QStringLiteral("Vendedor Um"));
    EXPECT_EQ(o100[QStringLiteral("CONSULTA_SEFAZ")].toInt(), 1);
    EXPECT_EQ(o100[QStringLiteral("DESCRICAO_TIPO_CLIENTE")].toString(), QStringLiteral("Varejo"));
    EXPECT_EQ(o100[QStringLiteral("CGC")].toString(), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(o100[QStringLiteral("DATA_EMISSAO")].toDateTime(), QDateTime(QDate(2023, 12, 10), QTime(9, 0)));
    // Labelled items count in the totals too.
    EXPECT_DOUBLE_EQ(o100[QStringLiteral("TOTAL_QTDE")].toDouble(), 3);

    // The remittance customer and the delivery location's address.
    const QVariantMap& o108 = pendentes[108];
    EXPECT_EQ(o108[QStringLiteral("CODIGO_CLIENTE")].toLongLong(), 10);
    EXPECT_EQ(o108[QStringLiteral("ENDERECO")].toString(), QStringLiteral("Rodovia BR-163 km 10"));
    EXPECT_EQ(o108[QStringLiteral("NUMERO")].toString(), QStringLiteral("0"));
    EXPECT_EQ(o108[QStringLiteral("BAIRRO")].toString(), QStringLiteral(" "));
    EXPECT_EQ(o108[QStringLiteral("CIDADE")].toString(), QStringLiteral("Sinop"));
    EXPECT_EQ(o108[QStringLiteral("ESTADO")].toString(), QStringLiteral("Mato Grosso"));
    EXPECT_EQ(o108[QStringLiteral("CEP")].toString(), QStringLiteral("78550000"));
    EXPECT_EQ(o108[QStringLiteral("OBSERVACAO_PEDIDO")].toString(), QStringLiteral("Mercado Bom Preço Ce"));
    EXPECT_DOUBLE_EQ(o108[QStringLiteral("TEMPO_SERVICO")].toDouble(), 20);

    // Location 0 means none; a category without a registry flag asks for no check.
    EXPECT_EQ(pendentes[109][QStringLiteral("ENDERECO")].toString(), QStringLiteral("Av. Paulista, 1000"));
    EXPECT_EQ(pendentes[109][QStringLiteral("CONSULTA_SEFAZ")].toInt(), 0);

    const Rows inconsistentes = open(sqlPedidosInconsistentes(dialect()), 1);
    EXPECT_EQ(inconsistentes[102][QStringLiteral("SITUACAO_SINTEGRA")].toString(),
              QStringLiteral("Bloqueado na SEFAZ"));
    EXPECT_FALSE(inconsistentes[102].contains(QStringLiteral("CONSULTA_SEFAZ")));

    const Rows enviados = open(sqlPedidosEnviados(dialect()), 1);
    EXPECT_EQ(enviados[103][QStringLiteral("PEDIDO_INATIVO")].toString(), QStringLiteral("S"));
    EXPECT_EQ(enviados[103][QStringLiteral("NOME_ARQUIVO")].toString(), QStringLiteral("PED1.txt"));
    EXPECT_FALSE(enviados[103].contains(QStringLiteral("SITUACAO_SINTEGRA")));
    EXPECT_FALSE(enviados[103].contains(QStringLiteral("SEQUENCIAL_ROMANEIO")));
}

TEST_P(OrderLists, ComputedVolumesWeightsAndValues) {
    const Rows pendentes = open(sqlPedidosPendentes(dialect()), 1);
    for (const Calculo& c : calculos) {
        const QVariantMap& row = pendentes[c.numero];
        EXPECT_EQ(row[QStringLiteral("TOTAL_QTDE")].isNull(), c.qtde.isNull()) << c.numero;
        EXPECT_NEAR(row[QStringLiteral("TOTAL_QTDE")].toDouble(), c.qtde.toDouble(), 1e-9) << c.numero;
        EXPECT_EQ(row[QStringLiteral("TOTAL_PESO")].isNull(), c.peso.isNull()) << c.numero;
        EXPECT_NEAR(row[QStringLiteral("TOTAL_PESO")].toDouble(), c.peso.toDouble(), 1e-9) << c.numero;
        EXPECT_NEAR(row[QStringLiteral("VALOR_TOTAL")].toDouble(), c.valor, 1e-9) << c.numero;
    }
}

TEST_P(OrderLists, AVolumeWithoutAnyWeightFailsTheListOnEveryBackend) {
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, "
                       "DATA_EMISSAO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO) "
                       "VALUES (900, 5, 'A', 1, '2023-12-10 00:00:00', 10, 1, 1)"));
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
        "EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE) VALUES (9000, 900, 3, 0, 'K', 2)"));
    EXPECT_THROW(open(sqlPedidosPendentes(dialect()), 5), DatabaseError);
}

// An order list is read with the progress panel up and painted first; the panel goes also when the list
// fails.
TEST_P(OrderLists, AListIsReadUnderTheProgressPanel) {
    RowCacheModel lista(module().Database1);
    lista.setSql(sqlPedidosPendentes(dialect()));
    RecordingProgress progresso;
    abreListaPedidos(lista, 1, QDate(2023, 12, 1), QDate(2023, 12, 31), progresso);
    EXPECT_EQ(lista.rowCount(), 10);
    const QStringList eventos = {QStringLiteral("pos 0"), QStringLiteral("label Localizando os pedidos..."),
                                 QStringLiteral("show"), QStringLiteral("refresh"), QStringLiteral("hide")};
    EXPECT_EQ(progresso.events, eventos);

    insereItem(100, QStringLiteral("3, 0, 'K', 2"));
    progresso.events.clear();
    EXPECT_THROW(abreListaPedidos(lista, 1, QDate(2023, 12, 1), QDate(2023, 12, 31), progresso), Error);
    EXPECT_FALSE(lista.isOpen());
    EXPECT_EQ(progresso.events, eventos);
}

TEST_P(OrderLists, AListThatCannotCountVolumesNamesTheProductsWithoutWeight) {
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) VALUES "
        "(20, 'P20', 'Granel sem peso', NULL), (21, 'P21', 'Peso no item', NULL), "
        "(22, 'P22', 'Expedido sem peso', NULL), (23, 'P23', 'Bloqueado sem peso', NULL), "
        "(24, 'P24', 'Enviado sem peso', NULL), (25, 'P25', 'Fora do período', NULL)"));
    // Company 5 issues by date like company 1; its orders 910 and 911 are pending, 912 is blocked, 913 sent
    // and 914 issued after the period.
    for (const auto& [numero, colunas] :
         {std::pair{910, "CODIGO_EMPRESA = 5"}, std::pair{911, "CODIGO_EMPRESA = 5"},
          std::pair{912, "CODIGO_EMPRESA = 5, SITUACAO_SINTEGRA = 'B'"}, std::pair{913, "CODIGO_EMPRESA = 5"},
          std::pair{914, "CODIGO_EMPRESA = 5, DATA_EMISSAO = '2024-02-01 00:00:00'"}})
        inserePedido(numero, QString::fromLatin1(colunas));
    insereItem(910, QStringLiteral("3, 0, 'K', 2"));
    insereItem(910, QStringLiteral("20, 0, 'K', 1"));
    insereItem(910, QStringLiteral("22, 1, 'K', 1"));   // shipped: its units are its quantity
    insereItem(910, QStringLiteral("3, 0, 'K', NULL")); // no quantity, nothing to divide
    insereItem(911, QStringLiteral("3, 0, 'K', 1"));
    insereItem(911, QStringLiteral("21, 0, 'K', 3"));
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO SET PESO_MEDIO_ESTOQUE = 1.5 WHERE "
                               "SEQUENCIAL_PRODUTO = 21"));
    insereItem(912, QStringLiteral("23, 0, 'K', 1"));
    insereItem(913, QStringLiteral("24, 0, 'K', 1"));
    insereItem(914, QStringLiteral("25, 0, 'K', 1"));
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, "
        "SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (1001, 913, 'A', 'E', 'PED2.txt')"));

    const QString semPeso = QStringLiteral(
        "Há item de pedido sem peso médio e sem peso líquido do produto: não foi possível calcular "
        "os volumes. Verifique o cadastro do produto.");
    const struct {
        const char* lista;
        ListQuery consulta;
        QString mensagem;
    } casos[] = {
        {"pending", sqlPedidosPendentes(dialect()),
         semPeso + QStringLiteral("\nP20 - Granel sem peso\nP3 - Sem peso")},
        {"inconsistent", sqlPedidosInconsistentes(dialect()),
         semPeso + QStringLiteral("\nP23 - Bloqueado sem peso")},
        {"sent", sqlPedidosEnviados(dialect()), semPeso + QStringLiteral("\nP24 - Enviado sem peso")},
    };
    for (const auto& caso : casos) {
        RowCacheModel lista(module().Database1);
        lista.setSql(caso.consulta);
        lista.setParam(QStringLiteral("CODIGO_EMPRESA"), 5);
        lista.setParam(QStringLiteral("DATA_INICIAL"), QDateTime(QDate(2023, 12, 1), QTime(0, 0)));
        lista.setParam(QStringLiteral("DATA_FINAL"), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
        try {
            lista.open();
            ADD_FAILURE() << caso.lista << " list opened";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), caso.mensagem) << caso.lista;
        }
        EXPECT_FALSE(lista.isOpen()) << caso.lista;
    }

    // With the weights completed the lists open.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.PRODUTO SET PESO_LIQUIDO = 1 WHERE PESO_LIQUIDO IS NULL"));
    RowCacheModel pendentes(module().Database1);
    pendentes.setSql(sqlPedidosPendentes(dialect()));
    pendentes.setParam(QStringLiteral("CODIGO_EMPRESA"), 5);
    pendentes.setParam(QStringLiteral("DATA_INICIAL"), QDateTime(QDate(2023, 12, 1), QTime(0, 0)));
    pendentes.setParam(QStringLiteral("DATA_FINAL"), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
    pendentes.open();
    EXPECT_EQ(pendentes.rowCount(), 2);
}

TEST_P(OrderLists, DatesStoredWithoutATimeCountByTheirDay) {
    // Company 5 by billing date, company 1 by issue date, company 3 by delivery date.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET ROTEIRIZAR_PEDIDOS_FILTRO = 'F' WHERE "
                               "CODIGO_EMPRESA = 5"));
    const struct {
        int numero;
        int empresa;
        const char* coluna;
        const char* data;
        bool listado;
    } casos[] = {
        {920, 1, "DATA_EMISSAO", "2023-12-01", true},      {921, 1, "DATA_EMISSAO", "2023-12-31", true},
        {922, 1, "DATA_EMISSAO", "2023-11-30", false},     {923, 1, "DATA_EMISSAO", "2024-01-01", false},
        {924, 3, "DATA_ENTREGA", "2023-12-01", true},      {925, 5, "DATA_FATURAMENTO", "2023-12-01", true},
        {926, 5, "DATA_FATURAMENTO", "2023-11-30", false},
    };
    for (const auto& caso : casos)
        inserePedido(caso.numero, QStringLiteral("CODIGO_EMPRESA = %1, %2 = '%3'")
                                      .arg(caso.empresa)
                                      .arg(QString::fromLatin1(caso.coluna), QString::fromLatin1(caso.data)));
    QMap<int, Rows> porEmpresa;
    for (int empresa : {1, 3, 5})
        porEmpresa.insert(empresa, open(sqlPedidosPendentes(dialect()), empresa));
    for (const auto& caso : casos)
        EXPECT_EQ(porEmpresa[caso.empresa].contains(caso.numero), caso.listado) << caso.numero;
    // A period of one day holds the date of that day.
    EXPECT_TRUE(
        open(sqlPedidosPendentes(dialect()), 1, QDate(2023, 12, 1), QDate(2023, 12, 1)).contains(920));
}

TEST_P(OrderLists, TheAddressIsTheStreetAndTheNumberWhenThereIsOne) {
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, UF, "
        "SEQUENCIAL_TIPO_CLIENTE) VALUES (20, 'Só número', NULL, '15', 'SP', 1), "
        "(21, 'Só rua', 'Rua das Flores', NULL, 'SP', 1), (22, 'Sem endereço', NULL, NULL, 'SP', 1)"));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, "
                       "ENDERECO, NUMERO, UF) VALUES (51, 10, NULL, '7', 'SP')"));
    inserePedido(930, QStringLiteral("CODIGO_CLIENTE = 20"));
    inserePedido(931, QStringLiteral("CODIGO_CLIENTE = 21"));
    inserePedido(932, QStringLiteral("CODIGO_CLIENTE = 22"));
    inserePedido(933, QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA = 51"));
    inserePedido(934, QStringLiteral("CODIGO_CLIENTE = 20, SITUACAO_SINTEGRA = 'B'"));
    inserePedido(935, QStringLiteral("CODIGO_CLIENTE = 20"));
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, "
        "SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (1001, 935, 'A', 'E', 'PED2.txt')"));

    const Rows pendentes = open(sqlPedidosPendentes(dialect()), 1);
    const Rows inconsistentes = open(sqlPedidosInconsistentes(dialect()), 1);
    const Rows enviados = open(sqlPedidosEnviados(dialect()), 1);
    const struct {
        const Rows& lista;
        int numero;
        QVariant endereco;
    } casos[] = {
        {pendentes, 930, QStringLiteral(", 15")},
        {pendentes, 931, QStringLiteral("Rua das Flores")},
        {pendentes, 932, QVariant()},
        {pendentes, 933, QStringLiteral(", 7")}, // the delivery location's
        {pendentes, 100, QStringLiteral("Av. Paulista, 1000")},
        {inconsistentes, 934, QStringLiteral(", 15")},
        {enviados, 935, QStringLiteral(", 15")},
    };
    for (const auto& caso : casos) {
        ASSERT_TRUE(caso.lista.contains(caso.numero)) << caso.numero;
        const QVariant endereco = caso.lista[caso.numero][QStringLiteral("ENDERECO")];
        EXPECT_EQ(endereco.isNull(), caso.endereco.isNull()) << caso.numero;
        EXPECT_EQ(endereco.toString(), caso.endereco.toString()) << caso.numero;
    }
}

TEST_P(OrderLists, ReturnsOfThePeriodByDay) {
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, "
                       "DATA_IMPORTACAO, SITUACAO) VALUES (7, 1, '2023-12-31 18:00:00', 'F'), "
                       "(6, 1, '2023-12-01 00:00:00', 'P'), (8, 1, '2024-01-01 00:00:00', 'F'), (9, 2, "
                       "'2023-12-05 10:00:00', 'F')"));
    SqlQuery query(module().Database1);
    query.prepare(sqlRetornos(dialect()));
    query.bind(QStringLiteral("codigo_empresa"), 1);
    query.bind(QStringLiteral("data_inicial"), QDateTime(QDate(2023, 12, 1), QTime(15, 0)));
    query.bind(QStringLiteral("data_final"), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
    query.exec();
    QStringList seen;
    while (query.next())
        seen << query.value(QStringLiteral("id_retorno_roteirizador")).toString() + u':' +
                    query.value(QStringLiteral("situacaoDesc")).toString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("6:Pendente"), QStringLiteral("7:Finalizado")}));
}

TEST_P(OrderLists, SendingTwiceUpdatesTheOneRowAndDrawsEachTime) {
    int refreshes = 0;
    const qint64 before = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_PEDIDO_INTEGRACAO"));
    atualizaPedidoIntegracao(module().Database1,
                             {{QStringLiteral("            100"), QStringLiteral("A"), QStringLiteral("E")}},
                             QStringLiteral("PED-1.txt"), [&] { ++refreshes; });
    atualizaPedidoIntegracao(module().Database1,
                             {{QStringLiteral("100"), QStringLiteral("C"), QStringLiteral("E")}},
                             QStringLiteral("PED-2.txt"), [&] { ++refreshes; });
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(host()
                  .exec(QStringLiteral(
                      "SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 100"))
                  .toInt(),
              1);
    EXPECT_EQ(host()
                  .exec(QStringLiteral("SELECT ID_PEDIDO_INTEGRACAO || SITUACAO_PEDIDO || NOME_ARQUIVO FROM "
                                       "ZORVA_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = 100"))
                  .toString(),
              QStringLiteral("%1CPED-2.txt").arg(before + 1));
    EXPECT_EQ(ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_PEDIDO_INTEGRACAO")), before + 3);
    // Once sent, the order leaves the pending list for the sent one.
    EXPECT_FALSE(open(sqlPedidosPendentes(dialect()), 1).contains(100));
    EXPECT_TRUE(open(sqlPedidosEnviados(dialect()), 1).contains(100));
}

TEST_P(OrderLists, AFailingOrderStopsTheMarkingAndKeepsTheOnesBefore) {
    int refreshes = 0;
    EXPECT_THROW(atualizaPedidoIntegracao(module().Database1,
                                          {{QStringLiteral("100"), QStringLiteral("A"), QStringLiteral("E")},
                                           {QStringLiteral("abc"), QStringLiteral("A"), QStringLiteral("E")},
                                           {QStringLiteral("108"), QStringLiteral("A"), QStringLiteral("E")}},
                                          QStringLiteral("PED.txt"), [&] { ++refreshes; }),
                 Error);
    EXPECT_EQ(refreshes, 1);
    // Order 100 is recorded besides the row of order 103 the fixture has.
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO_INTEGRACAO")).toInt(), 2);
}

TEST_P(OrderLists, VisilogCustomersAreLookedUpAndUpserted) {
    EXPECT_TRUE(situacoesClientesIntegrados(module().Database1, {10}).isEmpty());
    atualizaClienteIntegracao(module().Database1, {{QStringLiteral("10"), QStringLiteral("E")}},
                              QStringLiteral("CLI1.xls"));
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.CLIENTE_INTEGRACAO SET SITUACAO_INTEGRACAO = 'P'"));
    EXPECT_EQ(situacoesClientesIntegrados(module().Database1, {10, 11}),
              (QHash<qlonglong, QString>{{10, QStringLiteral("P")}}));
    atualizaClienteIntegracao(module().Database1, {{QStringLiteral("10"), QStringLiteral("E")}},
                              QStringLiteral("CLI2.xls"));
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.CLIENTE_INTEGRACAO")).toInt(), 1);
    EXPECT_EQ(host()
                  .exec(QStringLiteral(
                      "SELECT SITUACAO_INTEGRACAO || NOME_ARQUIVO FROM ZORVA_VEN.CLIENTE_INTEGRACAO"))
                  .toString(),
              QStringLiteral("ECLI2.xls"));
}

// More customers than one statement takes are read list by list, a record without a status as empty.
TEST_P(OrderLists, VisilogCustomersAreLookedUpInListsOfAnyLength) {
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, "
                       "SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (1, 5, 'E', 'a.xls'), "
                       "(2, 700, 'P', 'b.xls'), (3, 1200, NULL, 'c.xls'), (4, 1300, 'E', 'd.xls')"));
    QList<qlonglong> codigos;
    for (qlonglong codigo = 1200; codigo >= 1; --codigo)
        codigos << codigo;
    EXPECT_EQ(
        situacoesClientesIntegrados(module().Database1, codigos),
        (QHash<qlonglong, QString>{{5, QStringLiteral("E")}, {700, QStringLiteral("P")}, {1200, QString()}}));
}
