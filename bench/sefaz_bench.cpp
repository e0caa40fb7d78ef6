// The registry check of 500 ticked pending orders of 100 customers against the fake relay answering
// after 50 ms (on SQLite and, when ZORVA_TEST_PG names a cluster, on PostgreSQL): the time of the check
// and the number of questions the relay received (at most one per distinct CNPJ and state), then the
// same check again on the orders left, all from the day's cache. First, the time to decode free texts of
// 400 KB full of references and of bare "&".
#include "benchdatabase.h"
#include "consultacadastro.h"
#include "consultaclientesefaz.h"
#include "datamodule.h"
#include "hostdb.h"
#include "htmldecode.h"
#include "registryanswer.h"
#include "registryrelay.h"
#include "rowcachemodel.h"
#include "tabelaconsulta.h"
#include "telaintegracao.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {

constexpr int orders = 500;
constexpr int customers = 100;
constexpr std::chrono::milliseconds replyDelay{50};

void exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw hostdb::Failure((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

QString cnpj(int customer) {
    return QStringLiteral("%1000190").arg(10000000 + customer);
}

// Every tenth customer is not enabled at the registry.
void configureRelay(RegistryRelay& relay) {
    for (int customer = 1; customer <= customers; ++customer) {
        RegistryRegistration registration = enabledRegistration(cnpj(customer), QStringLiteral("SP"));
        if (customer % 10 == 0)
            registration.cSit = QStringLiteral("0");
        relay.setReply(cnpj(customer),
                       {.body = registryAnswer(QStringLiteral("111"),
                                               QStringLiteral("Consulta cadastro com uma "
                                                              "ocorrência"),
                                               QStringLiteral("SP"), cnpj(customer), {registration}),
                        .delay = replyDelay});
    }
}

void insertRows(QSqlDatabase& db, const QString& user, int relayPort) {
    for (const QString& sql : {
             QStringLiteral("INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, "
                            "'Alfa', '11222333000181')"),
             QStringLiteral("INSERT INTO ZORVA_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, "
                            "EDOC_GRUPO, EDOC_USUARIO, EDOC_SENHA) "
                            "VALUES (1, '127.0.0.1', '%1', '7', 'edoc', 'bench')")
                 .arg(relayPort),
             QStringLiteral(
                 "INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('%1', 1)")
                 .arg(user),
             QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS, "
                            "ROTEIRIZAR_PEDIDOS, "
                            "ROTEIRIZAR_PEDIDOS_FILTRO) VALUES (1, 3, 'A', 'E')"),
             QStringLiteral("INSERT INTO ZORVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo')"),
             QStringLiteral("INSERT INTO ZORVA_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES "
                            "(1, 'Varejo')"),
             QStringLiteral("INSERT INTO ZORVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, "
                            "NOME_FANTAZIA) VALUES (1, 'Rep', 'Rep')"),
             QStringLiteral("INSERT INTO ZORVA_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
                            "CONSULTA_SIT_CLIENTE_SEFAZ) "
                            "VALUES (1, 'Venda', 1)"),
             QStringLiteral("INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                            "PESO_LIQUIDO) VALUES (1, 'P', 'P', 1)"),
         })
        exec(db, sql);
    for (int customer = 1; customer <= customers; ++customer)
        exec(db, QStringLiteral("INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, "
                                "SEQUENCIAL_TIPO_CLIENTE, CGC, TIPO_PESSOA) "
                                "VALUES (%1, 'Cliente %1', 'SP', 1, '%2', 'J')")
                     .arg(customer)
                     .arg(cnpj(customer)));
    const QString today =
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
    for (int order = 1; order <= orders; ++order) {
        exec(db, QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                                "FECHADO, DATA_EMISSAO, "
                                "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES "
                                "(%1, 1, 'A', 1, '%2', %3, 1, 1)")
                     .arg(order)
                     .arg(today)
                     .arg(order % customers + 1));
        exec(db, QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, "
                                "SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                                "EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE) VALUES (%1, %1, 1, 0, 'U', 2)")
                     .arg(order));
    }
}

// Ticks every pending order and checks them; prints the time and what the relay was asked.
void check(TF_IntegracaoPedidosRoteirizacao& screen, RegistryRelay& relay, const char* step,
           const QString& backend) {
    screen.B_LocalizarClick();
    RowCacheModel& pending = *screen.Q_Pedidos;
    QList<int> rows;
    for (int row = 0; row < pending.rowCount(); ++row)
        rows << row;
    pending.changeMarks(rows, RowCacheModel::MarkChange::Mark);

    TF_ConsultaClienteSefazMultiSelecao window(screen.pedidosPendentes(), &screen);
    QObject::connect(
        &window, &TF_ConsultaClienteSefazMultiSelecao::consultaTerminada, &window,
        [&window] { window.close(); }, Qt::QueuedConnection);
    const int requestsBefore = relay.requestCount();
    QElapsedTimer timer;
    timer.start();
    window.gerenciaConsultaClienteSefaz();
    const qint64 elapsed = timer.elapsed();
    int blocked = 0;
    for (const LinhaConsulta& row : window.memPedidos->linhas())
        blocked += row.BLOQUEADO == QStringLiteral("SIM");
    std::printf("bench_sefaz %-6s %-10s %4d orders  %7.3f s  %3d relay requests  %3d blocked\n", step,
                qPrintable(backend), int(window.memPedidos->linhas().size()), double(elapsed) / 1000.0,
                relay.requestCount() - requestsBefore, blocked);
    std::fflush(stdout);
}

void benchCheck(QSqlDatabase& db, const QString& backend, const QString& user) {
    RegistryRelay relay(QStringLiteral("edoc"), QStringLiteral("bench"));
    relay.start();
    configureRelay(relay);
    insertRows(db, user, relay.port());

    TDataModule_Library module;
    DataModule_Library = &module;
    module.Database1.adopt(db);
    module.SetEmpresa(1);
    {
        TF_IntegracaoPedidosRoteirizacao screen;
        screen.FormCreate();
        screen.show();
        check(screen, relay, "first", backend);
        check(screen, relay, "repeat", backend);
    }
    DataModule_Library = nullptr;
}

void benchDecode() {
    const struct {
        const char* name;
        QString text;
    } fields[] = {
        {"references", QStringLiteral("Com&#233;rcio &amp; Cia ").repeated(400 * 1024 / 24)},
        {"bare &", QString(400 * 1024, u'&') + u';'},
    };
    for (const auto& field : fields) {
        QElapsedTimer timer;
        timer.start();
        const qsizetype decoded = decodificaHtml(field.text).size();
        std::printf("bench_sefaz decode %-10s %7lld KB -> %7lld KB  %7.3f s\n", field.name,
                    qlonglong(field.text.size() / 1024), qlonglong(decoded / 1024),
                    double(timer.elapsed()) / 1000.0);
    }
    std::fflush(stdout);
}

void bench(BenchBackend backend) {
    withFreshBenchDatabase(backend, [&](QSqlDatabase& db, const QString&) {
        QString user = QStringLiteral("ZORVA");
        if (backend == BenchBackend::PostgreSQL) {
            QSqlQuery current(db);
            current.exec(QStringLiteral("SELECT UPPER(CURRENT_USER)"));
            current.next();
            user = current.value(0).toString();
        }
        benchCheck(db, QString::fromUtf8(benchBackendName(backend)), user);
    });
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchDecode();
    return benchEachBackend("bench_sefaz", bench);
}
