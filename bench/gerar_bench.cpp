// "Gerar" on 5,000 ticked pending orders of the 200,000-order demo database, for the generic router's
// lists (layout 1), PathFind (3) and Roadnet (5), on each backend: the time from the answer to the
// question to the orders recorded, and the statements run on the library's connection, which must not
// grow by more than the marking's own per order.
#include "benchdatabase.h"
#include "database.h"
#include "geracaoremessa.h"
#include "listaspedidos.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "semprogresso.h"
#include "sqlquery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <numeric>

namespace {

constexpr int orders = 200000;
constexpr int ticked = 5000;

void bench(BenchBackend backend) {
    withLibraryOnBenchDatabase(backend, orders, [&](TDatabase& database) {
        const QDate today = QDate::currentDate();
        for (int layout : {1, 3, 5}) {
            // The demo's company n has layout n.
            const int company = layout;
            RowCacheModel lista(database);
            lista.setSql(sqlPedidosPendentes(database.dialect()));
            lista.setParam(QStringLiteral("CODIGO_EMPRESA"), company);
            lista.setParam(QStringLiteral("DATA_INICIAL"), QDateTime(today.addYears(-3), QTime(0, 0)));
            lista.setParam(QStringLiteral("DATA_FINAL"), QDateTime(today, QTime(0, 0)));
            lista.open();
            const QList<qlonglong> listaComPeso = pedidosComPeso(database, company);
            const QSet<qlonglong> comPeso(listaComPeso.cbegin(), listaComPeso.cend());
            QList<int> linhas;
            for (int linha = 0; linha < lista.rowCount() && linhas.size() < ticked; ++linha)
                if (comPeso.contains(lista.value(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong()))
                    linhas.append(linha);
            lista.changeMarks(linhas, RowCacheModel::MarkChange::Mark);

            QTemporaryDir pasta;
            SemProgresso progresso;
            ScriptedDialogs dialogos;
            dialogos.answer(Dialogs::Answer::Yes);
            const AmbienteRemessa ambiente{.database = database,
                                           .dialogos = dialogos,
                                           .progresso = progresso,
                                           .codigoEmpresa = company,
                                           .layout = layout,
                                           .diretorio = pasta.path()};
            QList<int> visiveis(lista.rowCount());
            std::iota(visiveis.begin(), visiveis.end(), 0);
            SqlQuery ultimo(database);
            ultimo.exec(QStringLiteral("SELECT COALESCE(MAX(ID_PEDIDO_INTEGRACAO), 0) FROM ZORVA_VEN.PEDIDO_INTEGRACAO"));
            ultimo.next();
            const qlonglong registrosAntes = ultimo.value(0).toLongLong();
            const qint64 antes = database.statementsRun();
            QElapsedTimer timer;
            timer.start();
            const bool gravou = geraRemessa(ambiente, PaginaRemessa::Pendentes, {lista, visiveis});
            const double segundos = double(timer.nsecsElapsed()) / 1e9;
            const qint64 comandos = database.statementsRun() - antes;
            std::printf("bench_gerar %-10s leiaute %d: %5lld pedidos em %6.3f s, %6lld comandos SQL (%.2f por "
                        "pedido), %lld arquivos%s\n",
                        benchBackendName(backend), layout, qlonglong(linhas.size()), segundos,
                        qlonglong(comandos), double(comandos) / std::max<qsizetype>(1, linhas.size()),
                        qlonglong(QDir(pasta.path()).entryList(QDir::Files).size()),
                        gravou ? "" : "  (nada gravado)");
            for (const QString& texto : dialogos.texts())
                if (texto.startsWith(QStringLiteral("OPERAÇÃO")) || texto.startsWith(QStringLiteral("Não")))
                    std::printf("bench_gerar %-10s mensagem: %s\n", benchBackendName(backend), qPrintable(texto));
            std::fflush(stdout);

            // The next run finds the orders pending again.
            SqlQuery desfaz(database);
            desfaz.exec(
                QStringLiteral("DELETE FROM ZORVA_VEN.PEDIDO_INTEGRACAO WHERE ID_PEDIDO_INTEGRACAO > %1")
                    .arg(registrosAntes));
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return benchEachBackend("bench_gerar", bench);
}
