/*
 * Runs the router-sim program as a child process with wrong command lines and compares its exit
 * code and whole error text with what a user should see. A table pairs each argument list with its
 * message; executa runs one case and brings back both results, and criaBanco builds the SQLite
 * database that the last case reads. The temporary folders are shared by the whole table, so a
 * case that left something in the return folder shows in the check after the loop.
 */
#include "hostdb.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The code starts at -1, which no case expects, so a result that was never filled cannot pass for
// a refusal.
struct Execucao {
    int codigo = -1;
    QString erro;
};

// Waits up to 60000 ms for the end, because the exit code and the error output are complete only
// then. The text is decoded as UTF-8 for its accents and trimmed to drop the closing line break.
Execucao executa(const QStringList& argumentos) {
    QProcess processo;
    processo.start(QStringLiteral(ZORVA_ROUTERSIM_PATH), argumentos);
    EXPECT_TRUE(processo.waitForFinished(60000));
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardError()).trimmed()};
}

// A SQLite host database in the folder, with these vehicles.
void criaBanco(const QString& pasta, const QStringList& comandos) {
    {
        // The inner block destroys this handle before removeDatabase runs below; Qt warns when a
        // connection is removed while a copy of it is still alive.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("routersim-test"));
        hostdb::openSqliteFolder(db, pasta, {.create = true});
        for (const QString& sql : comandos)
            EXPECT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        hostdb::closeDatabase(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("routersim-test"));
}

} // namespace

// Bad input stops the program before it reads or writes anything, with the reason in Portuguese.
TEST(RouterSim, RefusesBadInputWithAClearMessage) {
    QTemporaryDir remessa;
    QTemporaryDir retorno;
    // Stays empty. The case that gives it with valid options gets as far as the missing database,
    // while the one with 30 February is refused for its date first.
    QTemporaryDir semBanco;
    QTemporaryDir bancoSemFrota;
    // The one vehicle has a capacity, 5000, but is marked 'I', so the fleet can be read and still
    // has no active vehicle.
    criaBanco(bancoSemFrota.path(), {QStringLiteral("INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, "
                                                    "NUMERO_PLACA, ATIVO_INATIVO, CAPACIDADE_CARGA) VALUES "
                                                    "(1, 'ABC-1234', 'I', 5000)")});
    const QStringList pastas = {QStringLiteral("--remessa"), remessa.path(), QStringLiteral("--retorno"),
                                retorno.path()};
    // The test never creates it. With --veiculos alone the missing file is the reason; with
    // --sqlite as well, the double choice is refused before the file is looked for.
    const QString veiculos = remessa.filePath(QStringLiteral("REMESSA_VEICULO.txt"));
    const struct {
        QStringList argumentos;
        QString erro;
    } casos[] = {
        {{}, QStringLiteral("router-sim: Informe --layout 3 (PathFind) ou 5 (Roadnet).")},
        {QStringList{QStringLiteral("--layout"), QStringLiteral("4")} + pastas,
         QStringLiteral("router-sim: Informe --layout 3 (PathFind) ou 5 (Roadnet).")},
        {{QStringLiteral("--layout"), QStringLiteral("3"), QStringLiteral("--remessa"),
          remessa.filePath("x")},
         QStringLiteral("router-sim: A pasta da remessa (--remessa) \"%1\" não existe.")
             .arg(remessa.filePath("x"))},
        {{QStringLiteral("--layout"), QStringLiteral("5"), QStringLiteral("--remessa"), remessa.path()},
         QStringLiteral("router-sim: Informe a pasta de retorno (--retorno).")},
        {QStringList{QStringLiteral("--layout"), QStringLiteral("3")} + pastas,
         QStringLiteral(
             "router-sim: Informe a frota: --veiculos REMESSA_VEICULO.txt ou --sqlite PASTA_DO_BANCO "
             "(um dos dois).")},
        {QStringList{QStringLiteral("--layout"), QStringLiteral("3"), QStringLiteral("--veiculos"), veiculos,
                     QStringLiteral("--sqlite"), semBanco.path()} +
             pastas,
         QStringLiteral(
             "router-sim: Informe a frota: --veiculos REMESSA_VEICULO.txt ou --sqlite PASTA_DO_BANCO "
             "(um dos dois).")},
        {QStringList{QStringLiteral("--layout"), QStringLiteral("3"), QStringLiteral("--veiculos"),
                     veiculos} +
             pastas,
         QStringLiteral("router-sim: O arquivo de veículos \"%1\" não existe.").arg(veiculos)},
        {QStringList{QStringLiteral("--layout"), QStringLiteral("3"), QStringLiteral("--sqlite"),
                     semBanco.path(), QStringLiteral("--saida"), QStringLiteral("2026-02-30")} +
             pastas,
         QStringLiteral("router-sim: Data de saída inválida: \"2026-02-30\" (use AAAA-MM-DD).")},
        {QStringList{QStringLiteral("--layout"), QStringLiteral("3"), QStringLiteral("--sqlite"),
                     semBanco.path()} +
             pastas,
         QStringLiteral("router-sim: Frota do banco em \"%1\": não há banco de dados em %1")
             .arg(semBanco.path())},
        {QStringList{QStringLiteral("--layout"), QStringLiteral("5"), QStringLiteral("--sqlite"),
                     bancoSemFrota.path()} +
             pastas,
         QStringLiteral("router-sim: A frota não tem veículo ativo com capacidade de carga.")},
    };
    for (const auto& caso : casos) {
        const Execucao execucao = executa(caso.argumentos);
        // The arguments go into the failure text because the cases have no names and the loop goes
        // on after a failure.
        EXPECT_EQ(execucao.codigo, 1) << caso.argumentos.join(u' ').toStdString();
        EXPECT_EQ(execucao.erro, caso.erro) << caso.argumentos.join(u' ').toStdString();
    }
    EXPECT_TRUE(QDir(retorno.path()).isEmpty());
}
