#include "inconsistenciareport.h"

#include "qtprinters.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    flowing.replace(u'\n', u' ');
    EXPECT_EQ(flowing.simplified().count(QStringLiteral("Conta contábil 79 sem plano de contas.")), 4);
    QFile::copy(path, QDir::temp().filePath(QStringLiteral("relatorio-inconsistencias.pdf")));
}
