#include "dadosconsulta.h"

#include "database.h"
#include "sqlquery.h"

std::optional<ParametrosEdoc> leParametrosEdoc(TDatabase& database) {
    SqlQuery query(database);
    query.exec(
        QStringLiteral(
            "SELECT e.CGC, p.EDOC_HOST, p.EDOC_PORTA, p.EDOC_GRUPO, p.EDOC_USUARIO, p.EDOC_SENHA "
            "FROM ZORVA_FIS.EMPRESA e JOIN ZORVA_NFE.PARAMETROS p ON p.CODIGO_EMPRESA = e.CODIGO_EMPRESA "
            "WHERE e.CODIGO_EMPRESA = %1()")
            .arg(database.dialect().hostFunction(QStringLiteral("ZORVA.PKG_ZORVA.Get_Empresa"))));
    if (!query.next())
        return std::nullopt;
    return ParametrosEdoc{.cnpjEmpresa = query.value(0).toString(),
                          .host = query.value(1).toString(),
                          .porta = query.value(2).toString(),
                          .grupo = query.value(3).toString(),
                          .usuario = query.value(4).toString(),
                          .senha = query.value(5).toString()};
}

QString inscricaoEstadualCliente(TDatabase& database, const QString& cnpj) {
    const QString soNumero = database.dialect().hostFunction(QStringLiteral("ZORVA.SO_NUMERO"));
    SqlQuery query(database);
    query.prepare(
        QStringLiteral("SELECT %1(INSCRICAO_ESTADUAL) FROM ZORVA_FIN.CLIENTE WHERE %1(CGC) = %1(:CNPJ)")
            .arg(soNumero));
    query.bind(QStringLiteral("CNPJ"), cnpj);
    query.exec();
    return query.next() ? query.value(0).toString() : QString();
}

QString cidadePorIbge(TDatabase& database, const QString& codigoIbge, const QString& uf) {
    SqlQuery query(database);
    query.prepare(QStringLiteral(
        "SELECT DESCRICAO FROM ZORVA_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :CODIGO AND UF = :UF"));
    query.bind(QStringLiteral("CODIGO"), codigoIbge);
    query.bind(QStringLiteral("UF"), uf);
    query.exec();
    return query.next() ? query.value(0).toString() : QString();
}
