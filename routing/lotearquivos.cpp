/*
 * Carries a batch of export files from reservation to their final names. Reserving a name opens a
 * temporary file for the writer; from there a batch ends by one of two routes. With a database,
 * registra makes the temporaries durable, fixes the names and writes the journal rows, and
 * confirma commits and places the files from those same rows, so it must come second. Without one,
 * confirmaSemRegistro fixes the names and places the files directly. Row i of m_linhas describes
 * file i of m_arquivos, and m_comprometido decides whether the destructor deletes the temporaries.
 */
#include "lotearquivos.h"

#include "colocacaoarquivo.h"
#include "database.h"
#include "dialogs.h"
#include "diariolotes.h"
#include "errors.h"
#include "pontofalha.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <utility>

namespace {

// Paths are compared as plain text throughout the class, so each must pass through here first: on
// Windows "C:\exp\.\a.txt" becomes "C:/exp/a.txt" and matches the same file written either way.
QString limpo(const QString& caminho) {
    return QDir::cleanPath(QDir::fromNativeSeparators(caminho));
}

} // namespace

struct LoteArquivos::Arquivo {
    std::unique_ptr<TemporarioTravado> temporario;
    QString pedido;    // the name asked for, before any counter; clean path, '/' separators
    QString reservado; // likewise
    QString final;     // fixed by registra(); empty before
    bool substitui = false;
    // Only meaningful with substitui. Empty means there was no file to agree about, and the name
    // is then treated like any other that must be free.
    QString identidadeConcordada;
};

LoteArquivos::LoteArquivos(QString diretorio)
    : m_diretorio(std::move(diretorio)), m_idLote(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

LoteArquivos::~LoteArquivos() {
    if (m_comprometido)
        return;
    for (const auto& arquivo : m_arquivos)
        QFile::remove(arquivo->temporario->caminho());
}

// Both names of the other files count: one may have moved to a final name that differs from its
// reservation, and neither may be given twice.
bool LoteArquivos::nomeLivre(const QString& caminho, const Arquivo* exceto) const {
    for (const auto& arquivo : m_arquivos)
        if (arquivo.get() != exceto && (arquivo->reservado == caminho || arquivo->final == caminho))
            return false;
    return !nomeOcupado(caminho);
}

LoteArquivos::Reserva LoteArquivos::reserva(const QString& nome) {
    return reserva(nome, false, QString());
}

LoteArquivos::Reserva LoteArquivos::reservaSubstituindo(const QString& nome,
                                                        const QString& identidadeConcordada) {
    return reserva(nome, true, identidadeConcordada);
}

LoteArquivos::Reserva LoteArquivos::reserva(const QString& nome, bool substitui,
                                            const QString& identidadeConcordada) {
    const QString pedido = limpo(QDir(m_diretorio).filePath(nome));
    QString caminho = pedido;
    // The counter is applied to the name asked for, not to the last attempt: with a.txt on disk
    // and a_1.txt in this batch the result is a_2.txt, not a_1_2.txt. A replacing reservation
    // keeps its name even when occupied; fixaNomes decides later whether it may stay.
    if (!substitui)
        for (int contador = 1; !nomeLivre(caminho); ++contador)
            caminho = nomeComContador(pedido, contador);
    auto arquivo = std::make_unique<Arquivo>();
    arquivo->temporario = TemporarioTravado::cria(limpo(m_diretorio), QFileInfo(caminho).fileName());
    arquivo->pedido = pedido;
    arquivo->reservado = caminho;
    arquivo->substitui = substitui;
    arquivo->identidadeConcordada = identidadeConcordada;
    m_arquivos.push_back(std::move(arquivo));
    // The vector holds pointers, so reserving more files leaves this QFile reference valid; it
    // must not outlive the batch.
    return {m_arquivos.back()->temporario->arquivo(), QDir::toNativeSeparators(caminho)};
}

void LoteArquivos::fixaNomes(const QSet<QString>& reservados) {
    // All final names are cleared before any is chosen, or those of an earlier run would make
    // nomeLivre see names as taken.
    for (auto& arquivo : m_arquivos)
        arquivo->final.clear();
    for (auto& arquivo : m_arquivos) {
        const auto livre = [&](const QString& caminho) {
            return nomeLivre(caminho, arquivo.get()) && !reservados.contains(caminho);
        };
        // Replacement holds only while the file on disk is still the one agreed to and no pending
        // batch claims the name. Otherwise the file competes for a free name: if rota.txt was
        // changed meanwhile, this one becomes rota_1.txt, or rota_2.txt when that is taken too.
        const bool concordado = arquivo->substitui && !arquivo->identidadeConcordada.isEmpty() &&
                                identidadeArquivo(arquivo->reservado) == arquivo->identidadeConcordada &&
                                !reservados.contains(arquivo->reservado);
        QString caminho = arquivo->reservado;
        if (!concordado)
            for (int contador = 1; !livre(caminho); ++contador)
                caminho = nomeComContador(arquivo->pedido, contador);
        arquivo->final = caminho;
    }
}

void LoteArquivos::registra(TDatabase& database, int codigoEmpresa) {
    for (qsizetype i = 0; i < qsizetype(m_arquivos.size()); ++i) {
        Arquivo& arquivo = *m_arquivos[std::size_t(i)];
        // Qt's own buffer has to be emptied before the sync, which could not reach data still held
        // in it.
        if (!arquivo.temporario->arquivo().flush())
            throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                            .arg(QDir::toNativeSeparators(arquivo.reservado),
                                 arquivo.temporario->arquivo().errorString()));
        arquivo.temporario->sincroniza(arquivo.reservado);
        if (i == 0)
            pontoDeFalha("lote.temporario_sincronizado");
    }
    // The temporary names survive a power cut too, so the journal never names a file that is gone.
    sincronizaPasta(limpo(m_diretorio));
    // The folder is locked before the pending names are read, and the rows are written last;
    // reading the names earlier would let another workstation pick the same one in between.
    diariolotes::travaPasta(database, limpo(m_diretorio));
    fixaNomes(diariolotes::nomesReservados(database));
    m_linhas.clear();
    for (std::size_t i = 0; i < m_arquivos.size(); ++i) {
        const Arquivo& arquivo = *m_arquivos[i];
        // The agreement covers the reserved name only, so a file that moved to another name is
        // recorded with no identity to replace.
        m_linhas.append({m_idLote, int(i), arquivo.temporario->caminho(), arquivo.final,
                         arquivo.substitui && arquivo.final == arquivo.reservado
                             ? arquivo.identidadeConcordada
                             : QString()});
    }
    diariolotes::anota(database, codigoEmpresa, m_linhas);
}

void LoteArquivos::confirma(TDatabase& database, Transacao& transacao) {
    pontoDeFalha("remessa.antes_do_commit");
    transacao.commit();
    // Set straight after the commit and before the placing: if the placing throws, the destructor
    // must leave the temporaries that the journal now names. If the commit itself throws, the flag
    // is still false and they are removed.
    m_comprometido = true;
    pontoDeFalha("remessa.apos_commit");
    try {
        colocaLote(database, m_linhas);
    } catch (const Error& erro) {
        throw Error(erro.message() +
                    QStringLiteral("\nA remessa foi registrada; seus arquivos serão colocados na pasta de "
                                   "exportação quando a tela for aberta novamente para a empresa."));
    }
    // A name found taken at the placing moved the file on.
    for (std::size_t i = 0; i < m_arquivos.size(); ++i)
        m_arquivos[i]->final = m_linhas[qsizetype(i)].final;
}

void LoteArquivos::confirmaSemRegistro() {
    for (auto& arquivo : m_arquivos) {
        arquivo->temporario->arquivo().flush();
        arquivo->temporario->sincroniza(arquivo->reservado);
    }
    // No journal is consulted, so only the disk and this batch limit the names.
    fixaNomes({});
    for (auto& arquivo : m_arquivos) {
        const bool concordado = arquivo->substitui && arquivo->final == arquivo->reservado &&
                                !arquivo->identidadeConcordada.isEmpty();
        if (concordado) {
            colocaSubstituindo(arquivo->temporario->caminho(), arquivo->final);
            continue;
        }
        // A name can be taken between fixaNomes and this call; each refusal moves on to the next
        // counter, and the final name kept is the one that worked.
        for (int contador = 1; !colocaSemSubstituir(arquivo->temporario->caminho(), arquivo->final);
             ++contador)
            arquivo->final = nomeComContador(arquivo->pedido, contador);
    }
    // Set only once every file is placed: no journal could finish the job, so after a failure
    // midway the destructor clears up the temporaries.
    m_comprometido = true;
    sincronizaPasta(limpo(m_diretorio));
}

// Searches by the reserved name, which never changes, so a writer's path still finds its file
// after the final name is fixed. filePath leaves an absolute path as it is, which is why a full
// path and a bare name both work.
const LoteArquivos::Arquivo* LoteArquivos::procura(const QString& reservado) const {
    const QString caminho = limpo(QDir(m_diretorio).filePath(reservado));
    for (const auto& arquivo : m_arquivos)
        if (arquivo->reservado == caminho)
            return arquivo.get();
    return nullptr;
}

QString LoteArquivos::caminhoFinal(const QString& reservado) const {
    const Arquivo* arquivo = procura(QDir::fromNativeSeparators(reservado));
    if (!arquivo)
        return reservado;
    return QDir::toNativeSeparators(arquivo->final.isEmpty() ? arquivo->reservado : arquivo->final);
}

void LoteArquivos::anunciaSucesso() {
    // The list is emptied before the first message is shown, so a second call shows nothing.
    for (const QString& mensagem : std::exchange(m_mensagens, {}))
        showInformation(mensagem);
}
