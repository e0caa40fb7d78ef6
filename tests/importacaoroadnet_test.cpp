/*
 * Checks the reading of semicolon-separated Roadnet lines on its own, then whole imports of such
 * files against a seeded database. The plain tests call leLinhaRoadnet and compare the fields or
 * the error text. The ImportaRoadnet tests write a file, run processaRetorno and look at three
 * things: the returned number, the dialog texts and the rows left in the tables. A result above
 * zero is a finished import, 0 one refused for its data, and -1 one stopped by an error. For 0 and
 * -1 the tests compare a text dump of the tables taken before and after, which must be equal.
 */
#include "importacaoroadnet.h"

#include "importacaotest.h"
#include "librarysettings.h"
#include "retornoroadnet.h"
#include "sessionservices.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

// Fields go by position: plate, distance, loading order, date, order number, route number. Each is
// trimmed at its ends only, so the blank inside "ABC 1234" stays, and anything after the sixth
// field is ignored.
TEST(LeLinhaRoadnet, CutsTrimsAndRepeatsTheLastFieldForMissingOnes) {
    struct Case {
        const char* linha;
        const char* placa;
        double distancia;
        qint64 ordem;
        qint64 pedido;
        qint64 rota;
    };
    // Both "12,5" and "12.5" give 12.5, and the date accepts "2026-2-1" without leading zeros. In
    // "ABC;1;2;2026-01-31;5" the sixth field is missing, so the route reads the fifth again and
    // both order and route are 5.
    const Case cases[] = {
        {"ABC-1234;12,5;3;2026-12-01;101;7", "ABC-1234", 12.5, 3, 101, 7},
        {" ABC 1234 ; 12.5 ; 3 ; 2026-2-1 ; 101 ; 7 ;extra;more", "ABC 1234", 12.5, 3, 101, 7},
        // Fewer fields: each missing one reads the line's last field again.
        {"ABC;1;2;2026-01-31;5", "ABC", 1, 2, 5, 5},
        {"ABC;1;2147483647;2026-01-31;5;1", "ABC", 1, 2147483647, 5, 1},
    };
    for (const Case& c : cases) {
        const LinhaRoadnet lida = leLinhaRoadnet(QString::fromLatin1(c.linha), 4);
        EXPECT_EQ(lida.placa, QString::fromLatin1(c.placa)) << c.linha;
        EXPECT_EQ(lida.distancia(), c.distancia) << c.linha;
        EXPECT_EQ(lida.ordemCarregamento, c.ordem) << c.linha;
        EXPECT_EQ(lida.pedido, c.pedido) << c.linha;
        EXPECT_EQ(lida.rota, c.rota) << c.linha;
    }
}

// The first bad field in the line's order decides the message, and the distance is passed over
// here.
TEST(LeLinhaRoadnet, RefusesBlankOrMalformedNumbersAndDatesThatDoNotExist) {
    struct Case {
        const char* linha;
        const char* erro;
    };
    // "ABC;8" shows the repeated last field at work: 8 serves as distance and as loading order,
    // and only fails when it is read as the date. In the empty line every field is blank, yet the
    // loading order is the one named, because the plate may be blank and the distance is not read
    // yet. The two range cases lie one step outside a signed 32-bit integer.
    const Case cases[] = {
        {"ABC;12;3,0;2026-12-01;101;7",
         "Linha 4: o campo ordem de carregamento não é um número válido (\"3,0\")."},
        {"ABC;12;3;2026-02-30;101;7", "Linha 4: a data \"2026-02-30\" não é válida."},
        {"ABC;12;3;2026/12/01;101;7", "Linha 4: a data \"2026/12/01\" não é válida."},
        {"ABC;12;3;2026-12-x;101;7", "Linha 4: a data \"2026-12-x\" não é válida."},
        {"ABC;12;3;2026-12-01;;7", "Linha 4: o campo número do pedido está em branco."},
        {"ABC;12;2147483648;2026-12-01;101;7",
         "Linha 4: o campo ordem de carregamento está fora do intervalo aceito (\"2147483648\")."},
        {"ABC;12;-2147483649;2026-12-01;101;7",
         "Linha 4: o campo ordem de carregamento está fora do intervalo aceito (\"-2147483649\")."},
        {"ABC;12;3;2026-12-01;101;sete",
         "Linha 4: o campo número da rota não é um número válido (\"sete\")."},
        {"ABC;8", "Linha 4: a data \"8\" não é válida."},
        {"", "Linha 4: o campo ordem de carregamento está em branco."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorText([&] { leLinhaRoadnet(QString::fromLatin1(c.linha), 4); }),
                  QString::fromUtf8(c.erro))
            << c.linha;
}

// distancia() converts its text when called, so leLinhaRoadnet accepts a line whose distance is
// blank or no number. The import relies on this for lines that continue a route.
TEST(LeLinhaRoadnet, TheDistanceFailsOnlyWhenItIsRead) {
    struct Case {
        const char* linha;
        const char* erro;
    };
    // The comma becomes a point before the conversion, which is why "1,2,5" is quoted as "1.2.5"
    // in the message. The loading order gets no such change: "3,0" is refused and quoted as
    // written.
    const Case cases[] = {
        {"ABC;;3;2026-12-01;101;7", "Linha 4: o campo distância está em branco."},
        {"ABC;doze;3;2026-12-01;101;7", "Linha 4: o campo distância não é um número válido (\"doze\")."},
        {"ABC;1,2,5;3;2026-12-01;101;7", "Linha 4: o campo distância não é um número válido (\"1.2.5\")."},
    };
    for (const Case& c : cases) {
        const LinhaRoadnet lida = leLinhaRoadnet(QString::fromLatin1(c.linha), 4);
        EXPECT_EQ(lida.pedido, 101) << c.linha;
        EXPECT_EQ(errorText([&] { lida.distancia(); }), QString::fromUtf8(c.erro)) << c.linha;
    }
}

// Runs each import through one helper, so that every test using it also checks the shared decimal
// separator.
class ImportaRoadnet : public ImportacaoPor<ImportacaoRoadnet> {
protected:
    // The toll type is set, as the integration screen does, and left unused.
    qint64 importa(const QByteArray& conteudo) {
        const qint64 resultado = novaImportacao(40).processaRetorno(arquivo(conteudo), 1);
        // The separator is shared by the whole library, so an import has to leave the comma in
        // place whether it succeeds, refuses the data or fails.
        EXPECT_EQ(librarySettings().decimalSeparator, u',');
        return resultado;
    }
};

TEST_P(ImportaRoadnet, ARouteIsItsRunOfLinesWithTheSameRouteNumber) {
    // Asking the sequence for a value uses that value up, so the first manifest of the import gets
    // the next one. The three manifests are then romaneio, romaneio + 1 and romaneio + 2.
    const qint64 romaneio = proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")) + 1;
    const QByteArray conteudo = arquivoTexto({
        QStringLiteral("ABC-1234;12,5;2;2026-12-01;101;1"),
        // Another plate on the same route: linked to the route's manifest, its own plate on its row.
        QStringLiteral("OUT 0001;99;1;2026-12-01;102;1"),
        QStringLiteral("DEF5678;7;1;2026-12-01;103;2"),
        // Route 1 again starts a manifest of its own.
        QStringLiteral("ABC1234;3;1;2026-12-01;104;1"),
    });
    const qint64 id = importa(conteudo);
    ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString();
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Arquivo importado com sucesso!")});

    // Manifest 900 comes from the fixture and is left out. The vehicle is found whatever the
    // punctuation of the plate: "ABC-1234" and "ABC1234" both give vehicle 7, and "DEF5678" gives
    // vehicle 8, stored as "DEF 5678". The distance is that of the route's first line, so the 99
    // on the second line appears nowhere. The 3 after E is the FRETE_PADRAO of company 1.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT SEQUENCIAL_ROMANEIO, TIPO_TRANSPORTE, EXPEDIDO, FRETE, "
                  "CODIGO_MODALIDADE_FRETE, KM_FINAL, VALOR_PEDAGIO, CODIGO_VEICULO, PLACA_VEICULO "
                  "FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 900 ORDER BY 1")),
              (QStringList{QStringLiteral("%1|PR|1|E|3|12.5|0|7|").arg(romaneio),
                           QStringLiteral("%1|PR|1|E|3|7|0|8|").arg(romaneio + 1),
                           QStringLiteral("%1|PR|1|E|3|3|0|7|").arg(romaneio + 2)}));
    // The loading order is written twice, on the order itself and on its row of the return, and
    // the two must agree. The plate is kept there exactly as the line has it, punctuation
    // included.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO, "
                              "RP.PLACA, RP.ORDEM_CARREGAMENTO FROM ZORVA_VEN.PEDIDO P "
                              "JOIN ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP ON RP.SEQUENCIAL_PEDIDO = "
                              "P.SEQUENCIAL_PEDIDO ORDER BY 1")),
        (QStringList{QStringLiteral("101|%1|2|ABC-1234|2").arg(romaneio),
                     QStringLiteral("102|%1|1|OUT 0001|1").arg(romaneio),
                     QStringLiteral("103|%1|1|DEF5678|1").arg(romaneio + 1),
                     QStringLiteral("104|%1|1|ABC1234|1").arg(romaneio + 2)}));
    // No toll posting, no manifest registered for the sequence adjustment.
    EXPECT_TRUE(linhas(QStringLiteral("SELECT * FROM ZORVA_FRO.LANCAMENTO_DESPESA")).isEmpty());
    EXPECT_TRUE(linhas(QStringLiteral("SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 2")).isEmpty());
    // The last route's orders stay in its scratch list.
    EXPECT_EQ(linhas(QStringLiteral("SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 3")),
              QStringList{QStringLiteral("104")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT NOME_ARQUIVO, SITUACAO FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR")),
              QStringList{QStringLiteral("retorno.txt|F")});
}

// Order 150 has status C in the fixture, so it is refused although its route and vehicle are good,
// and order 101 on the line before must not stay imported either.
TEST_P(ImportaRoadnet, RefusedOrdersRollTheImportBackWithTheLinesOwnPlate) {
    // One dump serves all the cases, since each of them has to leave the tables as the first one
    // found them.
    const QString antes = tabelas();
    struct Case {
        QStringList linhas;
        QStringList lista;
    };
    // An unknown vehicle is listed once for its route, with order 0, not once for each line: the
    // ZZZ9999 file has two lines and gives one entry.
    const Case cases[] = {
        {{QStringLiteral("ABC-1234;10;1;2026-12-01;101;1"), QStringLiteral("OUT 0001;10;2;2026-12-01;150;1")},
         {QStringLiteral("150|OUT 0001|O pedido está cancelado ou reprovado.")}},
        {{QStringLiteral("ZZZ9999;10;1;2026-12-01;101;1"), QStringLiteral("ZZZ9999;10;2;2026-12-01;102;1")},
         {QStringLiteral("0|ZZZ9999|Veículo não cadastrado.")}},
        // A blank plate is no vehicle, though vehicle 9's stored plate is blank too.
        {{QStringLiteral(" ;10;1;2026-12-01;101;1")}, {QStringLiteral("0||Veículo não cadastrado.")}},
        // Route 0 on the first line starts no manifest: its order has no vehicle and nothing is listed.
        {{QStringLiteral("ABC-1234;10;1;2026-12-01;101;0")}, {}},
    };
    for (const Case& c : cases) {
        dialogs().clearMessages();
        EXPECT_EQ(importa(arquivoTexto(c.linhas)), 0) << c.linhas.join(u' ').toStdString();
        // The list is read from the import object after the rollback, so it has to survive in
        // memory while the tables go back to their former state.
        EXPECT_EQ(inconsistencias(*m_importacao), c.lista);
        EXPECT_EQ(dialogs().texts(),
                  QStringList{QStringLiteral("Os pedidos listados não foram importados, existe(m) "
                                             "inconsistência(s) nos dados! Favor verique.")});
        EXPECT_EQ(tabelas(), antes);
    }
}

TEST_P(ImportaRoadnet, TheDistanceCountsOnlyOnTheLineThatStartsARoute) {
    // Only the first of the three lines starts a route. The blank distance and "n/d" belong to
    // lines that continue route 1, so they are never converted and KM_FINAL stays 12.5.
    const qint64 romaneio = proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")) + 1;
    const qint64 id = importa(arquivoTexto({
        QStringLiteral("ABC-1234;12,5;2;2026-12-01;101;1"),
        QStringLiteral("ABC-1234;;1;2026-12-01;102;1"),
        QStringLiteral("ABC-1234;n/d;3;2026-12-01;103;1"),
    }));
    ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_ROMANEIO, KM_FINAL FROM ZORVA_VEN.ROMANEIO "
                                    "WHERE SEQUENCIAL_ROMANEIO <> 900")),
              QStringList{QStringLiteral("%1|12.5").arg(romaneio)});

    // The line that starts a route needs its distance.
    dialogs().clearMessages();
    // Taken after the successful import above, so the dump holds its rows. The next file fails on
    // its second line, and order 104 from its first line must be gone again as well.
    const QString antes = tabelas();
    EXPECT_EQ(importa(arquivoTexto({QStringLiteral("ABC-1234;12;1;2026-12-01;104;1"),
                                    QStringLiteral("DEF5678; ;1;2026-12-01;105;2")})),
              -1);
    EXPECT_EQ(dialogs().texts(),
              QStringList{QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte "
                                         "erro: Linha 2: o campo distância está em branco.")});
    EXPECT_EQ(tabelas(), antes);
}

// The range is checked while the line is read, before a database sees the value, so both backends
// give the same message.
TEST_P(ImportaRoadnet, ALoadingOrderMustFitItsColumnOnEveryBackend) {
    const QString antes = tabelas();
    for (const QString& ordem : {QStringLiteral("2147483648"), QStringLiteral("-2147483649")}) {
        dialogs().clearMessages();
        EXPECT_EQ(importa(arquivoTexto({QStringLiteral("ABC-1234;10;1;2026-12-01;101;1"),
                                        QStringLiteral("ABC-1234;10;%1;2026-12-01;102;1").arg(ordem)})),
                  -1)
            << ordem.toStdString();
        EXPECT_EQ(dialogs().texts(),
                  QStringList{QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: "
                                             "Linha 2: o campo ordem de carregamento está fora do intervalo "
                                             "aceito (\"%1\").")
                                  .arg(ordem)});
        EXPECT_EQ(tabelas(), antes) << ordem.toStdString();
    }
    dialogs().clearMessages();
    // The two ends of the range are themselves accepted, negative value included, and must come
    // back unchanged from both tables.
    ASSERT_GT(importa(arquivoTexto({QStringLiteral("ABC-1234;10;2147483647;2026-12-01;101;1"),
                                    QStringLiteral("ABC-1234;10;-2147483648;2026-12-01;102;1")})),
              0)
        << dialogs().texts().join(u'\n').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO, P.ORDEM_CARREGAMENTO, RP.ORDEM_CARREGAMENTO "
                                    "FROM ZORVA_VEN.PEDIDO P JOIN ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP "
                                    "ON RP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO ORDER BY 1")),
              (QStringList{QStringLiteral("101|2147483647|2147483647"),
                           QStringLiteral("102|-2147483648|-2147483648")}));
}

TEST_P(ImportaRoadnet, AFileAsEditorsLeaveItIsImported) {
    // UTF-8 with its byte order mark, bare CR line ends, blank lines and an end-of-file character at the end.
    const QByteArray conteudo = "\xEF\xBB\xBF"
                                "ABC-1234;12,5;2;2026-12-01;101;1\r"
                                "ABC-1234;12,5;1;2026-12-01;102;1\r\r\t\r\x1A";
    ASSERT_GT(importa(conteudo), 0) << dialogs().texts().join(u'\n').toStdString();
    // Order 160 is left out because the fixture already links it to manifest 900.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM ZORVA_VEN.PEDIDO "
                  "WHERE SEQUENCIAL_ROMANEIO IS NOT NULL AND SEQUENCIAL_PEDIDO <> 160 ORDER BY 1")),
              (QStringList{QStringLiteral("101|2"), QStringLiteral("102|1")}));

    // A UTF-8 file with a line that is not UTF-8 fails as any bad field does.
    dialogs().clearMessages();
    const QString antes = tabelas();
    EXPECT_EQ(importa("\xEF\xBB\xBF"
                      "ABC-1234;12,5;2;2026-12-01;103;1\r\n"
                      "S\xC3O PAULO;12,5;1;2026-12-01;104;1\r\n"),
              -1);
    EXPECT_EQ(dialogs().texts(),
              QStringList{
                  QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: Linha 2: "
                                 "o arquivo começa pela marca de UTF-8, mas esta linha não está em UTF-8.")});
    EXPECT_EQ(tabelas(), antes);
}

TEST_P(ImportaRoadnet, ABadFieldFailsTheImportAndAnUnreadableFileReachesTheCaller) {
    const QString antes = tabelas();
    // 30 February has the right form but does not exist. The line before it is good, so the equal
    // dumps show that its order was undone.
    EXPECT_EQ(importa(arquivoTexto({QStringLiteral("ABC-1234;10;1;2026-12-01;101;1"),
                                    QStringLiteral("ABC-1234;10;2;2026-02-30;102;1")})),
              -1);
    EXPECT_EQ(dialogs().texts(),
              QStringList{QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte "
                                         "erro: Linha 2: a data \"2026-02-30\" não é válida.")});
    EXPECT_EQ(tabelas(), antes);

    // An empty file is no return.
    dialogs().clearMessages();
    EXPECT_EQ(importa({}), -1);
    EXPECT_EQ(dialogs().texts(),
              QStringList{QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte "
                                         "erro: O arquivo de retorno está vazio.")});
    EXPECT_EQ(tabelas(), antes);

    // The first reading runs before the import's own failure handling: no message of its own, no change
    // to the decimal separator.
    dialogs().clearMessages();
    // An import run through the helper ends with a comma, so only a different value set beforehand
    // can show that the separator was not touched. TearDown puts the comma back.
    librarySettings().decimalSeparator = u'.';
    // Built directly, not through importa(), whose check for a comma would fail here. The path
    // adds a suffix to a real file's name, so nothing exists there and the error must leave
    // processaRetorno as an exception for errorText to catch.
    ImportacaoRoadnet importacao(module().Database1, dialogs(), progresso(), parametros());
    const QString erro =
        errorText([&] { importacao.processaRetorno(arquivo({}) + QStringLiteral(".nao-existe"), 1); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível abrir o arquivo"))) << erro.toStdString();
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_EQ(librarySettings().decimalSeparator, u'.');
    EXPECT_EQ(tabelas(), antes);
}

// The TEST_P bodies run only through this instantiation, while the LeLinhaRoadnet tests above are
// plain ones and need no database.
INSTANTIATE_FOR_BOTH_BACKENDS(ImportaRoadnet);
