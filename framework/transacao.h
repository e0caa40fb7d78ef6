#pragma once

class TDatabase;

// A transaction on the library's connection that is rolled back unless it was committed, so no path out
// of the work leaves it open. When a transaction was already open on the connection (the host's, or an
// outer piece of work), the work runs inside that one and this guard ends nothing: only the opener
// commits or rolls back what it opened.
class Transacao final {
public:
    explicit Transacao(TDatabase& database);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void commit();
    // Never throws; nothing is left to end afterwards.
    void rollback();
    // False when the connection was already in a transaction.
    bool iniciou() const { return m_iniciou; }

private:
    TDatabase& m_database;
    bool m_iniciou;
    bool m_encerrada = false;
};
