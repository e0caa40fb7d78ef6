#include "cachecadastro.h"

#include "database.h"
#include "retornocadastro.h"
#include "sqlquery.h"
#include "tagsxml.h"
#include "transacao.h"

namespace {

constexpr qsizetype tamanhoMaximo = 4000;

// The registry's answer about the document, not a passing state of its service (108 and 109 paralysed,
// 999 an error of its own): only such an answer holds for a day.
bool valeODia(const QString& resposta) {
    static const QStringList passageiras = {QStringLiteral("108"), QStringLiteral("109"),
                                            QStringLiteral("999")};
    return respostaDoCadastro(resposta) &&
           !passageiras.contains(GetValueTag(QStringLiteral("cStat"), resposta));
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
    return valeODia(resposta) ? std::optional(resposta) : std::nullopt;
}

void CacheCadastro::guarda(const QString& documento, const QString& uf, const QString& resposta) {
    if (resposta.size() > tamanhoMaximo || !valeODia(resposta))
        return;
    const SqlDialect& dialect = m_database.dialect();
    SqlQuery purge(m_database);
    purge.prepare(QStringLiteral("DELETE FROM ZORVA.CACHE_CADASTRO WHERE DATA <= %1")
                      .arg(dialect.truncDay(dialect.addDays(dialect.sysdate(), -2))));
    SqlQuery replace(m_database);
    replace.prepare(QStringLiteral("DELETE FROM ZORVA.CACHE_CADASTRO WHERE CNPJ = :CNPJ AND UF = :UF"));
    replace.bind(QStringLiteral("CNPJ"), documento);
    replace.bind(QStringLiteral("UF"), uf);
    SqlQuery insert(m_database);
    insert.prepare(
        QStringLiteral("INSERT INTO ZORVA.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:CNPJ, :UF, :XML)"));
    insert.bind(QStringLiteral("CNPJ"), documento);
    insert.bind(QStringLiteral("UF"), uf);
    insert.bind(QStringLiteral("XML"), resposta);
    // All or nothing: a failure halfway must neither purge alone nor leave the document without its
    // earlier row. The transaction ends before the statements are freed, which a failed one on PostgreSQL
    // would refuse.
    Transacao transacao(m_database);
    purge.exec();
    replace.exec();
    insert.exec();
    transacao.commit();
}
