/*
 * Checks the PDF of accounting inconsistencies, first as paintInconsistenciaReport draws it on a
 * QPdfWriter, then as the screen's imprimePdf writes it and hands it to the desktop. The printed
 * text is read back with the pdftotext program. Where that is missing the text checks are left
 * out, while those on the page count, the file and its folder still run.
 */
#include "inconsistenciareport.h"

#include "inconsistenciacontabil.h"
#include "qtprinters.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The "-" argument sends the text to standard output. With layout the columns stay side by side;
// without it wrapped text follows on in reading order. If the program cannot be started the result
// is empty, which the callers take to mean that it is not installed.
QString pdfText(const QString& path, bool layout = true) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    layout ? QStringList{QStringLiteral("-layout"), path, QStringLiteral("-")}
                           : QStringList{path, QStringLiteral("-")});
    pdftotext.waitForFinished();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

TEST(InconsistenciaReport, HeaderColumnsWrappedDescriptionsAndNumberedPages) {
    InconsistenciaReport report{QStringLiteral("COMÉRCIO LTDA"),
                                QStringLiteral("13/12/2023 a 13/12/2023"),
                                QDateTime(QDate(2023, 12, 13), QTime(14, 5, 33)),
                                {}};
    // Row i repeats its sentence i % 4 + 1 times, so row 79 has 79 % 4 + 1 = 4 copies, the most a
    // row gets, and is the one counted below.
    for (int i = 1; i <= 80; ++i)
        report.linhas.append(
            {QStringLiteral("1"), QStringLiteral("13/12/2023"), QString::number(1000 + i),
             QStringLiteral("NF"), QString::number(i),
             QStringLiteral("Conta contábil %1 sem plano de contas. ").arg(i).repeated(i % 4 + 1),
             QString()});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    int pages = 0;
    {
        // The block ends the writer's life, so the PDF is finished before pdfText() reads it.
        QPdfWriter pdf(path);
        pdf.setResolution(150);
        pages = paintInconsistenciaReport(pdf, report);
    }
    ASSERT_GE(pages, 2);
    const QString text = pdfText(path);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(text.count(QStringLiteral("Relação Inconsistências Contabilização")), pages);
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa: COMÉRCIO LTDA")));
    EXPECT_TRUE(text.contains(QStringLiteral("Período: 13/12/2023 a 13/12/2023")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pag.: %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("13/12/2023 14:05:33")));
    // The longest description is printed whole, over several lines.
    QString flowing = pdfText(path, false);
    // A wrapped sentence is broken by line ends and padding; turning them into single spaces makes
    // its four copies match again.
    flowing.replace(u'\n', u' ');
    EXPECT_EQ(flowing.simplified().count(QStringLiteral("Conta contábil 79 sem plano de contas.")), 4);
    QFile::copy(path, QDir::temp().filePath(QStringLiteral("relatorio-inconsistencias.pdf")));
}

// No other local user chooses where the PDF goes or what the desktop shows: what stands at the report's
// name in the temporary folder is left as it was, the report is written whole under that name in a folder
// only the user can read, and the folder goes with the screen.
TEST(InconsistenciaPdf, IsWrittenInAFolderOfItsOwnThatGoesWithTheScreen) {
    const InconsistenciaReport report{
        QStringLiteral("COMÉRCIO LTDA"),
        QStringLiteral("13/12/2023 a 13/12/2023"),
        QDateTime(QDate(2023, 12, 13), QTime(14, 5, 33)),
        {{QStringLiteral("1"), QStringLiteral("13/12/2023"), QStringLiteral("77"), QStringLiteral("NF"),
          QStringLiteral("1234"), QStringLiteral("Conta contábil sem plano de contas."), QString()}}};
    struct Caso {
        const char* nome;
        bool ligacao;
    };
    for (const Caso caso :
         {Caso{"arquivo de outro usuário", false}, Caso{"ligação para outro arquivo", true}}) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir temporaria;
        // Gives the process a temporary folder that belongs to this case, before the screen looks
        // for one.
        const EnvironmentValue tmpdir("TMPDIR", QFile::encodeName(temporaria.path()));
        const QString fixo =
            QDir(temporaria.path()).filePath(QStringLiteral("Inconsistencias_Contabilizacao.pdf"));
        const QString alvo = QDir(temporaria.path()).filePath(QStringLiteral("alvo.pdf"));
        // With a link, the foreign content stands in alvo and fixo points to it, so a report
        // written through the link would show up as changed bytes in alvo.
        const QString plantado = caso.ligacao ? alvo : fixo;
        {
            QFile arquivo(plantado);
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
            arquivo.write("de outro");
        }
        if (caso.ligacao) {
            ASSERT_TRUE(QFile::link(alvo, fixo));
        }

        // Declared outside the block because the path is needed after the screen is destroyed, to
        // see that its folder went too.
        QStringList abertos;
        {
            TF_ProcessarContabilizacaoInconsistencia tela;
            tela.abreNoDesktop = [&](const QString& caminho) { abertos << caminho; };
            tela.imprimePdf(report);
            ASSERT_EQ(abertos.size(), 1);
            const QFileInfo aberto(abertos.first());
            EXPECT_EQ(aberto.fileName(), QStringLiteral("Inconsistencias_Contabilizacao.pdf"));
            // absolutePath() is the report's own folder, and absoluteDir() of that is its parent,
            // which must be the temporary folder. Canonical paths are compared because that folder
            // may itself be reached through a link.
            EXPECT_EQ(QFileInfo(aberto.absolutePath()).absoluteDir().canonicalPath(),
                      QDir(temporaria.path()).canonicalPath());
            EXPECT_EQ(QFile::permissions(aberto.absolutePath()) &
                          (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
                      QFile::Permissions());
            EXPECT_TRUE(contentOf(aberto.filePath()).startsWith("%PDF-"));
            const QString texto = pdfText(aberto.filePath());
            if (!texto.isEmpty()) {
                EXPECT_TRUE(texto.contains(QStringLiteral("Conta contábil sem plano de contas.")));
            }
        }
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(abertos.first()).absolutePath()));
        EXPECT_EQ(contentOf(plantado), QByteArray("de outro"));
        EXPECT_EQ(QFileInfo(fixo).isSymLink(), caso.ligacao);
    }
}
