// Importing a PathFind and a Roadnet return, and a Visilog route list, of 40 and of 200 routes of 25 orders
// (1,000 and 5,000 orders) on the 200,000-order demo database,
// against the bare writes of such an import (return record, manifests, return-order rows, order updates with
// the loading order or delivery sequence, and
// their sequence draws, each statement prepared once, in one transaction), on each backend. Target: each
// import within 1.3 times the bare writes. The demo database is shared with the other benches: every run is
// undone before the next one.
#include "benchdatabase.h"
#include "errors.h"
#include "importacaopathfind.h"
#include "importacaoroadnet.h"
#include "importacaovisilog.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "semprogresso.h"
#include "sessionservices.h"
#include "sqlquery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int pedidosDemo = 200000;
// The sizes measured, in routes.
constexpr int rotasPorMedida[] = {40, 200};
constexpr int pedidosPorRota = 25;
// Any company with routing parameters serves; the PathFind one has the most orders.
constexpr int empresa = 3;
// The names of the bench's return files, by which its routings are found to be undone.
const QString prefixoArquivo = QStringLiteral("bench-importacao-");

// What a return routes: each route's plate and vehicle, and its orders, route after route.
struct Roteirizacao {
    int rotas = 0;
    QStringList placas;
    QList<qint64> veiculos;
    QList<qint64> pedidos;

    qint64 pedido(int rota, int parada) const { return pedidos.at(rota * pedidosPorRota + parada); }
};

// Orders the import accepts whose manifest columns are all empty, so that the undo, which empties them,
// gives the demo data back as it was. Billed orders are left out: a routing with one cannot be undone.
QList<qint64> pedidosLivres(TDatabase& database, int rotas) {
    SqlQuery consulta(database);
    consulta.prepare(
        QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO WHERE CODIGO_EMPRESA = :EMPRESA "
                       "AND SEQUENCIAL_ROMANEIO IS NULL AND USUARIO_INCLUSAO_ROMANEIO IS NULL "
                       "AND DATA_INCLUSAO_ROMANEIO IS NULL AND ORDEM_CARREGAMENTO IS NULL "
                       "AND SEQUENCIA_ENTREGA IS NULL "
                       "AND COALESCE(SITUACAO, ' ') NOT IN ('C', 'R', 'F') ORDER BY SEQUENCIAL_PEDIDO"));
    consulta.bind(QStringLiteral("EMPRESA"), empresa);
    consulta.exec();
    QList<qint64> pedidos;
    while (pedidos.size() < rotas * pedidosPorRota && consulta.next())
        pedidos.append(consulta.value(0).toLongLong());
    if (pedidos.size() < rotas * pedidosPorRota)
        throw Error(QStringLiteral("só %1 pedidos livres na empresa %2").arg(pedidos.size()).arg(empresa));
    return pedidos;
}

// The active vehicles in turn, one a route: the demo fleet is smaller than the routes.
Roteirizacao roteirizacao(TDatabase& database, int rotas) {
    Roteirizacao escolha;
    escolha.rotas = rotas;
    escolha.pedidos = pedidosLivres(database, rotas);
    SqlQuery veiculos(database);
    veiculos.exec(
        QStringLiteral("SELECT CODIGO_EQUIPAMENTO, NUMERO_PLACA FROM ZORVA_FRO.EQUIPAMENTO "
                       "WHERE ATIVO_INATIVO = 'A' AND NUMERO_PLACA IS NOT NULL ORDER BY CODIGO_EQUIPAMENTO"));
    QList<std::pair<qint64, QString>> ativos;
    while (veiculos.next())
        ativos.append({veiculos.value(0).toLongLong(), veiculos.value(1).toString()});
    if (ativos.isEmpty())
        throw Error(QStringLiteral("nenhum veículo ativo"));
    for (int rota = 0; rota < rotas; ++rota) {
        escolha.veiculos.append(ativos.at(rota % ativos.size()).first);
        escolha.placas.append(ativos.at(rota % ativos.size()).second);
    }
    return escolha;
}

QString gravaArquivo(const QString& pasta, const QString& nome, const QStringList& linhas) {
    const QString caminho = QDir(pasta).filePath(prefixoArquivo + nome);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(arquivo.errorString());
    for (const QString& linha : linhas)
        arquivo.write(linha.toLatin1() + "\r\n");
    return caminho;
}

// A 90-character route header and its stop lines, in loading order.
QString retornoPathFind(const QString& pasta, const Roteirizacao& roteiro) {
    QStringList linhas;
    for (int rota = 0; rota < roteiro.rotas; ++rota) {
        const QString placa = roteiro.placas.at(rota).leftJustified(8, u' ', true);
        linhas << QStringLiteral("HEADER ") + placa + QString(9, u' ') +
                      QString::number(pedidosPorRota).rightJustified(2) + QString(49, u' ') +
                      QStringLiteral("125.5").rightJustified(8) + QStringLiteral("12.40").rightJustified(7);
        for (int parada = 0; parada < pedidosPorRota; ++parada)
            linhas << QStringLiteral("PARADA ") + placa + u' ' +
                          QString::number(parada + 1).rightJustified(3) + QString(24, u'.') +
                          QString::number(roteiro.pedido(rota, parada)).rightJustified(15);
    }
    return gravaArquivo(pasta, QStringLiteral("pathfind.txt"), linhas);
}

// One line an order: plate;km;loading order;date;order;route.
QString retornoRoadnet(const QString& pasta, const Roteirizacao& roteiro) {
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    QStringList linhas;
    for (int rota = 0; rota < roteiro.rotas; ++rota) {
        for (int parada = 0; parada < pedidosPorRota; ++parada)
            linhas << QStringLiteral("%1;125.5;%2;%3;%4;%5")
                          .arg(roteiro.placas.at(rota))
                          .arg(parada + 1)
                          .arg(hoje)
                          .arg(roteiro.pedido(rota, parada))
                          .arg(rota + 1);
    }
    return gravaArquivo(pasta, QStringLiteral("roadnet.txt"), linhas);
}

// Undoes every routing the bench wrote, with the host's own undo, and clears the session's scratch lists.
void desfaz(TDatabase& database) {
    SqlQuery retornos(database);
    retornos.prepare(QStringLiteral(
        "SELECT ID_RETORNO_ROTEIRIZADOR, INCONSISTENCIAS FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR "
        "WHERE NOME_ARQUIVO LIKE :NOME OR (NOME_ARQUIVO = 'WSVisilog.txt' AND CODIGO_EMPRESA = :EMPRESA)"));
    retornos.bind(QStringLiteral("NOME"), prefixoArquivo + u'%');
    retornos.bind(QStringLiteral("EMPRESA"), empresa);
    retornos.exec();
    QList<qint64> ids;
    while (retornos.next())
        ids.append(retornos.value(0).toLongLong());
    database.startTransaction();
    SqlQuery desfazer(database);
    desfazer.prepare(database.dialect().callProcedure(
        QStringLiteral("ZORVA_VEN.PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS"), QStringLiteral(":RETORNO")));
    for (const qint64 id : ids) {
        desfazer.bind(QStringLiteral("RETORNO"), id);
        desfazer.exec();
        desfazer.finish();
    }
    for (const int chave : {1, 2, 3})
        LimpaClausulaIn(chave);
    database.commit();
    // A refused undo leaves the record, with its reason.
    retornos.exec();
    if (retornos.next())
        throw Error(QStringLiteral("o retorno %1 não foi desfeito: %2")
                        .arg(retornos.value(0).toString(), retornos.value(1).toString()));
}

// The route list of the route service for the same routes: the stops in sequence, the route's code.
QString rotasVisilog(const Roteirizacao& roteiro) {
    QStringList lista;
    for (int rota = 0; rota < roteiro.rotas; ++rota) {
        QStringList pedidos;
        for (int parada = 0; parada < pedidosPorRota; ++parada)
            pedidos << QStringLiteral(R"({"PED_DOC":%1,"PED_ROTA_SEQ":%2,"PED_ROTA":%3})")
                           .arg(roteiro.pedido(rota, parada))
                           .arg(parada + 1)
                           .arg(rota + 1);
        lista << QStringLiteral(R"({"ROT_PLACA":"%1","ROT_CODROTA":%2,"ROT_LISTPED":[%3]})")
                     .arg(roteiro.placas.at(rota))
                     .arg(rota + 1)
                     .arg(pedidos.join(u','));
    }
    return u'[' + lista.join(u',') + u']';
}

struct Tempos {
    double importacao = 1e9;
    double escritas = 1e9;
    // Statements of one run of each on the library's connection.
    qint64 comandosImportacao = 0;
    qint64 comandosEscritas = 0;
};

// The best of three runs of each, in seconds, taken in turns so that the load of the shared machine weighs
// on both alike; every run is undone, untimed.
Tempos melhoresTempos(TDatabase& database, const std::function<void()>& importacao,
                      const std::function<void()>& escritas) {
    const auto cronometra = [&](double& melhor, qint64& comandos, const std::function<void()>& trabalho) {
        const qint64 antes = database.statementsRun();
        QElapsedTimer timer;
        timer.start();
        trabalho();
        melhor = std::min(melhor, double(timer.nsecsElapsed()) / 1e9);
        comandos = database.statementsRun() - antes;
        desfaz(database);
    };
    Tempos melhores;
    for (int vez = 0; vez < 3; ++vez) {
        cronometra(melhores.importacao, melhores.comandosImportacao, importacao);
        cronometra(melhores.escritas, melhores.comandosEscritas, escritas);
    }
    return melhores;
}

// What a router's import writes on each order besides its manifest: Roadnet and Visilog the loading order,
// PathFind the delivery sequence (the stop loaded last is delivered first).
enum class ColunaPedido { OrdemCarregamento, SequenciaEntrega };

// The rows and sequence draws of an import and nothing else, each order written once with the same values
// the import leaves.
void escritas(TDatabase& database, const Roteirizacao& roteiro, ColunaPedido coluna) {
    const bool ordemNoPedido = coluna == ColunaPedido::OrdemCarregamento;
    const QString sysdate = database.dialect().sysdate();
    SqlQuery retorno(database);
    retorno.prepare(
        QStringLiteral("INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, "
                       "DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO) VALUES (:ID, :EMPRESA, :DATA, :NOME, 'F')"));
    SqlQuery romaneio(database);
    romaneio.prepare(
        QStringLiteral(
            "INSERT INTO ZORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, CODIGO_MODALIDADE_FRETE, "
            "USUARIO_VISTO, TIPO_TRANSPORTE, EXPEDIDO, FRETE, KM_FINAL, VALOR_PEDAGIO, CODIGO_VEICULO, "
            "EXPORTACAO, LIBERADO, VALOR_FRETE, POSSUI_ROMANEIO_TRANSBORDO, KM_INICIAL, VALE, SOBRA, "
            "EM_EXPEDICAO, IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, NAO_POSSUI_BO, NAO_POSSUI_CHEQUE, "
            "PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM, LOCAL_EXPEDICAO, DATA, "
            "DATA_SAIDA) VALUES (:ROMANEIO, :EMPRESA, '0', :USUARIO, 'PR', :EXPEDIDO, 'E', 125.5, 12.4, "
            ":VEICULO, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'L', %1, %1)")
            .arg(sysdate));
    SqlQuery linha(database);
    linha.prepare(QStringLiteral(
        "INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
        "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO) "
        "VALUES (:ID, :RETORNO, :EMPRESA, :PLACA, :ORDEM, :PEDIDO)"));
    SqlQuery pedido(database);
    pedido.prepare(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :ROMANEIO, "
                                  "USUARIO_INCLUSAO_ROMANEIO = :USUARIO, DATA_INCLUSAO_ROMANEIO = %1%2 "
                                  "WHERE SEQUENCIAL_PEDIDO = :PEDIDO")
                       .arg(sysdate, ordemNoPedido ? QStringLiteral(", ORDEM_CARREGAMENTO = :ORDEM")
                                                   : QStringLiteral(", SEQUENCIA_ENTREGA = :ORDEM")));
    const QString usuario = QStringLiteral("ZORVA");

    database.startTransaction();
    const qint64 idRetorno = database.nextSequenceValue(QStringLiteral("ZORVA_VEN.SQ_RETORNO_ROTEIRIZADOR"));
    retorno.bind(QStringLiteral("ID"), idRetorno);
    retorno.bind(QStringLiteral("EMPRESA"), empresa);
    retorno.bind(QStringLiteral("DATA"), QDateTime::currentDateTime());
    retorno.bind(QStringLiteral("NOME"), prefixoArquivo + QStringLiteral("escritas"));
    retorno.exec();
    for (int rota = 0; rota < roteiro.rotas; ++rota) {
        const qint64 idRomaneio = database.nextSequenceValue(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO"));
        romaneio.bind(QStringLiteral("ROMANEIO"), idRomaneio);
        romaneio.bind(QStringLiteral("EMPRESA"), empresa);
        romaneio.bind(QStringLiteral("USUARIO"), usuario);
        romaneio.bind(QStringLiteral("EXPEDIDO"), ordemNoPedido ? 1 : 0);
        romaneio.bind(QStringLiteral("VEICULO"), roteiro.veiculos.at(rota));
        romaneio.exec();
        for (int parada = 0; parada < pedidosPorRota; ++parada) {
            linha.bind(QStringLiteral("ID"), database.nextSequenceValue(
                                                 QStringLiteral("ZORVA_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO")));
            linha.bind(QStringLiteral("RETORNO"), idRetorno);
            linha.bind(QStringLiteral("EMPRESA"), empresa);
            linha.bind(QStringLiteral("PLACA"), roteiro.placas.at(rota));
            linha.bind(QStringLiteral("ORDEM"), parada + 1);
            linha.bind(QStringLiteral("PEDIDO"), roteiro.pedido(rota, parada));
            linha.exec();
            pedido.bind(QStringLiteral("ROMANEIO"), idRomaneio);
            pedido.bind(QStringLiteral("USUARIO"), usuario);
            pedido.bind(QStringLiteral("ORDEM"), ordemNoPedido ? parada + 1 : pedidosPorRota - parada);
            pedido.bind(QStringLiteral("PEDIDO"), roteiro.pedido(rota, parada));
            pedido.exec();
        }
    }
    database.commit();
}

// Runs an import as the integration screen does; anything but a new return fails the bench with the
// dialogs' messages.
void importa(ScriptedDialogs& dialogs, const std::function<qint64()>& processaRetorno) {
    dialogs.clearMessages();
    if (processaRetorno() <= 0)
        throw Error(QStringLiteral("a importação falhou: ") + dialogs.texts().join(QStringLiteral(" | ")));
}

void mede(BenchBackend backend, TDatabase& database, int rotas) {
    desfaz(database);
    const Roteirizacao roteiro = roteirizacao(database, rotas);
    QTemporaryDir pasta;
    const QString pathFind = retornoPathFind(pasta.path(), roteiro);
    const QString roadnet = retornoRoadnet(pasta.path(), roteiro);

    RowCacheModel parametros(database);
    parametros.setSql(QStringLiteral(
        "SELECT FRETE_PADRAO FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    parametros.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
    parametros.open();
    ScriptedDialogs dialogs;
    SemProgresso progresso;
    ImportacaoPathFind importacaoPathFind(database, dialogs, progresso, parametros);
    ImportacaoRoadnet importacaoRoadnet(database, dialogs, progresso, parametros);
    ImportacaoVisilog importacaoVisilog(database, dialogs, progresso, parametros);
    const QString visilog = rotasVisilog(roteiro);

    const auto mostra = [&](const char* roteirizador, const Tempos& tempos) {
        std::printf("bench_importacao %-10s %-8s %d rotas x %d pedidos  importação %6.3f s (%lld comandos)  "
                    "escritas %6.3f s (%lld comandos)  razão %4.2f (meta <= 1,3)\n",
                    benchBackendName(backend), roteirizador, rotas, pedidosPorRota, tempos.importacao,
                    qlonglong(tempos.comandosImportacao), tempos.escritas, qlonglong(tempos.comandosEscritas),
                    tempos.importacao / tempos.escritas);
        std::fflush(stdout);
    };
    mostra(
        "PathFind",
        melhoresTempos(
            database,
            [&] { importa(dialogs, [&] { return importacaoPathFind.processaRetorno(pathFind, empresa); }); },
            [&] { escritas(database, roteiro, ColunaPedido::SequenciaEntrega); }));
    mostra("Roadnet",
           melhoresTempos(
               database,
               [&] { importa(dialogs, [&] { return importacaoRoadnet.processaRetorno(roadnet, empresa); }); },
               [&] { escritas(database, roteiro, ColunaPedido::OrdemCarregamento); }));
    mostra("Visilog",
           melhoresTempos(
               database,
               [&] { importa(dialogs, [&] { return importacaoVisilog.processaRetorno(visilog, empresa); }); },
               [&] { escritas(database, roteiro, ColunaPedido::OrdemCarregamento); }));
}

void bench(BenchBackend backend) {
    withLibraryOnBenchDatabase(backend, {pedidosDemo}, [&](TDatabase& database) {
        try {
            for (const int rotas : rotasPorMedida)
                mede(backend, database, rotas);
        } catch (...) {
            database.rollback();
            desfaz(database);
            throw;
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return benchEachBackend("bench_importacao", bench);
}
