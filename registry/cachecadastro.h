#pragma once

#include <QString>
#include <optional>

class TDatabase;

// Registry replies kept for a day in ZORVA.CACHE_CADASTRO, so that checking many orders of one customer
// asks the relay once.
class CacheCadastro final {
public:
    explicit CacheCadastro(TDatabase& database) : m_database(database) {}

    // The reply kept for the document and state within the last day, when it is an answer of the registry
    // that holds for the day.
    std::optional<QString> le(const QString& documento, const QString& uf) const;
    // Keeps a reply that fits (at most 4000 characters) and is the registry's answer about the document,
    // not a passing state of its service, in place of the document's earlier one, and drops the rows dated
    // on or before the start of the day before yesterday; in one transaction.
    void guarda(const QString& documento, const QString& uf, const QString& resposta);

private:
    TDatabase& m_database;
};
