// "Gerar" on 5,000 ticked pending orders of the 200,000-order demo database, for the generic router's
// lists (layout 1), PathFind (3) and Roadnet (5), on each backend: the time from the answer to the
// question to the orders recorded, and the statements run on the library's connection, which must not
// grow by more than the marking's own per order. For PathFind and Roadnet, against the bare work of the
// same remittance in the same run: the remittance queries over the ticked orders read whole, the files'
// bytes written with a plain file write and the marking statements, each statement prepared once on the
// plain connection. Target: "Gerar" within 1.3 times the bare work.
#include "benchdatabase.h"
#include "database.h"
#include "geracaoremessa.h"
#include "listaspedidos.h"
#include "remessaqueries.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "semprogresso.h"
#include "sqldialect.h"
#include "sqlquery.h"
#include "weighedorders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

constexpr int orders = 200000;
constexpr int ticked = 5000;
constexpr double meta = 1.3;

QSqlQuery prepara(QSqlDatabase db, const QString& sql) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw std::runtime_error((sql + u' ' + query.lastError().text()).toStdString());
    return query;
}

void executa(QSqlQuery& query) {
    if (!query.exec())
        throw std::runtime_error((query.lastQuery() + u' ' + query.lastError().text()).toStdString());
}

// What one remittance wrote: its files by name, and the name its orders were recorded with.
struct Remessa {
    QList<std::pair<QString, QByteArray>> arquivos;
    QString nomeArquivo;
};

Remessa leRemessa(const QString& pasta, TDatabase& database, qlonglong registrosAntes) {
    Remessa remessa;
    for (const QFileInfo& info : QDir(pasta).entryInfoList(QDir::Files, QDir::Name)) {
        QFile arquivo(info.filePath());
        arquivo.open(QIODevice::ReadOnly);
        remessa.arquivos.append({info.fileName(), arquivo.readAll()});
    }
    SqlQuery nome(database);
    nome.exec(QStringLiteral("SELECT MAX(NOME_ARQUIVO) FROM ZORVA_VEN.PEDIDO_INTEGRACAO WHERE "
                             "ID_PEDIDO_INTEGRACAO > %1")
                  .arg(registrosAntes));
    nome.next();
    remessa.nomeArquivo = nome.value(0).toString();
    return remessa;
}

// The ticked orders as the marking reads them from the list: number and situation.
struct Marcado {
    qlonglong numero;
    QString situacao;
};

// The remittance's reads and writes, and nothing else.
void trabalhoNu(TDatabase& database, int layout, int empresa, const QList<Marcado>& marcados,
                const Remessa& remessa, const QString& pasta) {
    QSqlDatabase db = database.connection();
    const SqlDialect& dialect = database.dialect();
    const bool roadnet = layout == 5;

    // The scratch list of ticked orders.
    db.transaction();
    QSqlQuery limpa = prepara(db, QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1"));
    executa(limpa);
    QSqlQuery insere =
        prepara(db, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, ?)"));
    for (const Marcado& marcado : marcados) {
        insere.bindValue(0, marcado.numero);
        executa(insere);
    }
    db.commit();

    // The remittance queries, read whole.
    QStringList consultas = {qryRemessaCliente(dialect).sql(), qryRemessaPedido(dialect).sql(),
                             qryRemessaItensPedido(dialect).sqlTodos()};
    if (!roadnet)
        consultas.append(qryRemessaProduto().sql());
    QList<QVariantList> linhas;
    for (const QString& sql : std::as_const(consultas)) {
        QSqlQuery query = prepara(db, sql);
        query.bindValue(QStringLiteral(":CODIGO_EMPRESA"), empresa);
        executa(query);
        const int colunas = query.record().count();
        while (query.next()) {
            QVariantList linha;
            linha.reserve(colunas);
            for (int i = 0; i < colunas; ++i)
                linha.append(query.value(i));
            linhas.append(std::move(linha));
        }
    }

    // The files.
    for (const auto& [nome, bytes] : remessa.arquivos) {
        QFile arquivo(QDir(pasta).filePath(nome));
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size())
            throw std::runtime_error(arquivo.errorString().toStdString());
    }

    // The marking: a key drawn and the row written, for each order.
    db.transaction();
    QSqlQuery atualiza =
        prepara(db, QStringLiteral("UPDATE ZORVA_VEN.PEDIDO_INTEGRACAO SET SITUACAO_PEDIDO = ?, "
                                   "SITUACAO_INTEGRACAO = 'E', NOME_ARQUIVO = ? "
                                   "WHERE SEQUENCIAL_PEDIDO = ?"));
    QSqlQuery inclui =
        prepara(db, QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, "
                                   "SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, "
                                   "NOME_ARQUIVO) VALUES (?, ?, ?, 'E', ?)"));
    for (const Marcado& marcado : marcados) {
        const qint64 id = database.nextSequenceValue(QStringLiteral("ZORVA_VEN.SQ_PEDIDO_INTEGRACAO"));
        atualiza.bindValue(0, marcado.situacao);
        atualiza.bindValue(1, remessa.nomeArquivo);
        atualiza.bindValue(2, marcado.numero);
        executa(atualiza);
        if (atualiza.numRowsAffected() > 0)
            continue;
        inclui.bindValue(0, id);
        inclui.bindValue(1, marcado.numero);
        inclui.bindValue(2, marcado.situacao);
        inclui.bindValue(3, remessa.nomeArquivo);
        executa(inclui);
    }
    db.commit();
}

// Takes the orders recorded since the given key back, so that the next run finds them pending again.
void desfaz(TDatabase& database, qlonglong registrosAntes) {
    SqlQuery desfaz(database);
    desfaz.exec(QStringLiteral("DELETE FROM ZORVA_VEN.PEDIDO_INTEGRACAO WHERE ID_PEDIDO_INTEGRACAO > %1")
                    .arg(registrosAntes));
}

qlonglong ultimoRegistro(TDatabase& database) {
    SqlQuery ultimo(database);
    ultimo.exec(
        QStringLiteral("SELECT COALESCE(MAX(ID_PEDIDO_INTEGRACAO), 0) FROM ZORVA_VEN.PEDIDO_INTEGRACAO"));
    ultimo.next();
    return ultimo.value(0).toLongLong();
}

void bench(BenchBackend backend) {
    withLibraryOnBenchDatabase(backend, {orders}, [&](TDatabase& database) {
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
            const QList<qlonglong> listaComPeso = hostdb::weighedOrders(database.connection(), company);
            const QSet<qlonglong> comPeso(listaComPeso.cbegin(), listaComPeso.cend());
            QList<int> linhas;
            QList<Marcado> marcados;
            for (int linha = 0; linha < lista.rowCount() && linhas.size() < ticked; ++linha) {
                const qlonglong numero = lista.value(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
                if (comPeso.contains(numero)) {
                    linhas.append(linha);
                    marcados.append({numero, lista.value(linha, QStringLiteral("SITUACAO")).toString()});
                }
            }
            lista.changeMarks(linhas, RowCacheModel::MarkChange::Mark);
            QList<int> visiveis(lista.rowCount());
            std::iota(visiveis.begin(), visiveis.end(), 0);
            const qlonglong registrosAntes = ultimoRegistro(database);

            // The generic router once; PathFind and Roadnet three times each, in turns with the bare work
            // so that the load of the shared machine weighs on both alike, the best of each kept.
            const int vezes = layout == 1 ? 1 : 3;
            double gerar = 1e9;
            double nu = 1e9;
            qint64 comandos = 0;
            qsizetype arquivos = 0;
            bool gravou = false;
            QStringList mensagens;
            for (int vez = 0; vez < vezes; ++vez) {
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
                const qint64 antes = database.statementsRun();
                QElapsedTimer timer;
                timer.start();
                gravou = geraRemessa(ambiente, PaginaRemessa::Pendentes, {lista, visiveis});
                gerar = std::min(gerar, double(timer.nsecsElapsed()) / 1e9);
                comandos = database.statementsRun() - antes;
                mensagens = dialogos.texts();
                const Remessa remessa = leRemessa(pasta.path(), database, registrosAntes);
                arquivos = remessa.arquivos.size();
                desfaz(database, registrosAntes);
                if (layout == 1)
                    continue;

                QTemporaryDir pastaNua;
                timer.restart();
                trabalhoNu(database, layout, company, marcados, remessa, pastaNua.path());
                nu = std::min(nu, double(timer.nsecsElapsed()) / 1e9);
                desfaz(database, registrosAntes);
            }
            std::printf(
                "bench_gerar %-10s leiaute %d: %5lld pedidos em %6.3f s, %6lld comandos SQL (%.2f por "
                "pedido), %lld arquivos%s\n",
                benchBackendName(backend), layout, qlonglong(linhas.size()), gerar, qlonglong(comandos),
                double(comandos) / std::max<qsizetype>(1, linhas.size()), qlonglong(arquivos),
                gravou ? "" : "  (nada gravado)");
            if (layout != 1)
                std::printf("bench_gerar %-10s leiaute %d: trabalho nu %6.3f s, razão %4.2f (meta <= %.1f)\n",
                            benchBackendName(backend), layout, nu, gerar / nu, meta);
            for (const QString& texto : std::as_const(mensagens))
                if (texto.startsWith(QStringLiteral("OPERAÇÃO")) || texto.startsWith(QStringLiteral("Não")))
                    std::printf("bench_gerar %-10s mensagem: %s\n", benchBackendName(backend),
                                qPrintable(texto));
            std::fflush(stdout);
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return benchEachBackend("bench_gerar", bench);
}
