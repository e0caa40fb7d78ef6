/*
 * Gives a SQLite connection the host functions that SQL calls by name, backed by one Session per
 * connection, which SQLite hands to each call as user data. Some functions answer from that state
 * or their argument alone; the others run SQL through run, which keeps its prepared statements in
 * the Session. registerSqliteFunctions comes first on a connection, and releaseSqliteStatements
 * before it closes, since SQLite refuses to close while statements are open. Closing then calls
 * freeSession, which deletes the Session and with it the session's file.
 */
#include "sqlitefunctions.h"

#include "hostdb.h"
#include "hostprocedures.h"
#include "sessionfile.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <memory>
#include <sqlite3.h>

namespace hostdb {
namespace {

struct Session {
    ~Session() { finalize(); }
    // May run twice, from releaseSqliteStatements and again from the destructor: clearing the hash
    // keeps the second run from finalizing the same statements again.
    void finalize() {
        for (sqlite3_stmt* statement : statements)
            sqlite3_finalize(statement);
        statements.clear();
    }
    // The file of the session's key, held for as long as the session lives.
    std::unique_ptr<SessionFile> file;
    qint64 id = 0;
    // Prepared once per connection: the lists call these functions once per row.
    QHash<QString, sqlite3_stmt*> statements;
    QByteArray user;
    int userId = 0;
    // Tells a company never set, or set to NULL, from company 0.
    bool hasCompany = false;
    double company = 0;
};

Session& session(sqlite3_context* context) {
    return *static_cast<Session*>(sqlite3_user_data(context));
}

using Values = QList<std::pair<const char*, sqlite3_value*>>;

// Runs one statement on the connection of the calling function, binding the named parameters that the
// statement uses from the given values. The first column of the first row becomes the function's result
// when a context is given, and its text is kept when firstText is given.
bool run(sqlite3_context* context, const QString& sql, const Values& values, sqlite3_context* resultOf,
         QByteArray* firstText, QString* error) {
    sqlite3* db = sqlite3_context_db_handle(context);
    Session& state = session(context);
    sqlite3_stmt* statement = state.statements.value(sql);
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
        // Only a statement that prepared is kept, so one that failed, for example over a missing
        // table, is prepared anew at the next call.
        state.statements.insert(sql, statement);
    }
    // A reset keeps the old bindings, so without this a parameter not given this time would still
    // hold the value of an earlier call.
    sqlite3_clear_bindings(statement);
    for (const auto& [name, value] : values) {
        // The index is 0 when the statement does not use the name. That lets runAll pass :RETORNO
        // to a whole list of statements of which only some mention it.
        const int index = sqlite3_bind_parameter_index(statement, name);
        if (index > 0)
            sqlite3_bind_value(statement, index, value);
    }
    int step = sqlite3_step(statement);
    bool gotRow = false;
    if (resultOf)
        sqlite3_result_null(resultOf);
    // Steps on to the end even though only the first row counts: SQLITE_DONE is what tells
    // success, and an error may come after a row.
    while (step == SQLITE_ROW) {
        if (!gotRow && resultOf)
            sqlite3_result_value(resultOf, sqlite3_column_value(statement, 0));
        if (!gotRow && firstText && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            *firstText = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        gotRow = true;
        step = sqlite3_step(statement);
    }
    const bool ok = step == SQLITE_DONE;
    if (!ok)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    // Comes after the error text is read, and on failure too: the cached statement must be ready
    // for its next call and must not stay active on the connection.
    sqlite3_reset(statement);
    return ok;
}

void fail(sqlite3_context* context, const QString& error) {
    const QByteArray text = error.toUtf8();
    sqlite3_result_error(context, text.constData(), int(text.size()));
}

void sessaoId(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int64(context, session(context).id);
}

void userName(sqlite3_context* context, int, sqlite3_value**) {
    const QByteArray& user = session(context).user;
    sqlite3_result_text(context, user.constData(), int(user.size()), SQLITE_TRANSIENT);
}

void userId(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int(context, session(context).userId);
}

// A whole number goes back as an integer and another as a real: 3.0 gives 3, 2.5 stays 2.5.
void getEmpresa(sqlite3_context* context, int, sqlite3_value**) {
    const Session& s = session(context);
    if (!s.hasCompany)
        sqlite3_result_null(context);
    else if (s.company == qint64(s.company))
        sqlite3_result_int64(context, qint64(s.company));
    else
        sqlite3_result_double(context, s.company);
}

void setEmpresa(sqlite3_context* context, int, sqlite3_value** argv) {
    Session& s = session(context);
    s.hasCompany = sqlite3_value_type(argv[0]) != SQLITE_NULL;
    // For NULL this reads 0.0, which getEmpresa does not show because hasCompany is false.
    s.company = sqlite3_value_double(argv[0]);
    sqlite3_result_null(context);
}

void nothing(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_null(context);
}

// Keeps the ASCII digits as text, so leading zeros survive: "012.3-4" gives "01234". NULL, or a
// text without digits such as "abc", gives NULL.
void soNumero(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    QByteArray digits;
    for (const char* c = text; *c; ++c) {
        if (*c >= '0' && *c <= '9')
            digits.append(*c);
    }
    if (digits.isEmpty())
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, digits.constData(), int(digits.size()), SQLITE_TRANSIENT);
}

// A function whose result is the first column of one query over its arguments (:A1, :A2).
template <const QString& Sql> void lookup(sqlite3_context* context, int argc, sqlite3_value** argv) {
    static const char* names[] = {":A1", ":A2"};
    Values values;
    for (int i = 0; i < argc && i < 2; ++i)
        values.append({names[i], argv[i]});
    QString error;
    if (!run(context, Sql, values, context, nullptr, &error))
        fail(context, error);
}

// Gives 1 or 0, never NULL; a NULL company gives 0. Only the session's user name is raised to
// upper case, so USUARIO has to be stored that way to match.
const QString permissaoEmpresa =
    QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM ZORVA.PERMISSAO_USUARIO_EMPRESA "
                   "WHERE USUARIO = UPPER(ZORVA_USER_NAME()) AND CODIGO_EMPRESA = :A1) THEN 1 ELSE 0 END");
const QString telefoneEntidade =
    QStringLiteral("SELECT TELEFONE FROM ZORVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :A1");
// The matching pattern with the lowest ID_MENSAGEM_ERRO wins; when none matches, the text given
// comes back unchanged.
const QString mensagemErro = QStringLiteral(
    "SELECT COALESCE((SELECT MENSAGEM FROM ZORVA.MENSAGEM_ERRO WHERE INSTR(UPPER(:A1), UPPER(PADRAO)) > 0 "
    "ORDER BY ID_MENSAGEM_ERRO LIMIT 1), :A1)");

// A procedure made of statements run in order over its arguments; the first failure is its error.
void runAll(sqlite3_context* context, const QStringList& statements, const Values& values) {
    QString error;
    // Each statement is prepared only when its turn comes, so a later one may name a table that an
    // earlier one creates.
    for (const QString& sql : statements) {
        if (!run(context, sql, values, nullptr, nullptr, &error)) {
            fail(context, error);
            return;
        }
    }
    sqlite3_result_null(context);
}

// With no company set, the comparison is with NULL and no row is copied.
void gravaInconsistencia(sqlite3_context* context, int, sqlite3_value**) {
    runAll(
        context,
        {QStringLiteral(
            "INSERT INTO ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
            "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
            "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
            "FROM ZORVA_FIS.CONTABILIZACAO_PENDENTE WHERE CODIGO_EMPRESA = ZORVA_PKG_ZORVA_GET_EMPRESA()")},
        {});
}

void zeraInconsistencia(sqlite3_context* context, int, sqlite3_value**) {
    runAll(context, {QStringLiteral("DELETE FROM ZORVA_FIS.CONTABILIZACAO_PENDENTE")}, {});
}

// Orders loaded 1, 2 and 3 get delivery sequence 3, 2 and 1; those without any loading order come
// after them, by order number.
void ajustaSequencia(sqlite3_context* context, int, sqlite3_value** argv) {
    runAll(context, {procedures::ajustaSequenciaPedidos}, {{":ROMANEIO", argv[0]}});
}

void desfazerRoteirizados(sqlite3_context* context, int, sqlite3_value** argv) {
    const Values values = {{":RETORNO", argv[0]}};
    QByteArray reason;
    QString error;
    if (!run(context, procedures::motivoRecusa, values, nullptr, &reason, &error)) {
        fail(context, error);
        return;
    }
    // A refusal is not an SQL error: the call gives NULL and the caller finds the reason in
    // INCONSISTENCIAS of the return record. The reason is null only when the query gave no row or
    // a NULL text.
    if (!reason.isNull()) {
        runAll(context, {procedures::registraMotivoRecusa}, values);
        return;
    }
    // The manifests are listed before anything is undone, because the first statement of desfaz
    // clears the order links they are found by. The temporary table outlives the call on its
    // connection, hence the creation only if missing and the emptying before use.
    QStringList statements = {
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS DESFAZER_ROMANEIOS (SEQUENCIAL_ROMANEIO INTEGER)"),
        QStringLiteral("DELETE FROM DESFAZER_ROMANEIOS"),
        QStringLiteral("INSERT INTO DESFAZER_ROMANEIOS ") + procedures::romaneiosDoRetorno,
    };
    statements += procedures::desfaz;
    runAll(context, statements, values);
}

struct Function {
    const char* name;
    int arguments;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
};

// The session state of each open connection, to finalize its statements before the connection closes.
QMutex sessionsLock;
QHash<sqlite3*, Session*> sessions;

void freeSession(void* state) {
    auto* session = static_cast<Session*>(state);
    {
        QMutexLocker locker(&sessionsLock);
        // Searched by value, as SQLite passes only the state and not the connection. The entry
        // goes before the delete so that releaseSqliteStatements cannot reach a freed Session.
        for (auto it = sessions.begin(); it != sessions.end();) {
            if (it.value() == session)
                it = sessions.erase(it);
            else
                ++it;
        }
    }
    delete session;
}

} // namespace

void registerSqliteFunctions(sqlite3* db, std::unique_ptr<SessionFile> file, const QString& user,
                             int userId) {
    auto* state = new Session;
    // Read before the move on the next line leaves file empty.
    state->id = file->key();
    state->file = std::move(file);
    state->user = user.toUtf8();
    state->userId = userId;

    static const Function functions[] = {
        {"ZORVA_SESSAO_ID", 0, sessaoId},
        {"ZORVA_USER_NAME", 0, hostdb::userName},
        {"ZORVA_USER_ID", 0, hostdb::userId},
        {"ZORVA_PKG_ZORVA_GET_EMPRESA", 0, getEmpresa},
        {"ZORVA_PKG_ZORVA_SET_EMPRESA", 1, setEmpresa},
        {"ZORVA_SET_NLS_PARAMETERS", 0, nothing},
        {"ZORVA_PERMISSAO_EMPRESA", 1, lookup<permissaoEmpresa>},
        {"ZORVA_SO_NUMERO", 1, soNumero},
        {"ZORVA_VEN_PKG_ENTIDADE_TELEFONE_ENTIDADE", 2, lookup<telefoneEntidade>},
        {"ZORVA_PKG_ERRO_MENSAGEM_ERRO", 1, lookup<mensagemErro>},
        {"ZORVA_FIS_PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA", 0, gravaInconsistencia},
        {"ZORVA_FIS_PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA", 0, zeraInconsistencia},
        {"ZORVA_VEN_PKG_ROMANEIO_AJUSTA_SEQUENCIA_PEDIDOS", 1, ajustaSequencia},
        {"ZORVA_VEN_PKG_ROMANEIO_DESFAZER_ROTEIRIZADOS", 1, desfazerRoteirizados},
    };
    {
        QMutexLocker locker(&sessionsLock);
        sessions.insert(db, state);
    }
    // The destructor callback goes with one registration only: SQLite runs it for each
    // registration that carries it, and a second would delete the Session twice.
    bool first = true;
    for (const Function& function : functions) {
        // The session state is freed with the first registration, when the connection closes.
        const int rc =
            sqlite3_create_function_v2(db, function.name, function.arguments, SQLITE_UTF8 | SQLITE_INNOCUOUS,
                                       state, function.call, nullptr, nullptr, first ? freeSession : nullptr);
        // Nothing is deleted here: SQLite calls freeSession itself when the registration carrying
        // it fails, and after a later failure the connection still owns the state.
        if (rc != SQLITE_OK)
            throw Failure(std::string("Falha ao registrar a função ") + function.name + ": " +
                          sqlite3_errmsg(db));
        first = false;
    }
}

// Does nothing for a connection without a Session. The Session itself stays until the close, and a
// function called in between simply prepares its statements again.
void releaseSqliteStatements(sqlite3* db) {
    QMutexLocker locker(&sessionsLock);
    if (Session* session = sessions.value(db))
        session->finalize();
}

} // namespace hostdb
