#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

class SqlQuery;

// Short questions to the database that every screen asks, each on a query of its own over Database1.

// The server's date and time.
QDateTime DataHoraServidor();
// The next value of a sequence ("ZORVA_VEN.SQ_ROMANEIO"); any failure becomes
// "Sequence <name> não existe!".
qint64 ProximoSequencial(const QString& sequenceName);
// The database session's current company.
int EmpresaCorrente();
// The company's name in upper case; "<Todas>" for a code of 0 or less; empty when it does not exist.
QString NomeEmpresa(double codigoEmpresa);
QString UsuarioBanco();
int CodigoUsuarioBanco();
// The field of the first row whose key column equals the key (compared as text), or null.
// Table, field and key column must be plain identifiers; the extra condition is the program's own SQL.
QVariant PesquisaValor(const QString& table, const QString& field, const QString& keyColumn,
                       const QString& extraCondition, const QVariant& keyValue);
// The statement PesquisaValor runs: one line, and a second "AND (condition)" line only when a condition
// is given. Throws when a name is not a plain identifier.
QString pesquisaValorSql(const QString& table, const QString& field, const QString& keyColumn,
                         const QString& extraCondition);
// A column of the first row of ZORVA.CONFIG_ZORVA, or null when the table is empty.
QVariant ValorConfiguracao(const QString& column);
// The keys of this session's scratch lists. A remittance and a route import never run at once, so they
// use the same small numbers.
enum class ChaveClausulaIn : int {
    // Remittance: the ticked orders; the initial load: the ticked vehicles, product families and groups.
    PedidosMarcados = 1,
    VeiculosCargaInicial = 2,
    FamiliasCargaInicial = 3,
    GruposCargaInicial = 4,
    // Route import: the inconsistencies it recorded, the manifests to sequence, the current route's orders.
    InconsistenciasImportacao = 1,
    RomaneiosImportacao = 2,
    PedidosDaRota = 3,
};
constexpr int chaveNumerica(ChaveClausulaIn chave) {
    return static_cast<int>(chave);
}

// Clears this session's scratch rows of a key.
void LimpaClausulaIn(int chave);
inline void LimpaClausulaIn(ChaveClausulaIn chave) {
    LimpaClausulaIn(chaveNumerica(chave));
}
// Adds one scratch value under a key: numbers to NUMERO, dates to DATA, texts to CARACTER;
// any other type fails with "Tipo de dado inválido!".
void InsereClausulaIn(int chave, const QVariant& value);

// Adds scratch values as InsereClausulaIn does, for a caller that adds many: each statement is prepared
// once.
class ClausulaIn final {
public:
    ClausulaIn();
    ~ClausulaIn();
    void insere(int chave, const QVariant& value);
    void insere(ChaveClausulaIn chave, const QVariant& value) { insere(chaveNumerica(chave), value); }

private:
    std::unique_ptr<SqlQuery> m_insercoes[3];
};
