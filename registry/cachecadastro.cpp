#include "cachecadastro.h"

#include "database.h"
#include "sqlquery.h"
#include "tagsxml.h"

namespace {

constexpr qsizetype tamanhoMaximo = 4000;

bool temSituacao(const QString& resposta) {
    return !GetValueTag(QStringLiteral("cStat"), resposta).isEmpty();
}

bool cabe(const QString& resposta) {
    return resposta.size() <= tamanhoMaximo && temSituacao(resposta);
}

} // namespace

std::optional<QString> CacheCadastro::le(const QString& documento, const QString& uf) const {
    const SqlDialect& dialect = m_database.dialect();
    SqlQuery query(m_database);
    query.prepare(
        QStringLiteral("SELECT XML FROM ZORVA.CACHE_CADASTRO WHERE CNPJ = :CNPJ AND UF = :UF AND DATA >= %1 "
                       "ORDER BY DATA DESC")
            .arg(dialect.addDays(dialect.sysdate(), -1)));
    query.bind(QStringLiteral("CNPJ"), documento);
    query.bind(QStringLiteral("UF"), uf);
    query.exec();
    if (!query.next())
        return std::nullopt;
    const QString resposta = query.value(0).toString();
    return temSituacao(resposta) ? std::optional(resposta) : std::nullopt;
}

void CacheCadastro::guarda(const QString& documento, const QString& uf, const QString& resposta) {
    if (!cabe(resposta))
        return;
    const SqlDialect& dialect = m_database.dialect();
    // One block on the host: the purge, the document's old row, the new row, in this order.
    SqlQuery purge(m_database);
    purge.exec(QStringLiteral("DELETE FROM ZORVA.CACHE_CADASTRO WHERE DATA <= %1")
                   .arg(dialect.truncDay(dialect.addDays(dialect.sysdate(), -2))));
    SqlQuery replace(m_database);
    replace.prepare(QStringLiteral("DELETE FROM ZORVA.CACHE_CADASTRO WHERE CNPJ = :CNPJ AND UF = :UF"));
    replace.bind(QStringLiteral("CNPJ"), documento);
    replace.bind(QStringLiteral("UF"), uf);
    replace.exec();
    SqlQuery insert(m_database);
    insert.prepare(
        QStringLiteral("INSERT INTO ZORVA.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:CNPJ, :UF, :XML)"));
    insert.bind(QStringLiteral("CNPJ"), documento);
    insert.bind(QStringLiteral("UF"), uf);
    insert.bind(QStringLiteral("XML"), resposta);
    insert.exec();
}
