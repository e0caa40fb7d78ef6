// A workstation killed at exact moments of "&Gerar": after the next workstation opens the screen for the
// company, the remittance is whole (every file in place, every order recorded in them) or absent (no file
// the router could read, no order recorded), never anything between.
#include "gerarremessatest.h"

#include <QProcess>

namespace {

struct Interrupcao {
    const char* ponto; // the moment the process dies
    bool inteira;      // whole after the restart; absent otherwise
};

const Interrupcao interrupcoes[] = {
    {"lote.temporario_sincronizado", false}, {"remessa.antes_do_commit", false},
    {"remessa.apos_commit", true},           {"lote.primeiro_colocado", true},
    {"lote.ultimo_colocado", true},
};

struct Leiaute {
    int empresa;
    int arquivos; // files of one remittance
};

const Leiaute leiautes[] = {{1, 2}, {3, 3}, {5, 3}};

} // namespace

class RemessaInterrompida : public GerarRemessa {
protected:
    // Runs "&Gerar" of every pending order of the company in a process of its own, which dies at `ponto`.
    void geraEmOutroProcesso(int empresa, const char* ponto) {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("ZORVA_PONTO_DE_FALHA"), QString::fromLatin1(ponto));
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(QStringLiteral(ZORVA_PROCESSO_REMESSA),
                       host().processArguments() << QStringLiteral("--empresa") << QString::number(empresa));
        ASSERT_TRUE(processo.waitForFinished(120000)) << "o processo não terminou";
        const QString saida = QString::fromUtf8(processo.readAll());
        ASSERT_EQ(processo.exitStatus(), QProcess::CrashExit) << "o processo não morreu em " << ponto << ":\n"
                                                              << saida.toStdString();
    }

    // Sent records of the company's orders as "order|file".
    QStringList registros(int empresa) {
        return host().rows(
            QStringLiteral("SELECT I.SEQUENCIAL_PEDIDO, I.NOME_ARQUIVO FROM ZORVA_VEN.PEDIDO_INTEGRACAO I "
                           "WHERE I.SEQUENCIAL_PEDIDO BETWEEN %1 AND %2 ORDER BY I.SEQUENCIAL_PEDIDO")
                .arg(empresa * 10 + 1)
                .arg(empresa * 10 + 4));
    }

    void limpa(int empresa) {
        for (const QString& nome : arquivos(empresa))
            QFile::remove(QDir(diretorio(empresa)).filePath(nome));
        host().exec(QStringLiteral("DELETE FROM ZORVA_VEN.PEDIDO_INTEGRACAO"));
        host().exec(QStringLiteral("DELETE FROM ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR"));
    }
};
INSTANTIATE_FOR_BOTH_BACKENDS(RemessaInterrompida);

TEST_P(RemessaInterrompida, AfterTheNextStartTheRemittanceIsWholeOrAbsent) {
    for (const Leiaute& leiaute : leiautes) {
        for (const Interrupcao& interrupcao : interrupcoes) {
            SCOPED_TRACE(QStringLiteral("empresa %1, morto em %2")
                             .arg(leiaute.empresa)
                             .arg(QLatin1String(interrupcao.ponto))
                             .toStdString());
            geraEmOutroProcesso(leiaute.empresa, interrupcao.ponto);
            if (HasFatalFailure())
                return;

            // The next workstation opens the screen for the company.
            auto tela = abreTela(leiaute.empresa);
            const QStringList nomes = arquivos(leiaute.empresa);
            for (const QString& nome : nomes)
                EXPECT_FALSE(nome.startsWith(u'.')) << "sobrou " << nome.toStdString();
            EXPECT_TRUE(host()
                            .rows(QStringLiteral("SELECT ID_LOTE FROM ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR"))
                            .isEmpty());
            const QStringList gravados = registros(leiaute.empresa);
            if (!interrupcao.inteira) {
                EXPECT_TRUE(nomes.isEmpty()) << nomes.join(u' ').toStdString();
                EXPECT_TRUE(gravados.isEmpty()) << gravados.join(u' ').toStdString();
                EXPECT_EQ(pedidos(*tela->Q_Pedidos).size(), 4);
            } else {
                EXPECT_EQ(nomes.size(), leiaute.arquivos) << nomes.join(u' ').toStdString();
                ASSERT_EQ(gravados.size(), 4) << gravados.join(u' ').toStdString();
                // Every order points to its file, which holds a line for it.
                for (const QString& gravado : gravados) {
                    const QString numero = gravado.section(u'|', 0, 0);
                    const QString arquivo = gravado.section(u'|', 1);
                    const QByteArray conteudo = lido(QDir(diretorio(leiaute.empresa)).filePath(arquivo));
                    EXPECT_TRUE(conteudo.contains(numero.toLatin1())) << gravado.toStdString();
                }
                EXPECT_TRUE(pedidos(*tela->Q_Pedidos).isEmpty());
            }
            tela.reset();
            limpa(leiaute.empresa);
        }
    }
}
