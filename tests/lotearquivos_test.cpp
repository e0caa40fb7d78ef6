// A batch of router files: invisible until its records commit, placed whole after, never replacing a file
// nobody agreed to replace, and what a dead run left settled by the next workstation.
#include "colocacaoarquivo.h"
#include "diariolotes.h"
#include "errors.h"
#include "librarydatabase.h"
#include "lotearquivos.h"
#include "testhelpers.h"
#include "transacao.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void grava(const QString& caminho, const QByteArray& bytes) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    arquivo.write(bytes);
}

void escreve(LoteArquivos::Reserva reserva, const QByteArray& bytes) {
    ASSERT_EQ(reserva.arquivo.write(bytes), bytes.size());
}

} // namespace

class Lote : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_pasta.isValid());
    }

    TDatabase& database() { return module().Database1; }
    QString caminho(const QString& nome) const { return QDir(m_pasta.path()).filePath(nome); }
    // Every name in the folder, hidden ones too, sorted.
    QStringList nomes() const {
        return QDir(m_pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QStringList diario() {
        return host().rows(QStringLiteral("SELECT CODIGO_EMPRESA, ARQUIVO_FINAL FROM "
                                          "ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR ORDER BY ID_LOTE, ORDEM"));
    }
    // A batch of a run that committed and died before placing it: its temporary file and its journal row.
    QString loteMorto(const QString& id, int empresa, const QString& nomeFinal, const QByteArray& bytes) {
        const QString temporario = caminho(u'.' + nomeFinal + QStringLiteral(".abc123.parcial"));
        grava(temporario, bytes);
        diariolotes::anota(database(), empresa, {{id, 0, temporario, caminho(nomeFinal), QString()}});
        return temporario;
    }

    QTemporaryDir m_pasta;
};
INSTANTIATE_FOR_BOTH_BACKENDS(Lote);

// The router sees nothing until the commit, then every file, readable by its own account however private
// the operator's umask.
TEST_P(Lote, TheRouterSeesNothingUntilTheCommitAndEveryFileAfterIt) {
    const mode_t umaskAnterior = ::umask(077);
    const auto restaura = qScopeGuard([&] { ::umask(umaskAnterior); });
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma ? "committed" : "rolled back");
        {
            LoteArquivos lote(m_pasta.path());
            escreve(lote.reserva(QStringLiteral("CLI.txt")), "clientes\r\n");
            escreve(lote.reserva(QStringLiteral("PED.txt")), "pedidos\r\n");
            Transacao transacao(database());
            lote.registra(database(), 7);
            for (const QString& nome : nomes())
                EXPECT_TRUE(nomeTemporario(nome)) << nome.toStdString();
            EXPECT_EQ(nomes().size(), 2);
            if (confirma) {
                lote.confirma(database(), transacao);
                EXPECT_EQ(lote.caminhoFinal(QStringLiteral("PED.txt")),
                          QDir::toNativeSeparators(caminho(QStringLiteral("PED.txt"))));
            }
        }
        EXPECT_TRUE(diario().isEmpty()) << diario().join(u' ').toStdString();
        if (!confirma) {
            EXPECT_TRUE(nomes().isEmpty()) << nomes().join(u' ').toStdString();
            continue;
        }
        EXPECT_EQ(nomes(), (QStringList{QStringLiteral("CLI.txt"), QStringLiteral("PED.txt")}));
        EXPECT_EQ(contentOf(caminho(QStringLiteral("PED.txt"))), QByteArray("pedidos\r\n"));
        for (const QString& nome : nomes())
            EXPECT_EQ(QFile::permissions(caminho(nome)) & (QFile::ReadGroup | QFile::ReadOther),
                      QFile::ReadGroup | QFile::ReadOther)
                << nome.toStdString();
    }
}

TEST_P(Lote, SettlingPlacesADeadRunsBatchAndLeavesWhatALiveRunHolds) {
    const QString morto = loteMorto(QStringLiteral("morto"), 1, QStringLiteral("PED_1.txt"), "do morto");
    const QString vivo = loteMorto(QStringLiteral("vivo"), 1, QStringLiteral("PED_2.txt"), "do vivo");
    const QString outraEmpresa =
        loteMorto(QStringLiteral("outra"), 2, QStringLiteral("PED_3.txt"), "da outra");
    const QString sobra = caminho(QStringLiteral(".PED_4.txt.def456.parcial"));
    const QString sobraViva = caminho(QStringLiteral(".PED_5.txt.ghi789.parcial"));
    grava(sobra, "de quem desistiu");
    grava(sobraViva, "de quem escreve");
    grava(caminho(QStringLiteral(".config")), "alheio");
    // A live run holds its files' locks; the lock is the open file's, so this process counts as another.
    auto travaVivo = TemporarioTravado::trava(vivo);
    auto travaSobraViva = TemporarioTravado::trava(sobraViva);
    ASSERT_TRUE(travaVivo && travaSobraViva);

    acertaLotesPendentes(database(), 1, m_pasta.path());
    EXPECT_EQ(contentOf(caminho(QStringLiteral("PED_1.txt"))), QByteArray("do morto"));
    EXPECT_FALSE(QFile::exists(morto));
    EXPECT_FALSE(QFile::exists(sobra));
    EXPECT_TRUE(QFile::exists(vivo) && QFile::exists(sobraViva) && QFile::exists(outraEmpresa));
    EXPECT_TRUE(QFile::exists(caminho(QStringLiteral(".config"))));
    EXPECT_EQ(diario(), (QStringList{QStringLiteral("2|") + caminho(QStringLiteral("PED_3.txt")),
                                     QStringLiteral("1|") + caminho(QStringLiteral("PED_2.txt"))}));

    // The live run died: the next settling finishes its batch.
    travaVivo.reset();
    acertaLotesPendentes(database(), 1, m_pasta.path());
    EXPECT_EQ(contentOf(caminho(QStringLiteral("PED_2.txt"))), QByteArray("do vivo"));
    EXPECT_FALSE(QFile::exists(vivo));
    EXPECT_EQ(diario(), QStringList(QStringLiteral("2|") + caminho(QStringLiteral("PED_3.txt"))));
}

TEST_P(Lote, SettlingARunThatDiedBetweenItsTwoNamesKeepsTheFileOnce) {
    const QString temporario = loteMorto(QStringLiteral("meio"), 1, QStringLiteral("PED.txt"), "pedidos");
    ASSERT_EQ(::link(QFile::encodeName(temporario).constData(),
                     QFile::encodeName(caminho(QStringLiteral("PED.txt"))).constData()),
              0);
    acertaLotesPendentes(database(), 1, m_pasta.path());
    EXPECT_EQ(nomes(), QStringList(QStringLiteral("PED.txt")));
    EXPECT_EQ(contentOf(caminho(QStringLiteral("PED.txt"))), QByteArray("pedidos"));
    EXPECT_TRUE(diario().isEmpty());
}

TEST_P(Lote, AFileThatTookTheNameIsKeptAndTheRecordsFollowTheNextFreeName) {
    const QString final = caminho(QStringLiteral("REMESSA_PEDIDO-17-12-2026.txt"));
    loteMorto(QStringLiteral("lote"), 1, QStringLiteral("REMESSA_PEDIDO-17-12-2026.txt"), "nosso");
    grava(final, "alheio");
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, "
                       "SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (1, 101, 'A', 'E', '%1'), "
                       "(2, 102, 'A', 'E', 'REMESSA_PEDIDO-17-12-2026.txt'), (3, 103, 'A', 'E', 'outro.txt')")
            .arg(QDir::toNativeSeparators(final)));
    acertaLotesPendentes(database(), 1, m_pasta.path());
    const QString novo = caminho(QStringLiteral("REMESSA_PEDIDO-17-12-2026_1.txt"));
    EXPECT_EQ(contentOf(final), QByteArray("alheio"));
    EXPECT_EQ(contentOf(novo), QByteArray("nosso"));
    EXPECT_EQ(
        host().rows(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, NOME_ARQUIVO FROM ZORVA_VEN.PEDIDO_INTEGRACAO "
                                   "ORDER BY SEQUENCIAL_PEDIDO")),
        (QStringList{QStringLiteral("101|") + QDir::toNativeSeparators(novo),
                     QStringLiteral("102|REMESSA_PEDIDO-17-12-2026_1.txt"),
                     QStringLiteral("103|outro.txt")}));
    EXPECT_TRUE(diario().isEmpty());
}

TEST_P(Lote, ANameAnotherWorkstationCommittedIsNotGivenTwice) {
    diariolotes::anota(database(), 3,
                       {{QStringLiteral("outra"), 0, caminho(QStringLiteral(".PED.txt.zzz999.parcial")),
                         caminho(QStringLiteral("PED.txt")), QString()}});
    LoteArquivos lote(m_pasta.path());
    escreve(lote.reserva(QStringLiteral("PED.txt")), "nosso");
    Transacao transacao(database());
    lote.registra(database(), 1);
    lote.confirma(database(), transacao);
    EXPECT_EQ(lote.caminhoFinal(QStringLiteral("PED.txt")),
              QDir::toNativeSeparators(caminho(QStringLiteral("PED_1.txt"))));
    EXPECT_EQ(contentOf(caminho(QStringLiteral("PED_1.txt"))), QByteArray("nosso"));
}

TEST_P(Lote, OnlyTheFileTheOperatorAgreedToReplaceIsReplaced) {
    struct Caso {
        const char* nome;
        bool existiaAoPerguntar;
        bool trocadoDepois; // another file took the name after the question
        QStringList esperados;
        QByteArray noNome;
    };
    const QList<Caso> casos = {
        {"the agreed file", true, false, {QStringLiteral("PED.xls")}, "novo"},
        {"another file since", true, true, {QStringLiteral("PED.xls"), QStringLiteral("PED_1.xls")}, "outro"},
        {"no file then, one since",
         false,
         true,
         {QStringLiteral("PED.xls"), QStringLiteral("PED_1.xls")},
         "outro"},
        {"no file at all", false, false, {QStringLiteral("PED.xls")}, "novo"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const QString& nome : nomes())
            QFile::remove(caminho(nome));
        const QString alvo = caminho(QStringLiteral("PED.xls"));
        if (caso.existiaAoPerguntar)
            grava(alvo, "antigo");
        const QString concordado = identidadeArquivo(alvo);
        LoteArquivos lote(m_pasta.path());
        escreve(lote.reservaSubstituindo(QStringLiteral("PED.xls"), concordado), "novo");
        if (caso.trocadoDepois) {
            QFile::remove(alvo);
            grava(caminho(QStringLiteral("outro")), "outro");
            QFile::rename(caminho(QStringLiteral("outro")), alvo);
        }
        Transacao transacao(database());
        lote.registra(database(), 1);
        lote.confirma(database(), transacao);
        EXPECT_EQ(nomes(), caso.esperados);
        EXPECT_EQ(contentOf(alvo), caso.noNome);
        if (caso.esperados.size() == 2) {
            EXPECT_EQ(contentOf(caminho(QStringLiteral("PED_1.xls"))), QByteArray("novo"));
        }
    }
}

TEST_P(Lote, AWriterWritesThroughItsOwnFileNotThroughTheName) {
    const QString vitima = caminho(QStringLiteral("vitima.txt"));
    grava(vitima, "intacta");
    LoteArquivos lote(m_pasta.path());
    const LoteArquivos::Reserva reserva = lote.reserva(QStringLiteral("PED.txt"));
    // Another account that can write to the shared folder swaps the temporary name for a link.
    ASSERT_EQ(nomes().size(), 2);
    const QString temporario = caminho(nomes().filter(QStringLiteral(".parcial")).value(0));
    ASSERT_TRUE(QFile::remove(temporario));
    ASSERT_TRUE(QFile::link(vitima, temporario));
    escreve(reserva, "pedidos");
    EXPECT_EQ(contentOf(vitima), QByteArray("intacta"));
    Transacao transacao(database());
    const QString erro = errorText([&] { lote.registra(database(), 1); });
    EXPECT_TRUE(erro.contains(QStringLiteral("foi removido ou substituído por outro durante a gravação")))
        << erro.toStdString();
    transacao.rollback();
    EXPECT_TRUE(diario().isEmpty());
    EXPECT_FALSE(QFile::exists(caminho(QStringLiteral("PED.txt"))));
}

TEST_P(Lote, ARemittanceThatFailsBeforeItsCommitKeepsTheSheetItWasToReplace) {
    const QString alvo = caminho(QStringLiteral("PED.xls"));
    grava(alvo, "antigo");
    {
        LoteArquivos lote(m_pasta.path());
        escreve(lote.reservaSubstituindo(QStringLiteral("PED.xls"), identidadeArquivo(alvo)), "novo");
        Transacao transacao(database());
        lote.registra(database(), 1);
        // The orders could not be recorded: the transaction ends without its commit.
    }
    EXPECT_EQ(nomes(), QStringList(QStringLiteral("PED.xls")));
    EXPECT_EQ(contentOf(alvo), QByteArray("antigo"));
    EXPECT_TRUE(diario().isEmpty());
}
