/*
 * Checks the reader of fixed-column route return files, and the number parser, entirely in memory.
 * Small builders write lines column by column and join them into the bytes of a file, and a helper
 * drains a LeitorRetornoPathFind over those bytes into a list of routes, each with its stops and
 * optional polyline. The tests then compare the fields, or the exact text of the error that came
 * out. The column positions written in the builders are the layout under test, so a change to one
 * of them changes what every test using that builder means.
 */
#include "numeroretorno.h"
#include "retornopathfind.h"

#include "qtprinters.h"
#include "testhelpers.h"

#include <QBuffer>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {

// A fixed-column line: each text written at its 1-based position over blanks, the line cut or padded
// to the width.
QString linha(int largura, std::initializer_list<std::pair<int, const char*>> campos) {
    // Starts from blanks, so columns no field writes stay blank. Where fields overlap, the later
    // one in the list wins.
    QString texto(largura, u' ');
    for (const auto& [posicao, valor] : campos) {
        const QString campo = QString::fromUtf8(valor);
        texto.replace(posicao - 1, campo.size(), campo);
    }
    // A field that runs past the width makes the text grow, and this cuts it back. At width 84 a
    // toll of "1012.50" written at column 84 leaves only its "1".
    return texto.left(largura);
}

// A header of the given width: plate ABC-1234, 12 deliveries, 123.45 km, toll 1012.50; digits sit right
// next to every number field so that a field cut one column off reads another value.
QString cabecalho(int largura = 90, const char* distancia = "00123.45", const char* pedagio = "1012.50",
                  const char* entregas = "12") {
    // The distance fills columns 76 to 83 and the toll 84 to 90, so the default width ends exactly
    // with the toll. A shorter argument leaves blanks after it, and an empty one leaves the whole
    // field blank.
    return linha(largura, {{1, "HEADER"},
                           {8, "ABC-1234"},
                           {16, "X77777777"},
                           {25, entregas},
                           {27, "7777777777777777777777777777777777777777777777779"},
                           {76, distancia},
                           {84, pedagio}});
}

// A standard stop line: loading order in columns 17 to 19, order number in 44 to 58. The "Z" and
// the "6" touch those fields, so a cut one column too wide changes the value read. A short order
// number such as "2" sits at the left of its field with blanks after it.
QString parada(const char* pedido = "000000000012345", const char* ordem = "003") {
    return linha(59, {{1, "0000001"},
                      {8, "XYZ 9876"},
                      {16, "Z"},
                      {17, ordem},
                      {20, "8888888888888888888888885"},
                      {44, pedido},
                      {59, "6"}});
}

// Ends every line with `fim`, the last one included. The text goes out as one byte per character,
// so columns and byte offsets agree; the accent of a polyline line exists in Latin-1 and survives.
QByteArray arquivo(const QStringList& linhas, const char* fim = "\r\n") {
    QByteArray bytes;
    for (const QString& texto : linhas)
        bytes += texto.toLatin1() + fim;
    return bytes;
}

// Reads until the reader has no more routes. An error in any line leaves through this call, so the
// routes read before it are not returned. The bytes are taken by value because QBuffer works on an
// array it does not own, which has to live as long as the reader.
QList<RotaPathFind> leTudo(QByteArray bytes, LeiautePathFind leiaute = LeiautePathFind::Padrao) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LeitorRetornoPathFind leitor(buffer, leiaute);
    QList<RotaPathFind> rotas;
    while (std::optional<RotaPathFind> rota = leitor.proximaRota())
        rotas.append(std::move(*rota));
    return rotas;
}

// Must stay above the two messages below: variables at namespace scope are initialized in the
// order they are written, and both are built from this one.
const QString naoImportado = QStringLiteral("Não foi possível importar o arquivo!\r");
const QString tamanho =
    naoImportado +
    QStringLiteral("O arquivo selecionado não é válido. Cabeçalho com tamanho diferente de 90");
const QString naoEhRetorno =
    naoImportado + QStringLiteral("O arquivo selecionado não é um arquivo de retorno. "
                                  "Cabeçalho não inicia como HEADER");

} // namespace

TEST(RetornoPathFind, FirstLineMustBeANinetyCharacterHeader) {
    struct Case {
        QString primeira;
        QString erro;
    };
    // Each altered header keeps 90 characters, so only its kind can be at fault. The empty line
    // breaks both rules and expects the length message, which fixes the order of the checks.
    // "XHEADER" and " HEADER" show that the kind reaches column 7.
    const Case cases[] = {
        {cabecalho(89), tamanho},
        {cabecalho(91), tamanho},
        {cabecalho() + u' ', tamanho}, // a trailing blank counts
        {QString(), tamanho},
        {QStringLiteral("HEADEX") + cabecalho().mid(6), naoEhRetorno},
        {QStringLiteral("header") + cabecalho().mid(6), naoEhRetorno},
        {QStringLiteral("XHEADER") + cabecalho().mid(7), naoEhRetorno},
        {QStringLiteral(" HEADER") + cabecalho().mid(7), QStringLiteral("<no error>")}, // the kind is trimmed
        {cabecalho(), QStringLiteral("<no error>")},
    };
    for (const Case& c : cases) {
        // Stays as it is when the file is accepted. Only CabecalhoRecusado is caught, so a refusal
        // thrown as another type fails the test instead of passing on its text.
        QString recusa = QStringLiteral("<no error>");
        try {
            leTudo(arquivo({c.primeira, parada()}));
        } catch (const CabecalhoRecusado& erro) {
            recusa = erro.message();
        }
        EXPECT_EQ(recusa, c.erro) << c.primeira.toStdString();
    }
}

TEST(RetornoPathFind, LaterHeadersMayHaveAnyLength) {
    // 84 is the narrowest width that still holds a toll, one column of it, which is why the toll
    // here is the single digit "2".
    for (const int largura : {84, 89, 91, 200}) {
        const auto rotas =
            leTudo(arquivo({cabecalho(), parada(), cabecalho(largura, "00050.00", "2"), parada()}));
        ASSERT_EQ(rotas.size(), 2) << largura;
        EXPECT_EQ(rotas[1].distancia, 50.0) << largura;
        EXPECT_EQ(rotas[1].valorPedagio, 2.0) << largura;
        EXPECT_EQ(rotas[1].paradas.size(), 1) << largura;
    }
}

TEST(RetornoPathFind, ReadsEveryFieldAtItsPositions) {
    const auto rotas = leTudo(arquivo({cabecalho(), parada()}));
    ASSERT_EQ(rotas.size(), 1);
    const RotaPathFind& rota = rotas[0];
    EXPECT_EQ(rota.linha, 1);
    EXPECT_EQ(rota.placa, QStringLiteral("ABC-1234"));
    EXPECT_EQ(rota.quantidadeEntregas, 12.0);
    EXPECT_EQ(rota.distancia, 123.45);
    EXPECT_EQ(rota.valorPedagio, 1012.5);
    // Tests that the route has no polyline at all, which is different from having an empty one.
    EXPECT_FALSE(rota.polyline);
    ASSERT_EQ(rota.paradas.size(), 1);
    const ParadaPathFind& stop = rota.paradas[0];
    EXPECT_EQ(stop.linha, 2);
    EXPECT_EQ(stop.placa, QStringLiteral("XYZ 9876"));
    EXPECT_EQ(stop.ordemCarregamento(), 3.0);
    EXPECT_EQ(stop.numeroPedido, 12345.0);
    // The standard layout has no columns for these three, so they stay empty.
    EXPECT_EQ(stop.codigoRota, QString());
    EXPECT_EQ(stop.idRoute, QString());
    EXPECT_EQ(stop.pontoInteresse, QString());
}

TEST(RetornoPathFind, MonitoringStopLinesCarryTheRouteOfThePlatform) {
    // Every field is filled to its full width and the next column holds something else: the
    // identifier takes columns 10 to 34 with the plate right after it, and the last field ends at
    // 101 before the "Q". A cut one column too long or too short shows up.
    const QString monitorada = linha(102, {{1, "ROTA00001"},
                                           {10, "ID-ROUTE-0001-ABCDEFGHIJK"},
                                           {35, "ABC-1234"},
                                           {43, "9"},
                                           {44, "012"},
                                           {47, "888888888888888888888888"},
                                           {71, "000000000054321"},
                                           {86, "9"},
                                           {87, "POI-0000000001X"},
                                           {102, "Q"}});
    // Fields placed off the start of their columns, such as the plate at 36 instead of 35. At
    // width 75 the order number keeps only 5 of its 15 columns and still reads as 7, while the
    // last field, from column 87, is missing altogether.
    const QString curta = linha(75, {{1, "R2"}, {12, "ID2"}, {36, "DEF"}, {46, "4"}, {71, "7"}});
    const auto rotas = leTudo(arquivo({cabecalho(), monitorada, curta}), LeiautePathFind::Monitoramento);
    ASSERT_EQ(rotas.size(), 1);
    ASSERT_EQ(rotas[0].paradas.size(), 2);
    const ParadaPathFind& stop = rotas[0].paradas[0];
    EXPECT_EQ(stop.codigoRota, QStringLiteral("ROTA00001"));
    EXPECT_EQ(stop.idRoute, QStringLiteral("ID-ROUTE-0001-ABCDEFGHIJK"));
    EXPECT_EQ(stop.placa, QStringLiteral("ABC-1234"));
    EXPECT_EQ(stop.ordemCarregamento(), 12.0);
    EXPECT_EQ(stop.numeroPedido, 54321.0);
    EXPECT_EQ(stop.pontoInteresse, QStringLiteral("POI-0000000001X"));
    // Fields are trimmed, and a line that ends early leaves its last fields empty.
    const ParadaPathFind& curtaLida = rotas[0].paradas[1];
    EXPECT_EQ(curtaLida.codigoRota, QStringLiteral("R2"));
    EXPECT_EQ(curtaLida.idRoute, QStringLiteral("ID2"));
    EXPECT_EQ(curtaLida.placa, QStringLiteral("DEF"));
    EXPECT_EQ(curtaLida.ordemCarregamento(), 4.0);
    EXPECT_EQ(curtaLida.numeroPedido, 7.0);
    EXPECT_EQ(curtaLida.pontoInteresse, QString());
}

TEST(RetornoPathFind, BlankOrNonNumericNumbersFailTheFile) {
    struct Case {
        QStringList linhas;
        QString erro;
    };
    const Case cases[] = {
        {{cabecalho(90, "        ")}, QStringLiteral("Linha 1: o campo distância da rota está em branco.")},
        {{cabecalho(90, "  123,45")},
         QStringLiteral("Linha 1: o campo distância da rota não é um número válido (\"123,45\").")},
        {{cabecalho(90, "00123.45", "   abc ")},
         QStringLiteral("Linha 1: o campo valor do pedágio não é um número válido (\"abc\").")},
        {{cabecalho(90, "00123.45", "1012.50", "  ")},
         QStringLiteral("Linha 1: o campo quantidade de entregas está em branco.")},
        {{cabecalho(), parada(), cabecalho(84, "       1", "")},
         QStringLiteral("Linha 3: o campo valor do pedágio está em branco.")},
        {{cabecalho(), parada("               ")},
         QStringLiteral("Linha 2: o campo número do pedido está em branco.")},
        {{cabecalho(), parada("        12 345 ")},
         QStringLiteral("Linha 2: o campo número do pedido não é um número válido (\"12 345\").")},
        // An empty line is a stop line, unless only blank lines follow it to the end of the file.
        {{cabecalho(), QString(), parada()},
         QStringLiteral("Linha 2: o campo número do pedido está em branco.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorText([&] { leTudo(arquivo(c.linhas)); }), c.erro) << c.linhas.join(u'|').toStdString();
}

TEST(RetornoPathFind, LoadingOrderFailsOnlyWhenItIsRead) {
    // Both stops are read although their loading orders are unusable: the second field holds " x "
    // in one and blanks in the other. The error comes only from the call that asks for the value,
    // and still names the line the stop came from.
    const auto rotas = leTudo(arquivo({cabecalho(), parada("000000000000001", " x "), parada("1", "   ")}));
    ASSERT_EQ(rotas[0].paradas.size(), 2);
    EXPECT_EQ(errorText([&] { rotas[0].paradas[0].ordemCarregamento(); }),
              QStringLiteral("Linha 2: o campo ordem de carregamento não é um número válido (\"x\")."));
    EXPECT_EQ(errorText([&] { rotas[0].paradas[1].ordemCarregamento(); }),
              QStringLiteral("Linha 3: o campo ordem de carregamento está em branco."));
}

TEST(NumeroRetorno, AcceptsOnlyPlainNumbersWithAPoint) {
    struct Case {
        const char* campo;
        double valor; // NaN: refused
    };
    const double recusado = std::nan("");
    // Blanks around the number are dropped, but one inside it refuses it. A comma is refused as
    // decimal and as thousands separator, so "1,000" becomes neither 1 nor 1000. "1e999" is too
    // large for a double and is refused instead of turning into infinity.
    const Case cases[] = {
        {"12", 12},          {" 12.5 ", 12.5},
        {"-3", -3},          {"+3", 3},
        {".5", 0.5},         {"5.", 5},
        {"1e3", 1000},       {"007", 7},
        {"1,5", recusado},   {"1.000,00", recusado},
        {"1,000", recusado}, {"", recusado},
        {"   ", recusado},   {".", recusado},
        {"inf", recusado},   {"nan", recusado},
        {"0x10", recusado},  {"1e999", recusado},
        {"12-", recusado},   {"1 2", recusado},
    };
    for (const Case& c : cases) {
        const QString campo = QString::fromUtf8(c.campo);
        // NaN compares unequal to everything, itself included, so a refused case has to be
        // recognized with isnan.
        if (std::isnan(c.valor)) {
            EXPECT_NE(errorText([&] { numeroRetorno(campo, QStringLiteral("x"), 1); }),
                      QStringLiteral("<no error>"))
                << c.campo;
        } else {
            EXPECT_EQ(numeroRetorno(campo, QStringLiteral("x"), 1), c.valor) << c.campo;
        }
    }
}

TEST(RetornoPathFind, LinesEndInCrLfLfOrCr) {
    const QStringList linhas = {cabecalho(), parada(), QStringLiteral("POLY´abc"), cabecalho(), parada("2")};
    for (const char* fim : {"\r\n", "\n", "\r"}) {
        // Declared outside the inner loop on purpose: the first pass reads the file with its last
        // line end, and the second chops that off, so false must come before true.
        QByteArray bytes = arquivo(linhas, fim);
        for (const bool ultimaSemFim : {false, true}) {
            if (ultimaSemFim)
                bytes.chop(qstrlen(fim));
            const auto rotas = leTudo(bytes);
            // If "\r\n" counted as two line ends, an empty line would follow the header and fail
            // as a stop without an order number.
            ASSERT_EQ(rotas.size(), 2) << fim;
            EXPECT_EQ(rotas[0].polyline, QStringLiteral("abc")) << fim;
            ASSERT_EQ(rotas[1].paradas.size(), 1) << fim;
            EXPECT_EQ(rotas[1].paradas[0].numeroPedido, 2.0) << fim << ultimaSemFim;
        }
    }
}

TEST(RetornoPathFind, PolylineIsTheTextAfterTheAccentOrTheLineWithoutItsLastCharacter) {
    struct Case {
        QString linha;
        QString polyline;
    };
    // Only the first accent separates, and the text after it keeps its later accents and trailing
    // blanks. Without an accent the line loses just its last character: "xPOLYabc" gives
    // "xPOLYab". "POLY´" must give a polyline that is present but empty, since a missing one does
    // not compare equal to an empty string.
    const Case cases[] = {
        {QStringLiteral("POLY´a´b c "), QStringLiteral("a´b c ")},
        {QStringLiteral("xPOLYabc"), QStringLiteral("xPOLYab")},
        {QStringLiteral("POLY´"), QString()},
        {QStringLiteral("    POLY"), QStringLiteral("    POL")},
    };
    for (const Case& c : cases) {
        const auto rotas = leTudo(arquivo({cabecalho(), parada(), c.linha, parada("2")}));
        ASSERT_EQ(rotas.size(), 1);
        EXPECT_EQ(rotas[0].polyline, c.polyline) << c.linha.toStdString();
        EXPECT_EQ(rotas[0].paradas.size(), 2) << c.linha.toStdString(); // a polyline line is no stop
    }
}

TEST(RetornoPathFind, ALineWithAWholeOrderNumberIsAStopEvenWithPolyInIt) {
    struct Case {
        LeiautePathFind leiaute;
        QString linha;
        bool parada;
    };
    // Has a whole order number, 77, at column 71, and "POLY" only inside the name in the last
    // field.
    const QString monitorada = linha(
        101,
        {{1, "R01"}, {10, "ROTA-1"}, {35, "ABC-1234"}, {44, "001"}, {71, "77"}, {87, "CLINICA POLYMED"}});
    // The order field decides before "POLY" does. "12.5" is a number but not a whole one, so that
    // line is a polyline. The repeated polyline is long enough to put its own text in columns 44
    // to 58. In the last case the line ends at column 59, before the monitoring order field at 71,
    // which is therefore blank.
    const Case cases[] = {
        {LeiautePathFind::Padrao, parada().replace(20, 7, QStringLiteral("POLYANA")), true},
        {LeiautePathFind::Padrao, parada().replace(1, 4, QStringLiteral("POLY")), true},
        {LeiautePathFind::Monitoramento, monitorada, true},
        // Without a whole number in the order field, "POLY" makes the line the polyline.
        {LeiautePathFind::Padrao, parada("     12.5      ").replace(20, 4, QStringLiteral("POLY")), false},
        {LeiautePathFind::Padrao, parada("        POLY123"), false},
        {LeiautePathFind::Padrao, QStringLiteral("POLY´_p~iF~ps|U_ulLnnqC_mqNvxq`@").repeated(3), false},
        // The monitoring order field is elsewhere: the standard one's digits do not count.
        {LeiautePathFind::Monitoramento, parada().replace(20, 4, QStringLiteral("POLY")), false},
    };
    for (const Case& c : cases) {
        const auto rotas = leTudo(arquivo({cabecalho(), c.linha}), c.leiaute);
        ASSERT_EQ(rotas.size(), 1);
        EXPECT_EQ(rotas[0].paradas.size(), c.parada ? 1 : 0) << c.linha.toStdString();
        EXPECT_EQ(rotas[0].polyline.has_value(), !c.parada) << c.linha.toStdString();
    }
}

TEST(RetornoPathFind, TheLastPolylineOfARouteWinsAndAHeaderMayCarryOne) {
    // Only a header after the first may be 120 wide. The accent lands at index 104, so the
    // polyline is everything from index 105: "z" and the blanks after it. It belongs to the route
    // this header opens, and the route before keeps "2".
    const QString cabecalhoComPoly = cabecalho(120).replace(100, 6, QStringLiteral("POLY´z"));
    const auto rotas = leTudo(arquivo(
        {cabecalho(), QStringLiteral("POLY´1"), QStringLiteral("POLY´2"), cabecalhoComPoly, parada()}));
    ASSERT_EQ(rotas.size(), 2);
    EXPECT_EQ(rotas[0].polyline, QStringLiteral("2"));
    EXPECT_EQ(rotas[1].polyline, cabecalhoComPoly.mid(105));
    EXPECT_EQ(rotas[1].paradas.size(), 1);
}

TEST(RetornoPathFind, AUtf8FileCountsCharactersNotBytes) {
    // "ÇÃO" in the header's unread columns: 93 bytes in UTF-8, still a 90-character header.
    QString primeira = cabecalho();
    primeira.replace(30, 3, QStringLiteral("ÇÃO"));
    // The byte order mark must not count as a character, or the header would be 91 long and be
    // refused. In the stop line, "JOÃO" stands before the order number: counting bytes would shift
    // that field by one column.
    const QByteArray bytes = "\xEF\xBB\xBF" + primeira.toUtf8() + "\r\n" +
                             parada().replace(19, 4, QStringLiteral("JOÃO")).toUtf8() + "\r\n";
    const auto rotas = leTudo(bytes);
    ASSERT_EQ(rotas.size(), 1);
    EXPECT_EQ(rotas[0].placa, QStringLiteral("ABC-1234"));
    ASSERT_EQ(rotas[0].paradas.size(), 1);
    EXPECT_EQ(rotas[0].paradas[0].numeroPedido, 12345);
}

TEST(RetornoPathFind, ReadsTheFileAsWindows1252) {
    // One byte is one character: a header with "ÇÃO€" in its unread columns stays 90 characters long.
    QByteArray bytes = arquivo({cabecalho(), parada()}, "\n");
    // C7 followed by C3 is not valid UTF-8, so these bytes cannot be taken for the encoding of the
    // test above.
    bytes.replace(30, 4, QByteArray::fromHex("C7C34F80"));
    // The header's 90 bytes and its "\n" put the second line at offset 91, and 7 more reach the
    // plate at column 8; "\r\n" would move it by one. Five of the plate's eight bytes are
    // replaced, leaving "876". Bytes 89 and 8E are printable in Windows-1252 but control codes in
    // Latin-1, which tells the two apart.
    bytes.replace(91 + 7, 5, QByteArray::fromHex("41C7892D8E"));
    const auto rotas = leTudo(bytes);
    ASSERT_EQ(rotas.size(), 1);
    ASSERT_EQ(rotas[0].paradas.size(), 1);
    EXPECT_EQ(rotas[0].paradas[0].placa, QStringLiteral("AÇ‰-Ž876"));
}
