/*
 * Runs one statement and keeps its whole result in memory in three matching stores: column name to
 * position, one text rule for each position, and the rows. open() fills them and the value lookups
 * read them, so a lookup needs an opening first. close() empties them but keeps the parameters for
 * the next opening.
 */
#include "consultaremessa.h"

#include "errors.h"
#include "formatanumero.h"
#include "sqlquery.h"
#include "utilitariostexto.h"

#include <QDateTime>

ConsultaRemessa::ConsultaRemessa(QString sql, QHash<QString, Texto> textos)
    : m_sql(std::move(sql)), m_textos(std::move(textos)) {}

void ConsultaRemessa::bind(const QString& nome, const QVariant& valor) {
    m_parametros.insert(nome, valor);
}

void ConsultaRemessa::open(TDatabase& database) {
    close();
    SqlQuery query(database);
    query.prepare(m_sql);
    query.bindUsed(m_parametros);
    query.exec();
    const int colunas = query.columnCount();
    for (int i = 0; i < colunas; ++i) {
        const QString nome = query.record().fieldName(i).toUpper();
        m_colunas.insert(nome, i);
        // A column without a rule of its own falls back to variantText, so the rules have one
        // entry for each column and share its index with the row values.
        m_regras.append(m_textos.value(nome, variantText));
    }
    while (query.next()) {
        QVariantList linha;
        linha.reserve(colunas);
        for (int i = 0; i < colunas; ++i)
            linha.append(query.value(i));
        m_linhas.append(std::move(linha));
    }
}

void ConsultaRemessa::close() {
    m_colunas.clear();
    m_regras.clear();
    m_linhas.clear();
}

int ConsultaRemessa::indice(const QString& coluna) const {
    // The match is exact and open() stored upper-case names, so "PESO" is found while "Peso"
    // throws.
    const int i = m_colunas.value(coluna, -1);
    if (i < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(coluna));
    return i;
}

QVariant ConsultaRemessa::valor(int linha, const QString& coluna) const {
    return m_linhas.at(linha).at(indice(coluna));
}

QString ConsultaRemessa::texto(int linha, const QString& coluna) const {
    const int i = indice(coluna);
    const QVariant& valor = m_linhas.at(linha).at(i);
    return valor.isNull() ? QString() : m_regras.at(i)(valor);
}

ConsultaRemessa::Texto textoFM(int decimais, const QString& separador) {
    return [decimais, separador](const QVariant& valor) {
        return toCharFM(valor.toDouble(), decimais, separador);
    };
}

ConsultaRemessa::Texto textoData(const QString& formato) {
    return [formato](const QVariant& valor) { return valor.toDateTime().toString(formato); };
}
