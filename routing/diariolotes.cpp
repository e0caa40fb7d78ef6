/*
 * Carries the files of a batch from hidden temporary names to their final ones, with a database
 * journal that lets a later run finish what a dead one began. colocaLote places each file, syncs
 * the folders and deletes the journal rows last. acertaLotesPendentes passes the rows of dead runs
 * through the same colocaLote, so placing must give the right result when repeated halfway. A
 * file's identity, not its name alone, decides whether it is replaced or is already in place.
 */
#include "diariolotes.h"

#include "colocacaoarquivo.h"
#include "database.h"
#include "errors.h"
#include "pontofalha.h"
#include "sqlquery.h"
#include "transacao.h"
#include "travanome.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <memory>
#include <vector>

namespace diariolotes {

void travaPasta(TDatabase& database, const QString& pasta) {
    // cleanPath gives "/exp/" and "/exp//" the same lock name, "PASTA /exp"; without it, two
    // spellings of one folder would not exclude each other.
    travaNome(database, QStringLiteral("PASTA ") + QDir::cleanPath(pasta));
}

QSet<QString> nomesReservados(TDatabase& database) {
    SqlQuery query(database);
    query.exec(QStringLiteral("SELECT ARQUIVO_FINAL FROM ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR"));
    QSet<QString> nomes;
    while (query.next())
        nomes.insert(query.value(0).toString());
    return nomes;
}

void anota(TDatabase& database, int codigoEmpresa, const QList<ArquivoDoLote>& arquivos) {
    SqlQuery insere(database);
    insere.prepare(QStringLiteral(
        "INSERT INTO ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR (ID_LOTE, ORDEM, CODIGO_EMPRESA, "
        "ARQUIVO_TEMPORARIO, "
        "ARQUIVO_FINAL, SUBSTITUI) VALUES (:ID_LOTE, :ORDEM, :CODIGO_EMPRESA, :ARQUIVO_TEMPORARIO, "
        ":ARQUIVO_FINAL, :SUBSTITUI)"));
    for (const ArquivoDoLote& arquivo : arquivos) {
        insere.bind(QStringLiteral("ID_LOTE"), arquivo.idLote);
        insere.bind(QStringLiteral("ORDEM"), arquivo.ordem);
        insere.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
        insere.bind(QStringLiteral("ARQUIVO_TEMPORARIO"), arquivo.temporario);
        insere.bind(QStringLiteral("ARQUIVO_FINAL"), arquivo.final);
        // No agreed replacement is stored as a null text; daEmpresa reads it back as the empty
        // text, which colocaArquivo takes as replace nothing.
        insere.bind(QStringLiteral("SUBSTITUI"), arquivo.substitui.isEmpty()
                                                     ? QVariant(QMetaType(QMetaType::QString))
                                                     : arquivo.substitui);
        insere.exec();
    }
}

namespace {

// The order by batch and ORDEM lets acertaLotesPendentes group the rows by plain appending and
// still place each batch's files in sequence.
QList<ArquivoDoLote> daEmpresa(TDatabase& database, int codigoEmpresa) {
    SqlQuery query(database);
    query.prepare(
        QStringLiteral("SELECT ID_LOTE, ORDEM, ARQUIVO_TEMPORARIO, ARQUIVO_FINAL, SUBSTITUI "
                       "FROM ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "
                       "ORDER BY ID_LOTE, ORDEM"));
    query.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    query.exec();
    QList<ArquivoDoLote> arquivos;
    while (query.next())
        arquivos.append({query.value(0).toString(), query.value(1).toInt(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toString()});
    return arquivos;
}

// By bare name: a temporary name is unique whatever the form of the folder's path that reached it.
QSet<QString> temporariosRegistrados(TDatabase& database) {
    SqlQuery query(database);
    query.exec(QStringLiteral("SELECT ARQUIVO_TEMPORARIO FROM ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR"));
    QSet<QString> nomes;
    while (query.next())
        nomes.insert(QFileInfo(query.value(0).toString()).fileName());
    return nomes;
}

void esquece(TDatabase& database, const QString& idLote) {
    SqlQuery apaga(database);
    apaga.prepare(QStringLiteral("DELETE FROM ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR WHERE ID_LOTE = :ID_LOTE"));
    apaga.bind(QStringLiteral("ID_LOTE"), idLote);
    apaga.exec();
}

// The file moves to `novo`: its journal row, and the sent orders and customers recorded with its full
// path or its bare name, follow it in one commit, before the file takes the name.
void renomeia(TDatabase& database, const ArquivoDoLote& arquivo, const QString& novo) {
    Transacao transacao(database);
    SqlQuery journal(database);
    journal.prepare(QStringLiteral("UPDATE ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR SET ARQUIVO_FINAL = :NOVO "
                                   "WHERE ID_LOTE = :ID_LOTE AND ORDEM = :ORDEM"));
    journal.bind(QStringLiteral("NOVO"), novo);
    journal.bind(QStringLiteral("ID_LOTE"), arquivo.idLote);
    journal.bind(QStringLiteral("ORDEM"), arquivo.ordem);
    journal.exec();
    for (const char* tabela : {"ZORVA_VEN.PEDIDO_INTEGRACAO", "ZORVA_VEN.CLIENTE_INTEGRACAO"}) {
        SqlQuery registros(database);
        registros.prepare(
            QStringLiteral("UPDATE %1 SET NOME_ARQUIVO = CASE WHEN NOME_ARQUIVO = :ANTIGO "
                           "THEN :NOVO ELSE :NOVO_NOME END WHERE NOME_ARQUIVO IN (:ANTIGO, :ANTIGO_NOME)")
                .arg(QLatin1String(tabela)));
        // The records are matched by the path with native separators, while the journal row takes
        // `novo` as it is. When "/exp/PED1.xls" moves to "/exp/PED1_1.xls", a record with the full
        // path gets the new full path and one with "PED1.xls" gets "PED1_1.xls".
        registros.bind(QStringLiteral("ANTIGO"), QDir::toNativeSeparators(arquivo.final));
        registros.bind(QStringLiteral("NOVO"), QDir::toNativeSeparators(novo));
        registros.bind(QStringLiteral("ANTIGO_NOME"), QFileInfo(arquivo.final).fileName());
        registros.bind(QStringLiteral("NOVO_NOME"), QFileInfo(novo).fileName());
        registros.exec();
    }
    transacao.commit();
}

// Counts up from 1 until a name is neither on disk nor promised to a batch in the journal. The
// caller must hold the folder's lock, or two sessions could pick the same name.
QString proximoLivre(TDatabase& database, const QString& caminho) {
    const QSet<QString> reservados = nomesReservados(database);
    for (int contador = 1;; ++contador) {
        const QString candidato = nomeComContador(caminho, contador);
        if (!nomeOcupado(candidato) && !reservados.contains(candidato))
            return candidato;
    }
}

bool mesmoArquivo(const QString& a, const QString& b) {
    const QString identidade = identidadeArquivo(a);
    return !identidade.isEmpty() && identidade == identidadeArquivo(b);
}

void colocaArquivo(TDatabase& database, ArquivoDoLote& arquivo) {
    if (identidadeArquivo(arquivo.temporario).isEmpty())
        return; // placed by an earlier try (and perhaps read by the router since)
    // This test has to come before the placing below: the file would otherwise meet its own second
    // link at the final name, take it for a stranger's and move on to a name such as "PED_1.txt".
    if (mesmoArquivo(arquivo.temporario, arquivo.final)) {
        // An earlier try gave it its final name and died before dropping the temporary one.
        QFile::remove(arquivo.temporario);
        return;
    }
    // The agreement covers one identity, change time included. If the file at the name was swapped
    // or altered since, the test fails and the loop below, which never replaces, takes over.
    if (!arquivo.substitui.isEmpty() && identidadeArquivo(arquivo.final) == arquivo.substitui) {
        colocaSubstituindo(arquivo.temporario, arquivo.final);
        return;
    }
    while (!colocaSemSubstituir(arquivo.temporario, arquivo.final)) {
        // A file nobody agreed to replace took the name since it was fixed.
        Transacao transacao(database);
        travaPasta(database, QFileInfo(arquivo.final).path());
        const QString novo = proximoLivre(database, arquivo.final);
        renomeia(database, arquivo, novo);
        transacao.commit();
        // The next try uses the new name, and the caller's list sees it too. Should that name be
        // taken in the meantime, counting starts from it: "PED.txt", "PED_1.txt", then
        // "PED_1_1.txt".
        arquivo.final = novo;
    }
}

} // namespace
} // namespace diariolotes

QString nomeComContador(const QString& caminho, int contador) {
    if (contador == 0)
        return caminho;
    const QFileInfo info(caminho);
    const QString sufixo = info.suffix();
    // The extra 1 drops the dot: "PED1.txt" with counter 2 leaves "PED1" and gives "PED1_2.txt",
    // while "PED1" without an extension gives "PED1_2".
    const QString base = sufixo.isEmpty() ? caminho : caminho.left(caminho.size() - sufixo.size() - 1);
    return sufixo.isEmpty() ? QStringLiteral("%1_%2").arg(base).arg(contador)
                            : QStringLiteral("%1_%2.%3").arg(base).arg(contador).arg(sufixo);
}

bool nomeOcupado(const QString& caminho) {
    return !identidadeArquivo(caminho).isEmpty();
}

void colocaLote(TDatabase& database, QList<ArquivoDoLote>& arquivos) {
    QSet<QString> pastas;
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        diariolotes::colocaArquivo(database, arquivos[i]);
        pastas.insert(QFileInfo(arquivos[i].final).path());
        if (i == 0)
            pontoDeFalha("lote.primeiro_colocado");
    }
    pontoDeFalha("lote.ultimo_colocado");
    // The names reach the disk before the journal rows go. In the other order, a power cut could
    // lose a new name with no row left to repeat the placing from.
    for (const QString& pasta : std::as_const(pastas))
        sincronizaPasta(pasta);
    if (!arquivos.isEmpty())
        diariolotes::esquece(database, arquivos.front().idLote);
}

void acertaLotesPendentes(TDatabase& database, int codigoEmpresa, const QString& pasta) {
    QMap<QString, QList<ArquivoDoLote>> lotes;
    for (const ArquivoDoLote& arquivo : diariolotes::daEmpresa(database, codigoEmpresa))
        lotes[arquivo.idLote].append(arquivo);
    for (QList<ArquivoDoLote>& lote : lotes) {
        // A batch whose run is alive (placing it now) is that run's to finish.
        std::vector<std::unique_ptr<TemporarioTravado>> travas;
        bool vivo = false;
        for (const ArquivoDoLote& arquivo : std::as_const(lote)) {
            if (!nomeOcupado(arquivo.temporario))
                continue;
            auto trava = TemporarioTravado::trava(arquivo.temporario);
            // No lock also covers a temporary that vanished since the check above; the batch is
            // then left for a later call.
            if (!trava) {
                vivo = true;
                break;
            }
            // The locks stay in the vector through colocaLote, which expects its caller to hold
            // them, and are released as each batch ends.
            travas.push_back(std::move(trava));
        }
        if (!vivo)
            colocaLote(database, lote);
    }

    // An empty path would make QDir list the working directory, so the sweep of leftovers is
    // skipped.
    if (pasta.trimmed().isEmpty() || !QFileInfo(pasta).isDir())
        return;
    const QSet<QString> registrados = diariolotes::temporariosRegistrados(database);
    const QDir diretorio(pasta);
    // Hidden is needed because temporary names begin with a dot.
    for (const QString& nome : diretorio.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!nomeTemporario(nome))
            continue;
        if (registrados.contains(nome))
            continue;
        const QString caminho = diretorio.filePath(nome);
        // A run still writing holds its files; one that died, or rolled back, left them to whoever comes.
        if (auto trava = TemporarioTravado::trava(caminho))
            QFile::remove(caminho);
    }
}
