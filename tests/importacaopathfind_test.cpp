/*
 * Runs small return files through ImportacaoPathFind on each backend and compares the result, the
 * dialogs, the listed inconsistencies and the tables with what is expected. Helpers build the
 * header and stop lines, importa saves and imports them, and its result is the key of the return
 * record, 0 for inconsistencies or -1 for a failure. Where an import must leave nothing, a dump
 * from tabelas taken before it is compared with one taken after. lista reports on the importer
 * that importa set up, so it belongs after that call. Messages pile up in dialogs(), so loops that
 * check them clear them for each case.
 */
#include "importacaopathfind.h"

#include "importacaotest.h"
#include "librarysettings.h"
#include "sessionservices.h"

#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QThread>

#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The dialogs are compared with these texts character for character, so a change of wording in the
// importer has to be made here too.
const QString sucesso = QStringLiteral("Arquivo importado com sucesso!");
const QString comInconsistencias = QStringLiteral(
    "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");
// Only the start of the message: the error's own text follows the final space, and the tests
// either append it or check with startsWith.
const QString falhou = QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ");

} // namespace

// Besides importing and reading results back, the fixture can disturb an import from outside in
// two ways: a second session that holds an order's row, and a trigger that refuses an update in
// the middle of the work.
class ImportaPathFind : public ImportacaoPor<ImportacaoPathFind> {
protected:
    // Imports a file as the integration screen does and checks the separator is back to ",".
    qint64 importa(const QByteArray& conteudo, qint64 tipoPedagio = 0, bool monitoramento = false) {
        ImportacaoPathFind& importacao = novaImportacao(tipoPedagio);
        const QString caminho = arquivo(conteudo);
        const qint64 resultado = monitoramento ? importacao.processaRetorno14_6(caminho, 1)
                                               : importacao.processaRetorno(caminho, 1);
        // Checked here and not in the tests, so that refused and failed imports are covered as
        // well as those that succeed.
        EXPECT_EQ(librarySettings().decimalSeparator, u',');
        return resultado;
    }
    QStringList lista() const { return inconsistencias(*m_importacao); }
    // The bytes stored with a return record.
    QByteArray arquivoGuardado(qint64 idRetorno) {
        QSqlQuery arquivo(db());
        EXPECT_TRUE(arquivo.exec(
            QStringLiteral(
                "SELECT ARQUIVO FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR WHERE ID_RETORNO_ROTEIRIZADOR = %1")
                .arg(idRetorno)));
        // The placeholder tells a missing record from a record whose file is null or empty, since
        // both of those give an empty array.
        return arquivo.next() ? arquivo.value(0).toByteArray() : QByteArray("<sem registro>");
    }

    // Imports a route of orders 101 and 102 while another session sets 102's manifest column to the value
    // given in a transaction it keeps open as this import reads its checks. That session commits once this
    // import waits for the order's row (PostgreSQL), or at once (SQLite, whose writers take turns from the
    // start of their transactions, so the import's checks read after that commit either way).
    qint64 importaEnquantoOutraSessaoAltera102(const QString& romaneio) {
        const bool postgres = GetParam() == TestBackend::PostgreSQL;
        // The other session needs this number to recognise the import among the waiting backends.
        // It is read before the thread starts and over the test's own connection, because a Qt
        // database connection belongs to the thread that opened it.
        const qint64 importacao =
            postgres ? host().exec(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
        // A signal for one use: the thread fires it once its update is done, and the import does
        // not start before that.
        std::promise<void> alterou;
        std::future<void> alterado = alterou.get_future();
        std::thread outraSessao([&] {
            const QString nome = QStringLiteral("test.outra.sessao");
            {
                QSqlDatabase outra = host().openConnection(nome);
                EXPECT_TRUE(outra.transaction());
                // The value is put into the statement as text, so "900" becomes a number and
                // "NULL" the SQL keyword.
                host().exec(outra, QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = %1 "
                                                  "WHERE SEQUENCIAL_PEDIDO = 102")
                                       .arg(romaneio));
                // Fired after the update and before the commit. On PostgreSQL the row is then
                // locked while other sessions still read its old value, which is the state the
                // import has to meet. An earlier signal could let the import link order 102 first.
                alterou.set_value();
                // Ten seconds bound the wait. pg_blocking_pids lists the backends that hold up the
                // given one, so the query turns true once the import is stuck behind this session.
                // If that never happens, the loop still ends and the commit below is reached.
                QDeadlineTimer prazo(10000);
                if (postgres) {
                    // This import's own backend waiting on this session, not any wait in the shared cluster.
                    while (!prazo.hasExpired() &&
                           !host()
                                .exec(outra,
                                      QStringLiteral("SELECT pg_backend_pid() = ANY(pg_blocking_pids(%1))")
                                          .arg(importacao))
                                .toBool())
                        QThread::msleep(20);
                    // An expectation and not an assertion: an assertion would leave the function
                    // here, skipping the commit and the removal of the connection.
                    EXPECT_FALSE(prazo.hasExpired()) << "a importação não esperou pelo pedido";
                }
                // Ends the lock on the order's row, so a waiting import goes on and meets the new
                // value.
                EXPECT_TRUE(outra.commit());
            }
            // The inner block has ended by now and its handle with it. Removing a connection while
            // a QSqlDatabase handle to it is alive makes Qt warn that it is still in use.
            QSqlDatabase::removeDatabase(nome);
        });
        alterado.wait();
        const QString placa = QStringLiteral("ABC-1234");
        // Runs in the test's own thread while the other one watches for it to block, so neither
        // can be moved to follow the other.
        const qint64 resultado = importa(arquivoTexto({
            cabecalhoPathFind(placa, 2, QStringLiteral("40"), QStringLiteral("0")),
            paradaPathFind(placa, QStringLiteral("1"), QStringLiteral("101")),
            paradaPathFind(placa, QStringLiteral("2"), QStringLiteral("102")),
        }));
        // The thread uses local variables by reference, and destroying a std::thread that was not
        // joined ends the program, so the join has to come before the return.
        outraSessao.join();
        return resultado;
    }

    // A trigger that refuses every update of the column of a ZORVA_VEN table, until aceitaAtualizacao.
    void recusaAtualizacao(const QString& tabela, const QString& coluna) {
        // In SQLite the trigger carries its body itself and lives in the schema named before the
        // dot. RAISE(ABORT) undoes the statement and passes the text on as its error. The numbers
        // in the markers decide what arg fills in: %1 is the table and %2 the column, whatever
        // their order in the text.
        if (GetParam() == TestBackend::SQLite) {
            host().exec(QStringLiteral("CREATE TRIGGER ZORVA_VEN.RECUSA BEFORE UPDATE OF %2 ON %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'atualização recusada'); END")
                            .arg(tabela, coluna));
            return;
        }
        // A PostgreSQL trigger needs a function to call. aceitaAtualizacao drops only the trigger,
        // so the function is still there at the next call, and OR REPLACE lets it be created
        // again.
        host().exec(
            QStringLiteral("CREATE OR REPLACE FUNCTION ZORVA_VEN.RECUSA() RETURNS trigger "
                           "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'atualização recusada'; END $$"));
        host().exec(QStringLiteral("CREATE TRIGGER RECUSA BEFORE UPDATE OF %2 ON ZORVA_VEN.%1 FOR EACH ROW "
                                   "EXECUTE FUNCTION ZORVA_VEN.RECUSA()")
                        .arg(tabela, coluna));
    }
    // Has to run before the next recusaAtualizacao on SQLite, since the trigger's name is the same
    // for every table. PostgreSQL names a trigger together with its table, which is why the table
    // is passed in.
    void aceitaAtualizacao(const QString& tabela) {
        host().exec(GetParam() == TestBackend::SQLite
                        ? QStringLiteral("DROP TRIGGER ZORVA_VEN.RECUSA")
                        : QStringLiteral("DROP TRIGGER RECUSA ON ZORVA_VEN.%1").arg(tabela));
    }
};

// Two headers give two manifests: orders 101 and 102 go to the first, 103 to the second. Order 104
// is not in the file and serves as the control that must stay untouched.
TEST_P(ImportaPathFind, ACleanReturnBecomesManifestsWithTheirOrdersInLoadingOrder) {
    // proximoValor uses up a value itself. If it returns 41, the import draws 42 for the first
    // manifest and 43 for the second.
    const qint64 primeiroRomaneio = proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")) + 1;
    // The POLY lines cover both forms of route text. After "POLY´" everything is kept, later
    // accents included, so "abc|def´ghi" is stored. A line without the accent is stored whole,
    // except for its final semicolon.
    const QByteArray conteudo = arquivoTexto({
        cabecalhoPathFind(QStringLiteral("ABC-1234"), 3, QStringLiteral("125.5"), QStringLiteral("0")),
        QStringLiteral("POLY´abc|def´ghi"),
        paradaPathFind(QStringLiteral("ABC 1234"), QStringLiteral("2"), QStringLiteral("101")),
        // The stop line's own plate goes to the return row, even when it differs from the route's.
        paradaPathFind(QStringLiteral("OUT-0001"), QStringLiteral("1"), QStringLiteral("102")),
        // A later header of any length.
        cabecalhoPathFind(QStringLiteral("DEF 5678"), 1, QStringLiteral("10"), QStringLiteral("0")) +
            QStringLiteral(" e mais"),
        paradaPathFind(QStringLiteral("DEF 5678"), QStringLiteral("1"), QStringLiteral("103")),
        QStringLiteral("POLYLINE sem acento;"),
    });
    const qint64 id = importa(conteudo);

    // Asserted, because the queries below are built with this key; on failure the dialogs' texts
    // say why the import stopped.
    ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString();
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_EQ(dialogs().messages()[0].text, sucesso);
    EXPECT_EQ(dialogs().messages()[0].icon, Dialogs::Icon::Information);
    EXPECT_TRUE(lista().isEmpty());

    // linhas joins the columns with "|" and shows a null as nothing, so the expected row ends in a
    // bare "|" for the empty INCONSISTENCIAS.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODIGO_EMPRESA, NOME_ARQUIVO, SITUACAO, INCONSISTENCIAS "
                                    "FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR WHERE ID_RETORNO_ROTEIRIZADOR = %1")
                         .arg(id)),
              QStringList{QStringLiteral("1|retorno.txt|F|")});
    EXPECT_EQ(arquivoGuardado(id), conteudo);

    const QString r1 = QString::number(primeiroRomaneio);
    const QString r2 = QString::number(primeiroRomaneio + 1);
    const QString usuario = UsuarioBanco();
    // Eleven columns are added up to be checked as one: a null in any of them would make the sum
    // null and show as nothing instead of 0. The CASE at the end works the other way round and
    // gives text only when a date is missing. Manifest 900 is left out because it was there before
    // the import.
    EXPECT_EQ(
        linhas(QStringLiteral(
            "SELECT SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, LIBERADO, "
            "VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO, CODIGO_MODALIDADE_FRETE, FRETE, "
            "KM_FINAL, KM_INICIAL, VALE + SOBRA + EM_EXPEDICAO + IMPRESSO_FATURAMENTO + IMPRESSO_ESTOQUE + "
            "NAO_POSSUI_BO + NAO_POSSUI_CHEQUE + PAGAR_DESCARGA + PAGAR_ENTREGA + DESPESA_ADICIONAL_FRETE + "
            "EXPEDICAO_PALM, USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO, PLACA_VEICULO, "
            "POLYLINE_ROTEIRIZADOR, CASE WHEN DATA IS NULL OR DATA_SAIDA IS NULL THEN 'sem data' END "
            "FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 900 ORDER BY 1")),
        (QStringList{
            r1 + QStringLiteral("|1|0|PR|0|1|0|L|0|3|E|125.5|0|0|%1|7|0||abc|def´ghi|").arg(usuario),
            r2 + QStringLiteral("|1|0|PR|0|1|0|L|0|3|E|10|0|0|%1|8|0||POLYLINE sem acento|").arg(usuario)}));
    // The plate is kept as the stop line spells it: "ABC 1234" with a space, although the header
    // of that route has "ABC-1234".
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, "
                  "SEQUENCIAL_PEDIDO, CODIGO_ROTA_VISILOG FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO "
                  "ORDER BY SEQUENCIAL_PEDIDO")),
              (QStringList{QStringLiteral("%1|1|ABC 1234|2|101|").arg(id),
                           QStringLiteral("%1|1|OUT-0001|1|102|").arg(id),
                           QStringLiteral("%1|1|DEF 5678|1|103|").arg(id)}));
    // The final sequence: the order loaded last is delivered first. The import leaves the orders' own
    // loading order and situation alone.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, "
                  "SEQUENCIA_ENTREGA, USUARIO_INCLUSAO_ROMANEIO, SITUACAO, "
                  "CASE WHEN DATA_INCLUSAO_ROMANEIO IS NULL THEN 'sem data' END "
                  "FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (101, 102, 103, 104) ORDER BY 1")),
              (QStringList{QStringLiteral("101|%1||1|%2|A|").arg(r1, usuario),
                           QStringLiteral("102|%1||2|%2|A|").arg(r1, usuario),
                           QStringLiteral("103|%1||1|%2|A|").arg(r2, usuario),
                           QStringLiteral("104|||||A|sem data")}));
    // The manifests the sequence adjustment went over stay listed after the commit, and the last route's
    // orders too (each route starts that list afresh).
    EXPECT_EQ(linhas(QStringLiteral("SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY 1")),
              (QStringList{r1, r2}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 3 ORDER BY 1")),
              QStringList{QStringLiteral("103")});
}

// One route brings together each reason for refusing an order along with orders that pass. A
// single refusal is enough to undo everything, so 102 and the first 101 must not stay linked
// either.
TEST_P(ImportaPathFind, EachFailedCheckIsListedAndNothingOfTheImportRemains) {
    const QString antes = tabelas();
    // The number the import will give its manifest. The first line for 101 links the order to it,
    // so the second line for 101 finds the order taken by this very manifest, and the message
    // names this number.
    const qint64 romaneio = proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")) + 1;
    const QString placa = QStringLiteral("ABC-1234");
    const qint64 resultado = importa(arquivoTexto({
        cabecalhoPathFind(placa, 8, QStringLiteral("50"), QStringLiteral("0")),
        // A refused order's loading order is never read, so a blank one does not fail the file.
        paradaPathFind(placa, QStringLiteral(""), QStringLiteral("999")),
        paradaPathFind(placa, QStringLiteral("1"), QStringLiteral("201")),
        paradaPathFind(placa, QStringLiteral("2"), QStringLiteral("160")),
        paradaPathFind(placa, QStringLiteral("3"), QStringLiteral("150")),
        paradaPathFind(placa, QStringLiteral("4"), QStringLiteral("151")),
        paradaPathFind(placa, QStringLiteral("5"), QStringLiteral("101")),
        paradaPathFind(placa, QStringLiteral("6"), QStringLiteral("101")),
        paradaPathFind(placa, QStringLiteral("7"), QStringLiteral("102")),
    }));

    EXPECT_EQ(resultado, 0);
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_EQ(dialogs().messages()[0].text, comInconsistencias);
    EXPECT_EQ(dialogs().messages()[0].icon, Dialogs::Icon::Error);
    // The list follows the order of the file. Order 102 and the first line of 101 do not appear,
    // since they passed the checks.
    EXPECT_EQ(lista(),
              (QStringList{
                  QStringLiteral("999|ABC-1234|O pedido não é da empresa selecionada."),
                  QStringLiteral("201|ABC-1234|O pedido não é da empresa selecionada."),
                  QStringLiteral("160|ABC-1234|O pedido já está vinculado ao romaneio 900."),
                  QStringLiteral("150|ABC-1234|O pedido está cancelado ou reprovado."),
                  QStringLiteral("151|ABC-1234|O pedido está cancelado ou reprovado."),
                  QStringLiteral("101|ABC-1234|O pedido já está vinculado ao romaneio %1.").arg(romaneio),
              }));
    // The earlier inconsistency rows of the refused orders are back too.
    EXPECT_EQ(tabelas(), antes);
    // Without a draw by the import the next value would be exactly romaneio, as the test took the
    // one before it. A greater value shows that a manifest number was drawn and that undoing the
    // import did not give it back.
    EXPECT_GT(proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")), romaneio);
}

// The complaint is about the route's vehicle and so carries 0 in place of an order number. Orders
// 101 and 102 get no line of their own, though the result is 0 and neither is linked.
TEST_P(ImportaPathFind, AnUnknownVehicleRefusesItsRouteOrdersAndIsListedOncePerLookUp) {
    struct Case {
        qint64 tipoPedagio;
        int linhasVeiculo;
    };
    // With the toll posted, the vehicle is looked up a second time.
    for (const Case c : {Case{0, 1}, Case{40, 2}}) {
        // The dump is taken anew for each toll type, so that each import is measured against the
        // state right before it.
        const QString antes = tabelas();
        const qint64 resultado = importa(
            arquivoTexto({
                cabecalhoPathFind(QStringLiteral("ZZZ-9999"), 2, QStringLiteral("80"),
                                  QStringLiteral("12.5")),
                paradaPathFind(QStringLiteral("ZZZ-9999"), QStringLiteral("1"), QStringLiteral("101")),
                paradaPathFind(QStringLiteral("ZZZ-9999"), QStringLiteral("2"), QStringLiteral("102")),
            }),
            c.tipoPedagio);
        EXPECT_EQ(resultado, 0) << c.tipoPedagio;
        QStringList esperadas;
        // Toll type 0 expects one line and toll type 40 the same line twice, because a repeated
        // complaint is not merged.
        for (int i = 0; i < c.linhasVeiculo; ++i)
            esperadas << QStringLiteral("0|ZZZ-9999|Veículo não cadastrado.");
        EXPECT_EQ(lista(), esperadas) << c.tipoPedagio;
        EXPECT_EQ(tabelas(), antes) << c.tipoPedagio;
    }
}

// An unknown vehicle alone does not stop an import; it takes an order on that route to turn it
// into a refusal.
TEST_P(ImportaPathFind, AnUnknownVehicleWithoutOrdersGivesAManifestWithoutVehicle) {
    const qint64 id = importa(arquivoTexto({
        cabecalhoPathFind(QStringLiteral("ZZZ-9999"), 0, QStringLiteral("0"), QStringLiteral("0")),
        cabecalhoPathFind(QStringLiteral("ABC-1234"), 1, QStringLiteral("5"), QStringLiteral("0")),
        paradaPathFind(QStringLiteral("ABC-1234"), QStringLiteral("1"), QStringLiteral("101")),
    }));
    EXPECT_GT(id, 0);
    EXPECT_EQ(dialogs().texts(), QStringList{sucesso});
    // Listed, but the list is shown only when an import ends with inconsistencies.
    EXPECT_EQ(lista(), QStringList{QStringLiteral("0|ZZZ-9999|Veículo não cadastrado.")});
    // Sorted by manifest number, the route of the unknown plate comes first. Its null vehicle
    // gives an empty row, and the second route has vehicle 7.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT CODIGO_VEICULO FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 900 "
                  "ORDER BY SEQUENCIAL_ROMANEIO")),
              (QStringList{QString(), QStringLiteral("7")}));
}

TEST_P(ImportaPathFind, AFileAsEditorsLeaveItIsImportedAndStoredAsItCame) {
    // UTF-8 with its byte order mark, bare CR line ends, blank lines and an end-of-file character at the end.
    QString cabecalho =
        cabecalhoPathFind(QStringLiteral("ABC-1234"), 2, QStringLiteral("20"), QStringLiteral("0"));
    // Eight characters replace eight, so the header keeps its length of 90 and its later columns
    // stay in place. In UTF-8 the Ã and the É take two bytes each, so the import passes only if it
    // measures characters after decoding and not bytes.
    cabecalho.replace(30, 8, QStringLiteral("SÃO JOSÉ"));
    // The final space in "AÇOUGUE " makes up the eighth character, for otherwise the columns after
    // it would move one place to the left.
    const QString paradas[] = {
        paradaPathFind(QStringLiteral("ABC-1234"), QStringLiteral("1"), QStringLiteral("101"))
            .replace(19, 8, QStringLiteral("AÇOUGUE ")),
        paradaPathFind(QStringLiteral("ABC-1234"), QStringLiteral("2"), QStringLiteral("102")),
    };
    // After the last stop come an empty line, a line with a single space and the end-of-file
    // character. None of them may be taken for a stop or fail the file.
    const QByteArray conteudo = "\xEF\xBB\xBF" + cabecalho.toUtf8() + '\r' + paradas[0].toUtf8() + '\r' +
                                paradas[1].toUtf8() + "\r\r \r\x1A";
    const qint64 id = importa(conteudo);
    ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString();
    EXPECT_EQ(dialogs().texts(), QStringList{sucesso});
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM "
                                    "ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO ORDER BY 1")),
              (QStringList{QStringLiteral("101|1"), QStringLiteral("102|2")}));
    // The stored file must be the bytes received, with the byte order mark and the end-of-file
    // character, and not the decoded text written out again.
    EXPECT_EQ(arquivoGuardado(id), conteudo);
}

// A lone hyphen has to be treated like an empty plate, and both must end in the same refusal.
TEST_P(ImportaPathFind, ABlankPlateIsAnUnknownVehicleThoughAStoredPlateIsBlank) {
    // Vehicle 9's plate is blank; a route without plate must not land on it.
    for (const QString& placa : {QString(), QStringLiteral("-")}) {
        dialogs().clearMessages();
        const QString antes = tabelas();
        const qint64 resultado = importa(arquivoTexto({
            cabecalhoPathFind(placa, 1, QStringLiteral("5"), QStringLiteral("0")),
            paradaPathFind(placa, QStringLiteral("1"), QStringLiteral("101")),
        }));
        EXPECT_EQ(resultado, 0) << placa.toStdString();
        EXPECT_EQ(dialogs().texts(), QStringList{comInconsistencias});
        // The list shows the plate as the file has it, so the rows are "0||..." for the empty
        // plate and "0|-|..." for the hyphen.
        EXPECT_EQ(lista(), QStringList{QStringLiteral("0|%1|Veículo não cadastrado.").arg(placa)});
        EXPECT_EQ(tabelas(), antes) << placa.toStdString();
    }
}

TEST_P(ImportaPathFind, AFirstLineThatIsNotA90CharacterHeaderIsRefused) {
    const QString naoImportado = QStringLiteral("Não foi possível importar o arquivo!\r");
    const QString tamanho =
        naoImportado +
        QStringLiteral("O arquivo selecionado não é válido. Cabeçalho com tamanho diferente de 90");
    const QString naoRetorno =
        naoImportado + QStringLiteral("O arquivo selecionado não é um arquivo de retorno. "
                                      "Cabeçalho não inicia como HEADER");
    const QString cabecalho =
        cabecalhoPathFind(QStringLiteral("ABC-1234"), 1, QStringLiteral("5"), QStringLiteral("0"));
    struct Case {
        QString primeiraLinha;
        QString informacao;
    };
    // The first two cases miss the length by one on either side, with 89 and 91 characters. The
    // last two swap seven characters for seven and so keep 90, because with another length the
    // first check would answer before the word is looked at. HEADEX differs from HEADER in its
    // last letter alone, so the whole word has to be compared.
    const Case cases[] = {
        {cabecalho.left(89), tamanho},
        {cabecalho + u' ', tamanho},
        {QStringLiteral(""), tamanho},
        {QString(), tamanho},
        {QStringLiteral("CABECA ") + cabecalho.mid(7), naoRetorno},
        {QStringLiteral("HEADEX ") + cabecalho.mid(7), naoRetorno},
    };
    // One dump serves all the cases, since none of them may change a table; a change left by one
    // would show in each later one too.
    const QString antes = tabelas();
    for (const Case& c : cases) {
        dialogs().clearMessages();
        // A null first line stands for a file without any line.
        const qint64 resultado = importa(
            c.primeiraLinha.isNull()
                ? QByteArray()
                : arquivoTexto({
                      c.primeiraLinha,
                      paradaPathFind(QStringLiteral("ABC-1234"), QStringLiteral("1"), QStringLiteral("101")),
                  }));
        EXPECT_EQ(resultado, -1) << c.primeiraLinha.toStdString();
        // A refused header gives two dialogs: the reason as information, then the general failure,
        // whose error text is only "Operation aborted".
        ASSERT_EQ(dialogs().messages().size(), 2) << c.primeiraLinha.toStdString();
        EXPECT_EQ(dialogs().messages()[0].text, c.informacao);
        EXPECT_EQ(dialogs().messages()[0].icon, Dialogs::Icon::Information);
        EXPECT_EQ(dialogs().messages()[1].text, falhou + QStringLiteral("Operation aborted"));
        EXPECT_EQ(dialogs().messages()[1].icon, Dialogs::Icon::Error);
        EXPECT_EQ(tabelas(), antes) << c.primeiraLinha.toStdString();
    }
}

// Unlike a refused order, which is listed with result 0, a field that cannot be read ends the
// import with -1 and one message naming the line and the field.
TEST_P(ImportaPathFind, ABlankOrNonNumericNumberFailsTheWholeImport) {
    const QString placa = QStringLiteral("ABC-1234");
    const QString cabecalho = cabecalhoPathFind(placa, 2, QStringLiteral("40"), QStringLiteral("0"));
    const QString parada = paradaPathFind(placa, QStringLiteral("1"), QStringLiteral("101"));
    struct Case {
        QStringList linhas;
        QString erro;
    };
    const Case cases[] = {
        {{cabecalhoPathFind(placa, 2, QStringLiteral("40"), QString()), parada},
         QStringLiteral("Linha 1: o campo valor do pedágio está em branco.")},
        {{cabecalhoPathFind(placa, 2, QStringLiteral("40,5"), QStringLiteral("0")), parada},
         QStringLiteral("Linha 1: o campo distância da rota não é um número válido (\"40,5\").")},
        {{cabecalho, parada, paradaPathFind(placa, QStringLiteral("2"), QStringLiteral("A102"))},
         QStringLiteral("Linha 3: o campo número do pedido não é um número válido (\"A102\").")},
        {{cabecalho, parada, paradaPathFind(placa, QStringLiteral("2"), QStringLiteral("102.5"))},
         QStringLiteral("Linha 3: o campo número do pedido não é um número inteiro (\"102.5\").")},
        // An accepted order needs its loading order.
        {{cabecalho, parada, paradaPathFind(placa, QStringLiteral(""), QStringLiteral("102"))},
         QStringLiteral("Linha 3: o campo ordem de carregamento está em branco.")},
    };
    const QString antes = tabelas();
    for (const Case& c : cases) {
        dialogs().clearMessages();
        EXPECT_EQ(importa(arquivoTexto(c.linhas)), -1) << c.erro.toStdString();
        EXPECT_EQ(dialogs().texts(), QStringList{falhou + c.erro});
        EXPECT_EQ(tabelas(), antes) << c.erro.toStdString();
    }
}

TEST_P(ImportaPathFind, ADatabaseFailureHalfWayLeavesEveryTableAsItWas) {
    // The third return-order row will collide with an existing key.
    const qint64 livre = proximoValor(QStringLiteral("ZORVA_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO"));
    // proximoValor took livre itself, so the stops draw livre + 1, livre + 2 and livre + 3. The
    // rows of 101 and 102 go in, and the one of 103 meets this planted key.
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
                       "ID_RETORNO_ROTEIRIZADOR, SEQUENCIAL_PEDIDO) VALUES (%1, 1, 1)")
            .arg(livre + 3));
    // Taken after the planted row, which has to be there at the end as well.
    const QString antes = tabelas();
    const QString placa = QStringLiteral("ABC-1234");
    const qint64 resultado = importa(arquivoTexto({
        cabecalhoPathFind(placa, 3, QStringLiteral("40"), QStringLiteral("0")),
        paradaPathFind(placa, QStringLiteral("1"), QStringLiteral("101")),
        paradaPathFind(placa, QStringLiteral("2"), QStringLiteral("102")),
        paradaPathFind(placa, QStringLiteral("3"), QStringLiteral("103")),
        paradaPathFind(placa, QStringLiteral("4"), QStringLiteral("104")),
    }));
    EXPECT_EQ(resultado, -1);
    ASSERT_EQ(dialogs().messages().size(), 1);
    // The rest of the message comes from the database and differs between backends, so only its
    // start is compared, and the next check makes sure that some text follows.
    EXPECT_TRUE(dialogs().messages()[0].text.startsWith(falhou));
    EXPECT_GT(dialogs().messages()[0].text.size(), falhou.size());
    EXPECT_EQ(dialogs().messages()[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(tabelas(), antes);
}

// The backends notice the other session at different moments. On PostgreSQL the checks still read
// order 102 as free, and the link is refused when the import gets hold of the row. On SQLite the
// checks already read 900 and list the order as an ordinary inconsistency.
TEST_P(ImportaPathFind, AnOrderAnotherImportLinksMeanwhileIsNotTakenFromIt) {
    const QString antes = tabelas();
    const qint64 resultado = importaEnquantoOutraSessaoAltera102(QStringLiteral("900"));

    // Covers both endings: a failure on PostgreSQL and a result with inconsistencies on SQLite.
    EXPECT_LE(resultado, 0);
    if (GetParam() == TestBackend::PostgreSQL) {
        EXPECT_EQ(dialogs().texts(), QStringList{falhou + QStringLiteral("O pedido 102 foi vinculado ao "
                                                                         "romaneio 900 por outra importação "
                                                                         "enquanto esta era feita.")});
    } else {
        EXPECT_EQ(lista(),
                  QStringList{QStringLiteral("102|ABC-1234|O pedido já está vinculado ao romaneio 900.")});
    }
    // The other import's link stands; of this one nothing remains.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 102")),
              QStringList{QStringLiteral("900")});
    // Takes back the change committed by the other session, so that any difference left in the
    // dump would come from the import.
    host().exec(QStringLiteral(
        "UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 102"));
    EXPECT_EQ(tabelas(), antes);
}

TEST_P(ImportaPathFind, AnOrderWhoseManifestColumnAnotherSessionClearsMeanwhileIsNotLinkedBlind) {
    // Order 102 names a manifest that does not exist, so its checks let it through; another session
    // empties that column while this import runs.
    host().exec(QStringLiteral(
        "UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 777 WHERE SEQUENCIAL_PEDIDO = 102"));
    // Taken with 777 already in the column, so this value is part of the state to be restored.
    const QString antes = tabelas();
    const qint64 resultado = importaEnquantoOutraSessaoAltera102(QStringLiteral("NULL"));

    // The checks read 777, but the row holds null once the wait is over. Although the order is now
    // free, it is no longer as it was when checked, so the import fails instead of linking it.
    if (GetParam() == TestBackend::PostgreSQL) {
        EXPECT_EQ(resultado, -1);
        EXPECT_EQ(
            dialogs().texts(),
            QStringList{falhou + QStringLiteral("O pedido 102 teve o romaneio alterado por outra sessão "
                                                "enquanto esta importação era feita.")});
        // Puts 777 back, since it was the other session that cleared it, and the dump should show
        // only what the import did.
        host().exec(QStringLiteral(
            "UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 777 WHERE SEQUENCIAL_PEDIDO = 102"));
        EXPECT_EQ(tabelas(), antes);
    } else {
        // SQLite's import starts once the other session has committed, and reads the order free.
        EXPECT_GT(resultado, 0) << dialogs().texts().join(u'\n').toStdString();
    }
}

// A line is a route's POLY line by its own form and not because the letters occur somewhere in it.
// Taking such a stop for one would lose its order and overwrite the route text.
TEST_P(ImportaPathFind, AStopLineWithPolyInItsTextIsStillAStop) {
    const QString placa = QStringLiteral("ABC-1234");
    // A customer in the standard line's unread columns, a point of interest in the monitoring line.
    const QString cliente = paradaPathFind(placa, QStringLiteral("1"), QStringLiteral("102"))
                                .replace(19, 13, QStringLiteral("POLYANA SILVA"));
    // The monitoring line carries POLY in its last field, in the middle of the text, where the
    // standard line above has it at column 19. There 13 characters replace 13, so the columns that
    // are read stay in place.
    const QString pontoInteresse =
        paradaMonitoramento(QStringLiteral("R01"), QStringLiteral("ROTA-1"), placa, QStringLiteral("1"),
                            QStringLiteral("102"), QStringLiteral("CLINICA POLYMED"));
    struct Case {
        bool monitoramento;
        QString parada;
        QString outra;
    };
    const Case cases[] = {
        {false, cliente, paradaPathFind(placa, QStringLiteral("2"), QStringLiteral("101"))},
        {true, pontoInteresse,
         paradaMonitoramento(QStringLiteral("R01"), QStringLiteral("ROTA-1"), placa, QStringLiteral("2"),
                             QStringLiteral("101"), QStringLiteral("POI"))},
    };
    for (const Case& c : cases) {
        dialogs().clearMessages();
        // The first case leaves both orders linked to a manifest, and the second would be refused
        // for that without this release.
        host().exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL "
                                   "WHERE SEQUENCIAL_PEDIDO IN (101, 102)"));
        const qint64 id = importa(arquivoTexto({
                                      cabecalhoPathFind(placa, 2, QStringLiteral("30"), QStringLiteral("0")),
                                      QStringLiteral("POLY´rota"),
                                      c.parada,
                                      c.outra,
                                  }),
                                  0, c.monitoramento);
        ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString();
        EXPECT_EQ(dialogs().texts(), QStringList{sucesso});
        // The join yields a row only for an order that is linked, so two rows with "rota" show
        // both that no stop was lost and that none replaced the route text.
        EXPECT_EQ(linhas(QStringLiteral(
                      "SELECT P.SEQUENCIAL_PEDIDO, R.POLYLINE_ROTEIRIZADOR FROM ZORVA_VEN.PEDIDO P "
                      "JOIN ZORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
                      "WHERE P.SEQUENCIAL_PEDIDO IN (101, 102) ORDER BY 1")),
                  (QStringList{QStringLiteral("101|rota"), QStringLiteral("102|rota")}))
            << c.monitoramento;
    }
}

// The two columns lie at different steps of the import: one is written when the file is stored
// with the return record, the other when the orders are put in delivery sequence.
TEST_P(ImportaPathFind, AFailureStoringTheFileOrSequencingTheOrdersLeavesNoImport) {
    struct Case {
        QString tabela;
        QString coluna;
    };
    // A trigger on one column fires only for updates that set it, so the import gets as far as the
    // step under test, and its other updates of the same table pass.
    const Case cases[] = {
        {QStringLiteral("RETORNO_ROTEIRIZADOR"), QStringLiteral("ARQUIVO")},
        {QStringLiteral("PEDIDO"), QStringLiteral("SEQUENCIA_ENTREGA")},
    };
    const QString placa = QStringLiteral("ABC-1234");
    const QByteArray conteudo = arquivoTexto({
        cabecalhoPathFind(placa, 2, QStringLiteral("40"), QStringLiteral("0")),
        paradaPathFind(placa, QStringLiteral("1"), QStringLiteral("101")),
        paradaPathFind(placa, QStringLiteral("2"), QStringLiteral("102")),
    });
    const QString antes = tabelas();
    for (const Case& c : cases) {
        dialogs().clearMessages();
        recusaAtualizacao(c.tabela, c.coluna);
        EXPECT_EQ(importa(conteudo), -1) << c.coluna.toStdString();
        ASSERT_EQ(dialogs().messages().size(), 1) << c.coluna.toStdString();
        EXPECT_TRUE(dialogs().messages()[0].text.startsWith(falhou));
        // The trigger's own text has to reach the dialog, which shows that the import failed at
        // the planted spot and not somewhere else.
        EXPECT_TRUE(dialogs().messages()[0].text.contains(QStringLiteral("atualização recusada")))
            << dialogs().messages()[0].text.toStdString();
        EXPECT_EQ(dialogs().messages()[0].icon, Dialogs::Icon::Error);
        EXPECT_EQ(tabelas(), antes) << c.coluna.toStdString();
        // Removed before the next case, which creates a trigger of the same name and must be
        // stopped by its own column alone.
        aceitaAtualizacao(c.tabela);
    }
    // With nothing in the way, the same file imports whole.
    dialogs().clearMessages();
    // Uses the very bytes that failed twice. It could not succeed if a failed attempt had left the
    // orders linked.
    EXPECT_GT(importa(conteudo), 0);
    // With two orders on the route the sequence is the loading order reversed: 101 is loaded first
    // and delivered second, 102 the other way round.
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, SEQUENCIA_ENTREGA FROM ZORVA_VEN.PEDIDO "
                                    "WHERE SEQUENCIAL_PEDIDO IN (101, 102) ORDER BY 1")),
              (QStringList{QStringLiteral("101|2"), QStringLiteral("102|1")}));
    // One stored file in all, so the two failed attempts left none behind.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT COUNT(*) FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR WHERE ARQUIVO IS NOT NULL")),
              QStringList{QStringLiteral("1")});
}

TEST_P(ImportaPathFind, TheMonitoringFileGivesTheOrdersTheirPlatformRoute) {
    const qint64 id = importa(
        arquivoTexto({
            cabecalhoPathFind(QStringLiteral("ABC-1234"), 2, QStringLiteral("30"), QStringLiteral("0")),
            paradaMonitoramento(QStringLiteral("R01"), QStringLiteral("ROTA-77"), QStringLiteral("ABC-1234"),
                                QStringLiteral("2"), QStringLiteral("101"), QStringLiteral("POI-1")),
            paradaMonitoramento(QStringLiteral("R02"), QStringLiteral("ROTA-77"), QStringLiteral("ABC-1234"),
                                QStringLiteral("1"), QStringLiteral("102"), QStringLiteral("POI-2")),
        }),
        0, true);
    EXPECT_GT(id, 0);
    // The first two fields of a stop line end up in ROTA_MONITORAMENTO_CODIGO and
    // ROTA_MONITORAMENTO_ID, the last in ROTA_MONITORAMENTO_POI. The codes R01 and R02 may differ
    // within a file; the id is the same for both orders. Loading order 2 gives 101 delivery
    // sequence 1, and 102 gets 2.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, ROTA_MONITORAMENTO_ID, ROTA_MONITORAMENTO_CODIGO, "
                              "ROTA_MONITORAMENTO_POI, SEQUENCIA_ENTREGA FROM ZORVA_VEN.PEDIDO "
                              "WHERE SEQUENCIAL_PEDIDO IN (101, 102) ORDER BY 1")),
        (QStringList{QStringLiteral("101|ROTA-77|R01|POI-1|1"), QStringLiteral("102|ROTA-77|R02|POI-2|2")}));
}

// The id is compared across the whole file and not for each route: the mismatch here comes under a
// second header with another plate, and it still counts.
TEST_P(ImportaPathFind, EveryStopLineOfTheMonitoringFileMustCarryTheFirstRouteId) {
    const auto parada = [](const char* idRoute, const char* pedido) {
        return paradaMonitoramento(QStringLiteral("R01"), QString::fromLatin1(idRoute),
                                   QStringLiteral("ABC-1234"), QStringLiteral("1"),
                                   QString::fromLatin1(pedido), QStringLiteral("POI"));
    };
    const QString cabecalho =
        cabecalhoPathFind(QStringLiteral("ABC-1234"), 2, QStringLiteral("30"), QStringLiteral("0"));
    const QString segundo =
        cabecalhoPathFind(QStringLiteral("DEF 5678"), 2, QStringLiteral("30"), QStringLiteral("0"));
    struct Case {
        QStringList linhas;
        qint64 resultado;
        QString mensagem;
    };
    // Both cases contain a mismatch and import nothing, but the last stop line decides how that is
    // reported. With the ids A, B, B the result is -1 and the warning is the only message; with A,
    // B, A it is 0 with the dialog for inconsistencies.
    const Case cases[] = {
        // The file ends on a stop line of the other route: no dialog, only the warning.
        {{cabecalho, parada("A", "101"), segundo, parada("B", "102"), parada("B", "103")},
         -1,
         QStringLiteral("Atenção, todos os pedidos devem ter o mesmo idRoute.")},
        // It ends on a matching one: the usual dialog, which lists nothing for the mismatch.
        {{cabecalho, parada("A", "101"), segundo, parada("B", "102"), parada("A", "103")},
         0,
         comInconsistencias},
    };
    const QString antes = tabelas();
    for (const Case& c : cases) {
        dialogs().clearMessages();
        EXPECT_EQ(importa(arquivoTexto(c.linhas), 0, true), c.resultado);
        ASSERT_EQ(dialogs().messages().size(), 1);
        EXPECT_EQ(dialogs().messages()[0].text, c.mensagem);
        EXPECT_EQ(dialogs().messages()[0].icon, Dialogs::Icon::Error);
        // A different id is not entered as an inconsistency, so the list is empty even where the
        // dialog speaks of listed orders.
        EXPECT_TRUE(lista().isEmpty());
        // Order 101 carries the matching id and comes before the mismatch, yet its link must be
        // gone as well.
        EXPECT_EQ(tabelas(), antes);
    }
}

// TEST_P only describes the tests; they run because they are instantiated here, once with each
// backend as GetParam().
INSTANTIATE_FOR_BOTH_BACKENDS(ImportaPathFind);
