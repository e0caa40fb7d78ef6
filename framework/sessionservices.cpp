#include "sessionservices.h"

#include "datamodule.h"
#include "errors.h"
#include "sqlquery.h"
#include "utilitariostexto.h"

QDateTime DataHoraServidor() {
    TDatabase& db = Database1();
    SqlQuery query(db);
    query.exec(QStringLiteral("SELECT %1 \"Data\"").arg(db.dialect().sysdate()));
    query.next();
    return query.value(QStringLiteral("Data")).toDateTime();
}

qint64 ProximoSequencial(const QString& sequenceName) {
    const QString name = sequenceName.trimmed();
    try {
        requirePlainIdentifier(name, true);
        return Database1().nextSequenceValue(name);
    } catch (const std::exception&) {
        throw DatabaseError(QStringLiteral("Sequence %1 não existe!").arg(name));
    }
}

int EmpresaCorrente() {
    TDatabase& db = Database1();
    SqlQuery query(db);
    query.exec(QStringLiteral("SELECT %1() EMPRESA")
                   .arg(db.dialect().hostFunction(QStringLiteral("ZORVA.PKG_ZORVA.Get_Empresa"))));
    query.next();
    return query.value(QStringLiteral("EMPRESA")).toInt();
}

QString NomeEmpresa(double codigoEmpresa) {
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    SqlQuery query(Database1());
    query.prepare(
        QStringLiteral("select RAZAO_SOCIAL NOME from ZORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query.bind(QStringLiteral("empresa"), codigoEmpresa);
    query.exec();
    if (!query.next())
        return {};
    return upperCaseAscii(query.value(QStringLiteral("NOME")).toString());
}

QString UsuarioBanco() {
    TDatabase& db = Database1();
    SqlQuery query(db);
    query.exec(QStringLiteral("SELECT %1 \"USER\"").arg(db.dialect().user()));
    query.next();
    return query.value(QStringLiteral("USER")).toString();
}

int CodigoUsuarioBanco() {
    TDatabase& db = Database1();
    SqlQuery query(db);
    query.exec(QStringLiteral("SELECT %1 \"CODIGO_USER\"").arg(db.dialect().userId()));
    query.next();
    return query.value(QStringLiteral("CODIGO_USER")).toInt();
}

QString pesquisaValorSql(const QString& table, const QString& field, const QString& keyColumn,
                         const QString& extraCondition) {
    requirePlainIdentifier(table, true);
    requirePlainIdentifier(field, false);
    requirePlainIdentifier(keyColumn, false);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(field, table, keyColumn);
    if (!extraCondition.isEmpty())
        sql += QStringLiteral("\nAND (%1)").arg(extraCondition);
    return sql;
}

QVariant PesquisaValor(const QString& table, const QString& field, const QString& keyColumn,
                       const QString& extraCondition, const QVariant& keyValue) {
    const QString sql = pesquisaValorSql(table, field, keyColumn, extraCondition);
    SqlQuery query(Database1());
    query.prepare(sql);
    query.bind(QStringLiteral("1"), variantText(keyValue));
    query.exec();
    if (!query.next())
        return QVariant();
    return query.value(0);
}

QVariant ValorConfiguracao(const QString& column) {
    requirePlainIdentifier(column, false);
    SqlQuery query(Database1());
    query.exec(QStringLiteral("SELECT %1 FROM ZORVA.CONFIG_ZORVA").arg(column));
    if (!query.next())
        return QVariant();
    return query.value(0);
}

void LimpaClausulaIn(int chave) {
    SqlQuery query(Database1());
    query.prepare(QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    query.bind(QStringLiteral("Chave"), chave);
    query.exec();
}

ClausulaIn::ClausulaIn() = default;
ClausulaIn::~ClausulaIn() = default;

void ClausulaIn::insere(int chave, const QVariant& value) {
    enum Coluna { Numero, Data, Caracter };
    Coluna coluna;
    switch (value.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
    case QMetaType::SChar:
    // The database hands its integers over as 64-bit values: they are numbers like any other here.
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        coluna = Numero;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        coluna = Data;
        break;
    case QMetaType::QString:
        coluna = Caracter;
        break;
    default:
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    }
    TDatabase& db = Database1();
    std::unique_ptr<SqlQuery>& query = m_insercoes[coluna];
    if (!query) {
        static const char* const nomes[] = {"NUMERO ) ", "DATA )", "CARACTER ) "};
        query = std::make_unique<SqlQuery>(db);
        query->prepare(QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN ( CHAVE , ") +
                       QLatin1String(nomes[coluna]) + QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    }
    query->bind(QStringLiteral("CHAVE"), chave);
    query->bind(QStringLiteral("DADOS"),
                coluna == Data ? db.dialect().toDatabase(value) : QVariant(variantText(value)));
    query->exec();
}

void InsereClausulaIn(int chave, const QVariant& value) {
    ClausulaIn().insere(chave, value);
}
