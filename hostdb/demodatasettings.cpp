#include "demodatasteps.h"
#include "demodatawriter.h"
#include "hostdb.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace hostdb::demo {
namespace {

struct Company {
    const char* name;
    const char* tradeName;
};

const Company companyNames[companies] = {
    {"Zorva Alimentos Ltda", "Zorva Cuiabá"},
    {"Zorva Distribuição de Carnes Ltda", "Zorva Várzea Grande"},
    {"Frigorífico São João do Pantanal S/A", "Frigorífico São João"},
    {"Açaí & Laticínios Ribeirão Ltda", "Açaí Ribeirão"},
    {"Comercial Atacadista Conceição Ltda", "Atacadista Conceição"},
    {"Zorva Serviços Administrativos Ltda", "Zorva Administração"},
};

// Integration console accounts, referred to by the routing parameters.
constexpr qint64 ravexApi = 1;
constexpr qint64 pathfindApi = 2;
constexpr qint64 trafegusApi = 3;

QVariant key(qint64 value) {
    return value ? QVariant(value) : QVariant();
}

void writeCompanies(Context& context) {
    TableWriter empresa(context.db, QStringLiteral("ZORVA_FIS.EMPRESA"),
                        {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "CGC"});
    TableWriter entidade(context.db, QStringLiteral("ZORVA_VEN.ENTIDADE"),
                         {"ID_ENTIDADE", "NOME", "CPF_CNPJ", "TELEFONE", "FAX"});
    TableWriter fornecedor(context.db, QStringLiteral("ZORVA_MAT.FORNECEDOR"),
                           {"CODIGO_FORNECEDOR", "ID_ENTIDADE"});
    TableWriter relay(
        context.db, QStringLiteral("ZORVA_NFE.PARAMETROS"),
        {"CODIGO_EMPRESA", "EDOC_HOST", "EDOC_PORTA", "EDOC_GRUPO", "EDOC_USUARIO", "EDOC_SENHA"});
    for (int company = 1; company <= companies; ++company) {
        const Company& names = companyNames[company - 1];
        empresa.add({company, text(names.name), text(names.tradeName), companyCgc(company)});
        // The toll posting finds the supplier standing for the company by the company's CGC.
        entidade.add({companyEntities + company, text(names.name), companyCgc(company),
                      QStringLiteral("(65) 3612-%1").arg(4000 + company), QStringLiteral("(65) 3612-4999")});
        fornecedor.add({company, companyEntities + company});
        relay.add({company, QStringLiteral("127.0.0.1"), QStringLiteral("8088"), QStringLiteral("ZORVA"),
                   QStringLiteral("edoc.demo"), QStringLiteral("senha-demo")});
    }
    const std::pair<const char*, qint64> otherSuppliers[] = {
        {"Concessionária Rota do Oeste S/A", 31447223},
        {"Auto Posto Estrela D'Oeste Ltda", 7823114},
    };
    int supplier = companies;
    for (const auto& [name, base] : otherSuppliers) {
        ++supplier;
        entidade.add({supplierEntities + supplier, text(name), formattedCnpj(base, 1),
                      QStringLiteral("(65) 3054-1200"), QVariant()});
        fornecedor.add({supplier, supplierEntities + supplier});
    }
    empresa.finish();
    entidade.finish();
    fornecedor.finish();
    relay.finish();
}

void writeRoutingParameters(Context& context) {
    struct Parameters {
        const char* situation;
        const char* dateFilter;
        const char* freight;
        qint64 tollType;
        int tripMonitoring;
        const char* monitoringLayout;
        qint64 tripCategory;
        qint64 pathfind;
        qint64 trafegus;
        qint64 ravex;
    };
    // Index = company - 1 = layout - 1. Company 1 carries the Ravex account: the trip monitoring form
    // always reads the parameters of company 1.
    const Parameters parameters[routedCompanies] = {
        {"A", "E", nullptr, 0, 0, "X", 0, 0, 0, ravexApi},
        {"A", "T", "1", 0, 0, "T", 1, 0, trafegusApi, 0},
        {"A", "E", "0", tollNeedingApproval, 0, "P", 1, pathfindApi, 0, 0},
        {"A", "F", "2", 0, 1, "X", 2, 0, 0, ravexApi},
        {"P", "T", nullptr, tollApproved, 0, nullptr, 2, 0, 0, 0},
    };
    TableWriter writer(context.db, QStringLiteral("ZORVA_VEN.PARAMETROS"),
                       {"CODIGO_EMPRESA", "LAYOUT_EXPORTACAO_DADOS", "CAMINHO_GRAVACAO_ARQUIVO_EXP",
                        "ROTEIRIZAR_PEDIDOS", "ROTEIRIZAR_PEDIDOS_FILTRO", "FRETE_PADRAO",
                        "ID_TIPO_DESPESA_PEDAGIO", "UTILIZA_MONITORAMENTO_VIAGEM", "LAYOUT_INTEGRACAO",
                        "USUARIO_WS_VISILOG", "SENHA_WS_VISILOG", "ID_CATEGORIA_VIAGEM",
                        "ID_API_CARGA_PATHFIND", "ID_API_CARGA_TRAFEGUS", "CODIGO_PGR_PADRAO", "ID_API_RAVEX",
                        "ID_EMPRESA_RAVEX", "ID_EMBARCADOR_RAVEX"});
    for (int company = 1; company <= routedCompanies; ++company) {
        const Parameters& p = parameters[company - 1];
        const bool visilog = company == 2;
        writer.add({company, company, exportFolder(company), text(p.situation), text(p.dateFilter),
                    text(p.freight), key(p.tollType), p.tripMonitoring, text(p.monitoringLayout),
                    visilog ? QVariant(QStringLiteral("visilog.demo")) : QVariant(),
                    visilog ? QVariant(QStringLiteral("senha-demo")) : QVariant(), key(p.tripCategory),
                    key(p.pathfind), key(p.trafegus),
                    p.trafegus ? QVariant(QStringLiteral("PGR-0001")) : QVariant(), key(p.ravex),
                    p.ravex ? QVariant(QStringLiteral("unidade-%1").arg(company)) : QVariant(),
                    p.ravex ? QVariant(QStringLiteral("embarcador-zorva")) : QVariant()});
    }
    writer.finish();
}

QString databaseUser(QSqlDatabase& db) {
    QSqlQuery query(db);
    const QString sql = db.driverName() == QLatin1String("QSQLITE")
                            ? QStringLiteral("SELECT UPPER(ZORVA_USER_NAME())")
                            : QStringLiteral("SELECT UPPER(SESSION_USER)");
    if (!query.exec(sql) || !query.next())
        throw Failure(("falha ao ler o usuário do banco: " + query.lastError().text()).toStdString());
    return query.value(0).toString();
}

// The SQLite default user and the user of this connection may work with every company.
void writePermissions(Context& context) {
    QStringList users = {QStringLiteral("ZORVA")};
    const QString current = databaseUser(context.db);
    if (!users.contains(current))
        users.append(current);
    TableWriter writer(context.db, QStringLiteral("ZORVA.PERMISSAO_USUARIO_EMPRESA"),
                       {"USUARIO", "CODIGO_EMPRESA"});
    for (const QString& user : users) {
        for (int company = 1; company <= companies; ++company)
            writer.add({user, company});
    }
    writer.finish();
}

// The console points every resource at the fake route platform of the demo.
void writeIntegrationConsole(Context& context) {
    TableWriter api(context.db, QStringLiteral("ZORVA_MAT.INTEGRACAO_API"),
                    {"ID_INTEGRACAO_API", "NOME", "DOMINIO", "USUARIO", "SENHA", "TOKEN"});
    api.add({ravexApi, QStringLiteral("Ravex 2.0"), QVariant(), QStringLiteral("ravex.demo"),
             QStringLiteral("senha-demo"), QVariant()});
    api.add({pathfindApi, QStringLiteral("PathFind Monitoramento de Cargas"), QStringLiteral("OP-ZORVA"),
             QStringLiteral("pathfind.demo"), QStringLiteral("senha-demo"), QVariant()});
    api.add({trafegusApi, QStringLiteral("Trafegus"), QVariant(), QStringLiteral("trafegus.demo"),
             QStringLiteral("senha-demo"), QVariant()});
    api.finish();

    struct Resource {
        qint64 account;
        const char* name;
        const char* path;
    };
    const Resource resources[] = {
        {ravexApi, "Authenticate", "oauth/token"},
        {ravexApi, "enviarGrupoReferencia", "api/grupos-referencia"},
        {ravexApi, "enviarPontoReferencia", "api/pontos-referencia"},
        {ravexApi, "enviarProdutos", "api/produtos"},
        {ravexApi, "enviarTipoVeiculo", "api/tipos-veiculo"},
        {ravexApi, "localizarTransportadora", "api/transportadoras/"},
        {ravexApi, "enviarVeiculo", "api/veiculos"},
        {ravexApi, "enviarPedido", "api/pedidos"},
        {ravexApi, "enviarItensPedido", "api/pedidos/:id_pedido/itens"},
        {ravexApi, "obterRotas", "api/rotas?"},
        {ravexApi, "obterItensRota", "api/rotas/:id_rota/itens"},
        {pathfindApi, "Authenticate", "pathfind/login"},
        {trafegusApi, "Authenticate", "trafegus/login"},
    };
    // The route query starts at the pointer of its resource.
    const QString yesterday = context.today.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")) + " 00:00:00";
    TableWriter recurso(context.db, QStringLiteral("ZORVA_MAT.INTEGRACAO_RECURSO"),
                        {"ID_INTEGRACAO_RECURSO", "ID_INTEGRACAO_API", "NOME_RECURSO", "STORED_PROCEDURE",
                         "PONTEIRO_INTEGRACAO", "FREQUENCIA"});
    qint64 id = 0;
    for (const Resource& resource : resources) {
        const bool routes = qstrcmp(resource.name, "obterRotas") == 0;
        recurso.add({++id, resource.account, text(resource.name),
                     QStringLiteral("http://127.0.0.1:8089/") + QString::fromUtf8(resource.path),
                     routes ? QVariant(yesterday) : QVariant(), routes ? QVariant(15) : QVariant()});
    }
    recurso.finish();
}

void writeErrorMessages(Context& context) {
    const std::pair<const char*, const char*> messages[] = {
        {"duplicate key", "Já existe um registro com esta chave. Atualize a tela e tente novamente."},
        {"UNIQUE constraint failed",
         "Já existe um registro com esta chave. Atualize a tela e tente novamente."},
        {"violates foreign key", "O registro está em uso por outro cadastro e não pode ser alterado."},
        {"division by zero",
         "Há item de pedido sem peso médio e sem peso líquido do produto: não foi possível "
         "calcular os volumes. Verifique o cadastro do produto."},
        {"value too long", "Um dos valores informados excede o tamanho permitido."},
        {"database is locked", "O banco de dados está ocupado por outro usuário. Aguarde e tente novamente."},
        {"could not connect", "Não foi possível conectar ao servidor de banco de dados."},
        {"Connection refused", "O serviço não respondeu. Verifique a conexão com o servidor."},
    };
    TableWriter writer(context.db, QStringLiteral("ZORVA.MENSAGEM_ERRO"),
                       {"ID_MENSAGEM_ERRO", "PADRAO", "MENSAGEM"});
    qint64 id = 0;
    for (const auto& [pattern, message] : messages)
        writer.add({++id, text(pattern), text(message)});
    writer.finish();
}

void writeConfiguration(Context& context) {
    TableWriter writer(context.db, QStringLiteral("ZORVA.CONFIG_ZORVA"),
                       {"NOME_SISTEMA", "CODIGO_EMPRESA_PADRAO", "CAMINHO_RELATORIOS", "VERSAO_SISTEMA"});
    writer.add({QStringLiteral("ZORVA ERP"), 1,
                QDir(QDir::tempPath()).filePath(QStringLiteral("zorva-relatorios")),
                QStringLiteral("14.6.0")});
    writer.finish();
}

} // namespace

QString companyCgc(int company) {
    return formattedCnpj(12345678 + 1111111 * company, 1);
}

QString exportFolder(int company) {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("zorva-remessa/empresa-%1").arg(company));
}

void writeSettings(Context& context) {
    writeCompanies(context);
    writeRoutingParameters(context);
    writePermissions(context);
    writeIntegrationConsole(context);
    writeErrorMessages(context);
    writeConfiguration(context);
}

} // namespace hostdb::demo
