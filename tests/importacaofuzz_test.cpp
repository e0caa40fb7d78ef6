/*
 * Throws damaged return files at the PathFind and Roadnet importers, once per database backend,
 * and checks what must hold however an import ends. Each round takes its bytes from mutado or
 * aleatorio, saves them through arquivo and hands the import to confere as a function, because
 * confere has to record the tables before the import runs. The rounds of a test share one
 * database, so what one import leaves behind meets the next. Fixed seeds repeat the same rounds in
 * each run, and a failed check prints the file in hexadecimal.
 */
#include "importacaopathfind.h"
#include "importacaoroadnet.h"

#include "importacaotest.h"
#include "librarysettings.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A valid file changed in a few random ways: bytes flipped, inserted or dropped, lines repeated or cut,
// and the characters the readers split on dropped in at random places.
QByteArray mutado(QByteArray bytes, QRandomGenerator& sorte) {
    static const char especiais[] = {';', '\r', '\n', '-', '.', ',', ' ', '\0', char(0xB4), 'E'};
    const int mudancas = 1 + sorte.bounded(6);
    for (int i = 0; i < mudancas; ++i) {
        // bounded leaves out its upper limit, so the position is that of an existing byte. An
        // earlier change may have emptied the file, and then only 0 is possible.
        const qsizetype posicao = bytes.isEmpty() ? 0 : sorte.bounded(int(bytes.size()));
        switch (sorte.bounded(6)) {
        case 0:
            if (!bytes.isEmpty())
                bytes[posicao] = char(sorte.bounded(256));
            break;
        case 1:
            bytes.insert(posicao, especiais[sorte.bounded(int(sizeof especiais))]);
            break;
        case 2:
            bytes.remove(posicao, sorte.bounded(12));
            break;
        case 3: {
            // Repeats the line from the position on, its line end included. In "ab;c\nd" with
            // position 2 the line end is at 4, so 4 - 2 + 1 = 3 bytes go in again and give
            // "ab;c\n;c\nd". Without a line end, -1 makes mid take all the rest.
            const qsizetype fim = bytes.indexOf('\n', posicao);
            bytes.insert(posicao, bytes.mid(posicao, fim < 0 ? -1 : fim - posicao + 1));
            break;
        }
        case 4:
            bytes.truncate(posicao);
            break;
        default:
            if (!bytes.isEmpty())
                bytes[posicao] = especiais[sorte.bounded(int(sizeof especiais))];
            break;
        }
    }
    return bytes;
}

QByteArray aleatorio(QRandomGenerator& sorte) {
    // The size runs from 0 to 399, so an empty file can come up. The bytes have no defined value
    // until the loop has written them.
    QByteArray bytes(sorte.bounded(400), Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(sorte.bounded(256));
    return bytes;
}

} // namespace

// Random and mutated return files through both importers: no crash, no hang, and every import ends in
// one of its three results with the decimal separator back to ","; a file that is not imported leaves
// every table as it was (the scratch list aside, which holds the inconsistencies to show).
class ImportacaoFuzz : public ImportacaoTest {
protected:
    // Cuts the dump at the CLAUSULA_IN heading, which also leaves out whatever the dump lists
    // after it.
    QString tabelasSemRascunho() {
        const QString texto = tabelas();
        return texto.left(texto.indexOf(QStringLiteral("CLAUSULA_IN\n")));
    }
    void confere(const std::function<qint64()>& importa, const QByteArray& conteudo) {
        const QString antes = tabelasSemRascunho();
        const qint64 resultado = importa();
        // A positive result counts only when a return record with that key exists; for -1 and 0
        // the query is not run.
        const bool valido = resultado == -1 || resultado == 0 ||
                            !linhas(QStringLiteral("SELECT 1 FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR WHERE "
                                                   "ID_RETORNO_ROTEIRIZADOR = %1")
                                        .arg(resultado))
                                 .isEmpty();
        EXPECT_TRUE(valido) << resultado << " " << conteudo.toHex().toStdString();
        if (resultado <= 0) {
            EXPECT_EQ(tabelasSemRascunho(), antes) << resultado << " " << conteudo.toHex().toStdString();
        }
        EXPECT_EQ(librarySettings().decimalSeparator, u',') << conteudo.toHex().toStdString();
        EXPECT_FALSE(dialogs().messages().isEmpty()) << conteudo.toHex().toStdString();
        dialogs().clearMessages();
        // Frees the orders again, so that later files can still get through the checks.
        host().exec(QStringLiteral(
            "UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO <> 160"));
    }
};

TEST_P(ImportacaoFuzz, PathFindFilesAlwaysEndInOneOfTheThreeResults) {
    const QString placa = QStringLiteral("ABC-1234");
    const QByteArray sementes[] = {
        arquivoTexto(
            {cabecalhoPathFind(placa, 2, QStringLiteral("12.5"), QStringLiteral("3")),
             QStringLiteral("POLY´xyz"), paradaPathFind(placa, QStringLiteral("1"), QStringLiteral("101")),
             paradaPathFind(placa, QStringLiteral("2"), QStringLiteral("102")),
             cabecalhoPathFind(QStringLiteral("DEF 5678"), 1, QStringLiteral("4"), QStringLiteral("0")),
             paradaPathFind(QStringLiteral("DEF 5678"), QStringLiteral("1"), QStringLiteral("103"))}),
        arquivoTexto({cabecalhoPathFind(placa, 2, QStringLiteral("12.5"), QStringLiteral("0")),
                      paradaMonitoramento(QStringLiteral("R1"), QStringLiteral("ID-1"), placa,
                                          QStringLiteral("1"), QStringLiteral("104"), QStringLiteral("P1")),
                      paradaMonitoramento(QStringLiteral("R2"), QStringLiteral("ID-1"), placa,
                                          QStringLiteral("2"), QStringLiteral("105"), QStringLiteral("P2"))}),
    };
    QRandomGenerator sorte(20261215);
    for (int vez = 0; vez < 120; ++vez) {
        // Rounds 9, 19 and so on up to 119 use plain noise, 12 of the 120. The others alternate
        // between the samples, and the choice of reader below follows the same parity, so the
        // monitoring sample goes to processaRetorno14_6.
        const QByteArray conteudo = vez % 10 == 9 ? aleatorio(sorte) : mutado(sementes[vez % 2], sorte);
        ImportacaoPathFind importacao(module().Database1, dialogs(), progresso(), parametros());
        // A step of 3 against the readers' step of 2 gives both readers rounds with the toll type
        // set: round 0 for processaRetorno, round 3 for processaRetorno14_6.
        importacao.idTipoDespesaPedagio = vez % 3 == 0 ? 40 : 0;
        const QString caminho = arquivo(conteudo);
        confere(
            [&] {
                return vez % 2 ? importacao.processaRetorno14_6(caminho, 1)
                               : importacao.processaRetorno(caminho, 1);
            },
            conteudo);
    }
}

TEST_P(ImportacaoFuzz, RoadnetFilesAlwaysEndInOneOfTheThreeResults) {
    const QByteArray semente = arquivoTexto({
        QStringLiteral("ABC-1234;12,5;2;2026-12-01;101;1"),
        QStringLiteral("ABC-1234;12,5;1;2026-12-01;102;1"),
        QStringLiteral("DEF5678;7;1;2026-12-01;103;2"),
    });
    QRandomGenerator sorte(1512);
    for (int vez = 0; vez < 120; ++vez) {
        const QByteArray conteudo = vez % 10 == 9 ? aleatorio(sorte) : mutado(semente, sorte);
        ImportacaoRoadnet importacao(module().Database1, dialogs(), progresso(), parametros());
        const QString caminho = arquivo(conteudo);
        confere([&] { return importacao.processaRetorno(caminho, 1); }, conteudo);
    }
}

INSTANTIATE_FOR_BOTH_BACKENDS(ImportacaoFuzz);
