#include "transacao.h"

#include "database.h"

Transacao::Transacao(TDatabase& database) : m_database(database), m_iniciou(database.startTransaction()) {}

Transacao::~Transacao() {
    rollback();
}

void Transacao::commit() {
    if (m_iniciou && !m_encerrada)
        m_database.commit();
    m_encerrada = true;
}

void Transacao::rollback() {
    if (m_encerrada)
        return;
    m_encerrada = true;
    if (m_iniciou)
        m_database.rollback();
}
