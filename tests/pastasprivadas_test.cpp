#include "pastasprivadas.h"
#include "qtprinters.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void escreve(const QString& caminho, const QByteArray& conteudo) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << caminho.toStdString();
    arquivo.write(conteudo);
}

// Whether anything stands at the path, a link to nowhere included.
bool haAlgo(const QString& caminho) {
    const QFileInfo info(caminho);
    return info.isSymLink() || info.exists();
}

// The process's temporary folder moved into a folder of the test's own, so that nothing is left behind.
class PastasPrivadasTest : public testing::Test {
protected:
    QTemporaryDir m_temporaria;
    EnvironmentValue m_tmpdir{"TMPDIR", QFile::encodeName(m_temporaria.path())};
    QTemporaryDir m_fora;
};

} // namespace

TEST_F(PastasPrivadasTest, EachFolderIsNewAndTheUsersOnly) {
    PastasPrivadas pastas(QStringLiteral("zorva-teste-XXXXXX"));
    const QString primeira = pastas.nova();
    const QString segunda = pastas.nova();
    EXPECT_NE(primeira, segunda);
    for (const QString& pasta : {primeira, segunda}) {
        const QFileInfo info(pasta);
        EXPECT_TRUE(info.isDir() && !info.isSymLink());
        EXPECT_EQ(info.absoluteDir().canonicalPath(), QDir(m_temporaria.path()).canonicalPath());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("zorva-teste-")));
        EXPECT_FALSE(info.fileName().endsWith(QLatin1String("XXXXXX")));
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
    }
}

// Everything in the owner's folders goes, what the viewer added too; a link inside goes without what it
// leads to; another owner's folders stay.
TEST_F(PastasPrivadasTest, RemovingTakesTheOwnersFoldersWholeAndNothingElse) {
    const QString arquivoDeFora = QDir(m_fora.path()).filePath(QStringLiteral("de-fora.txt"));
    escreve(arquivoDeFora, "de fora");
    const QString pastaDeFora = QDir(m_fora.path()).filePath(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkpath(pastaDeFora));
    escreve(QDir(pastaDeFora).filePath(QStringLiteral("dentro.txt")), "dentro");

    PastasPrivadas outra(QStringLiteral("zorva-teste-XXXXXX"));
    const QString daOutra = outra.nova();
    escreve(QDir(daOutra).filePath(QStringLiteral("retorno.txt")), "da outra");

    QStringList feitas;
    {
        PastasPrivadas pastas(QStringLiteral("zorva-teste-XXXXXX"));
        for (int i = 0; i < 2; ++i) {
            const QDir pasta(pastas.nova());
            feitas << pasta.path();
            escreve(pasta.filePath(QStringLiteral("retorno.txt")), "linha");
            ASSERT_TRUE(pasta.mkpath(QStringLiteral(".trava/sub")));
            escreve(pasta.filePath(QStringLiteral(".trava/sub/.~lock.retorno.txt#")), "visualizador");
            ASSERT_TRUE(QFile::link(arquivoDeFora, pasta.filePath(QStringLiteral("para-arquivo"))));
            ASSERT_TRUE(QFile::link(pastaDeFora, pasta.filePath(QStringLiteral(".trava/para-pasta"))));
        }
        pastas.removeTodas();
        for (const QString& pasta : std::as_const(feitas))
            EXPECT_FALSE(haAlgo(pasta)) << pasta.toStdString();
        // Made after a removal, a folder is the owner's like the first ones: it goes with the owner.
        feitas << pastas.nova();
    }
    EXPECT_FALSE(haAlgo(feitas.last()));
    EXPECT_EQ(contentOf(arquivoDeFora), QByteArray("de fora"));
    EXPECT_EQ(contentOf(QDir(pastaDeFora).filePath(QStringLiteral("dentro.txt"))), QByteArray("dentro"));
    EXPECT_EQ(contentOf(QDir(daOutra).filePath(QStringLiteral("retorno.txt"))), QByteArray("da outra"));
}

// What stands at a folder's path after it was moved away is not the folder made: it stays, and so does
// what a link there leads to.
TEST_F(PastasPrivadasTest, APathThatNoLongerNamesTheFolderMadeIsLeftAlone) {
    struct Caso {
        const char* nome;
        bool ligacao;
    };
    for (const Caso caso : {Caso{"outra pasta", false}, Caso{"ligação para uma pasta de fora", true}}) {
        SCOPED_TRACE(caso.nome);
        const QString deFora = QDir(m_fora.path()).filePath(QString::fromUtf8(caso.nome));
        ASSERT_TRUE(QDir().mkpath(deFora));
        escreve(QDir(deFora).filePath(QStringLiteral("guardado.txt")), "guardado");

        PastasPrivadas pastas(QStringLiteral("zorva-teste-XXXXXX"));
        const QString feita = pastas.nova();
        ASSERT_TRUE(QDir().rename(feita, feita + QStringLiteral("-movida")));
        if (caso.ligacao) {
            ASSERT_TRUE(QFile::link(deFora, feita));
        } else {
            ASSERT_TRUE(QDir().mkpath(feita));
            escreve(QDir(feita).filePath(QStringLiteral("guardado.txt")), "guardado");
        }
        pastas.removeTodas();
        EXPECT_EQ(contentOf(QDir(feita).filePath(QStringLiteral("guardado.txt"))), QByteArray("guardado"));
        EXPECT_EQ(contentOf(QDir(deFora).filePath(QStringLiteral("guardado.txt"))), QByteArray("guardado"));
    }
}
