/*
 * Runs a statement with named parameters and copies its result into maps, so callers need no open
 * query. linhaConsulta is built on linhasConsulta and keeps the first row.
 */
#include "linhasconsulta.h"

#include "sqlquery.h"

QList<QVariantMap> linhasConsulta(TDatabase& database, const QString& sql, const QVariantMap& parametros) {
    SqlQuery consulta(database);
    consulta.prepare(sql);
    for (auto parametro = parametros.cbegin(); parametro != parametros.cend(); ++parametro)
        consulta.bind(parametro.key(), parametro.value());
    consulta.exec();
    QList<QVariantMap> linhas;
    while (consulta.next()) {
        QVariantMap linha;
        // Two columns with the same name in one statement share a key and the later one replaces
        // the earlier, so such columns need distinct aliases.
        for (int coluna = 0; coluna < consulta.columnCount(); ++coluna)
            linha.insert(consulta.record().fieldName(coluna).toUpper(), consulta.value(coluna));
        linhas.append(linha);
    }
    return linhas;
}

std::optional<QVariantMap> linhaConsulta(TDatabase& database, const QString& sql,
                                         const QVariantMap& parametros) {
    // The whole result is read before the first row is taken, so this suits statements that match
    // by key.
    const QList<QVariantMap> linhas = linhasConsulta(database, sql, parametros);
    if (linhas.isEmpty())
        return std::nullopt;
    return linhas.first();
}
