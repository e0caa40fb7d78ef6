// Which SQLite sessions have ended is told by the files they hold in the database folder, not by their
// process ids: a folder shared by containers or machines has live sessions of processes this one cannot see.
#include "hostdatabase.h"
#include "hostdb.h"
#include "sessionfile.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iterator>
#include <memory>
#include <vector>

namespace {

QString pastaDoBanco(HostDatabase& banco) {
    return QFileInfo(banco.db().databaseName()).path();
}

QString arquivoDaSessao(const QString& pasta, qint64 chave) {
    return QDir(pasta).filePath(QStringLiteral("sessoes/%1").arg(chave));
}

// Whether anything stands at the path, a link to nowhere included.
bool haAlgo(const QString& caminho) {
    const QFileInfo info(caminho);
    return info.isSymLink() || info.exists();
}

int linhasDaSessao(HostDatabase& banco, qint64 chave) {
    return banco
        .exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM ZORVA.ZORVA_SESSION_SESSAO WHERE SESSAO = %1) + "
                             "(SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN_SESSAO WHERE SESSAO = %1)")
                  .arg(chave))
        .toInt();
}

} // namespace

// Each case is a session of another process as the next open of the folder finds it. Their keys hold a
// process id that no process can have on this machine, as keys made on another one may.
TEST(SqliteSessions, TheNextOpenPurgesOnlyTheSessionsWhoseFileNobodyHolds) {
    enum class Arquivo { Nenhum, Travado, Livre, Ligacao };
    struct Caso {
        const char* nome;
        Arquivo arquivo;
        bool linhas;
        bool linhasFicam;
        bool arquivoFica;
    };
    const Caso casos[] = {
        {"viva noutra máquina", Arquivo::Travado, true, true, true},
        {"terminada sem fechar", Arquivo::Livre, true, false, false},
        {"anterior aos arquivos de sessão", Arquivo::Nenhum, true, false, false},
        {"só o arquivo de uma que terminou", Arquivo::Livre, false, false, false},
        {"ligação no lugar do arquivo", Arquivo::Ligacao, true, true, true},
    };
    HostDatabase banco(TestBackend::SQLite);
    ASSERT_TRUE(banco.available());
    const QString pasta = pastaDoBanco(banco);
    QTemporaryDir fora;
    const QString alvo = QDir(fora.path()).filePath(QStringLiteral("alvo"));
    {
        QFile arquivo(alvo);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("de outro");
    }
    const qint64 processoDeFora = 0x7FFFFFFF;
    std::vector<std::unique_ptr<hostdb::SessionFile>> travados;
    for (qint64 i = 0; i < qint64(std::size(casos)); ++i) {
        const Caso& caso = casos[i];
        const qint64 chave = (processoDeFora << 32) | (i + 1);
        if (caso.linhas) {
            banco.exec(
                QStringLiteral("INSERT INTO ZORVA.ZORVA_SESSION_SESSAO (SESSAO, NAME) VALUES (%1, '*BDE*X')")
                    .arg(chave));
            banco.exec(QStringLiteral(
                           "INSERT INTO ZORVA.CLAUSULA_IN_SESSAO (SESSAO, CHAVE, NUMERO) VALUES (%1, 1, 30)")
                           .arg(chave));
        }
        const QString arquivo = arquivoDaSessao(pasta, chave);
        if (caso.arquivo == Arquivo::Travado) {
            travados.push_back(hostdb::SessionFile::claim(pasta, chave));
            ASSERT_NE(travados.back(), nullptr) << caso.nome;
        } else if (caso.arquivo == Arquivo::Livre) {
            QFile livre(arquivo);
            ASSERT_TRUE(livre.open(QIODevice::WriteOnly)) << caso.nome;
        } else if (caso.arquivo == Arquivo::Ligacao) {
            ASSERT_TRUE(QFile::link(alvo, arquivo)) << caso.nome;
        }
    }

    banco.openSecondSession();

    for (qint64 i = 0; i < qint64(std::size(casos)); ++i) {
        const Caso& caso = casos[i];
        const qint64 chave = (processoDeFora << 32) | (i + 1);
        EXPECT_EQ(linhasDaSessao(banco, chave), caso.linhasFicam ? 2 : 0) << caso.nome;
        EXPECT_EQ(haAlgo(arquivoDaSessao(pasta, chave)), caso.arquivoFica) << caso.nome;
    }
    EXPECT_EQ(contentOf(alvo), QByteArray("de outro"));
    EXPECT_EQ(QFileInfo(arquivoDaSessao(pasta, (processoDeFora << 32) | 5)).symLinkTarget(), alvo);
}

// A session holds its file from its first statement to its close, when the file goes: meanwhile neither a
// purge nor a claim of its key takes it, not even from another open of the same process.
TEST(SqliteSessions, ASessionHoldsItsFileWhileOpenAndRemovesItWhenClosed) {
    HostDatabase banco(TestBackend::SQLite);
    ASSERT_TRUE(banco.available());
    const QString pasta = pastaDoBanco(banco);
    QSqlDatabase outra = banco.openSecondSession();
    banco.exec(outra, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 40)"));
    const qint64 chave = banco.exec(outra, QStringLiteral("SELECT ZORVA_SESSAO_ID()")).toLongLong();
    const QString arquivo = arquivoDaSessao(pasta, chave);
    ASSERT_TRUE(haAlgo(arquivo));
    EXPECT_TRUE(hostdb::sessionFileKeys(pasta).contains(chave));

    EXPECT_EQ(hostdb::SessionFile::claim(pasta, chave), nullptr);
    bool purgou = false;
    EXPECT_FALSE(hostdb::purgeIfEnded(pasta, chave, [&] { purgou = true; }));
    EXPECT_FALSE(purgou);
    banco.openSecondSession();
    EXPECT_EQ(linhasDaSessao(banco, chave), 1);

    hostdb::closeDatabase(outra);
    EXPECT_FALSE(haAlgo(arquivo));
    EXPECT_EQ(linhasDaSessao(banco, chave), 0);
}
