#include "importacaopathfind.h"

#include "importacaotest.h"
#include "librarysettings.h"
#include "sessionservices.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

const QString sucesso = QStringLiteral("Arquivo importado com sucesso!");
const QString comInconsistencias = QStringLiteral(
    "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");
const QString falhou = QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ");

} // namespace

class ImportacaoPathFind : public ImportacaoTest {
protected:
    // Imports a file as the integration screen does and checks the separator is back to ",".
    qint64 importa(const QByteArray& conteudo, qint64 tipoPedagio = 0, bool monitoramento = false) {
        m_tela = std::make_unique<TF_ImportacaoPathFindRotas>(parametros(), nullptr);
        m_tela->idTipoDespesaPedagio = tipoPedagio;
        const QString caminho = arquivo(conteudo);
        const qint64 resultado = monitoramento ? m_tela->processaRetorno14_6(caminho, 1)
                                               : m_tela->processaRetorno(caminho, 1);
        EXPECT_EQ(librarySettings().decimalSeparator, u',');
        return resultado;
    }
    QStringList lista() const { return inconsistencias(*m_tela); }
    void TearDown() override {
        m_tela.reset();
        ImportacaoTest::TearDown();
    }

    std::unique_ptr<TF_ImportacaoPathFindRotas> m_tela;
};

TEST_P(ImportacaoPathFind, ACleanReturnBecomesManifestsWithTheirOrdersInLoadingOrder) {
    const qint64 primeiroRomaneio = proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")) + 1;
    const QByteArray conteudo = arquivoTexto({
        cabecalhoPathFind(QStringLiteral("ABC-1234"), 3, QStringLiteral("125.5"), QStringLiteral("0")),
        QStringLiteral("POLY´abc|def´ghi"),
        paradaPathFind(QStringLiteral("ABC 1234"), QStringLiteral("2"), QStringLiteral("101")),
        // The stop line's own plate goes to the return row, even when it differs from the route's.
        paradaPathFind(QStringLiteral("OUT-0001"), QStringLiteral("1"), QStringLiteral("102")),
        // A later header of any length.
        cabecalhoPathFind(QStringLiteral("DEF 5678"), 1, QStringLiteral("10"), QStringLiteral("0")) +
            QStringLiteral(" e mais"),
        paradaPathFind(QStringLiteral("DEF 5678"), QStringLiteral("1"), QStringLiteral("103")),
        QStringLiteral("POLYLINE sem acento;"),
    });
    const qint64 id = importa(conteudo);

    ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString();
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_EQ(dialogs().messages()[0].text, sucesso);
    EXPECT_EQ(dialogs().messages()[0].icon, Dialogs::Icon::Information);
    EXPECT_TRUE(lista().isEmpty());

    EXPECT_EQ(linhas(QStringLiteral("SELECT CODIGO_EMPRESA, NOME_ARQUIVO, SITUACAO, INCONSISTENCIAS "
                                    "FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR WHERE ID_RETORNO_ROTEIRIZADOR = %1")
                         .arg(id)),
              QStringList{QStringLiteral("1|retorno.txt|F|")});
    QSqlQuery arquivoGravado(db());
    ASSERT_TRUE(arquivoGravado.exec(
        QStringLiteral("SELECT ARQUIVO FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR WHERE ID_RETORNO_ROTEIRIZADOR = %1").arg(id)));
    ASSERT_TRUE(arquivoGravado.next());
    EXPECT_EQ(arquivoGravado.value(0).toByteArray(), conteudo);

    const QString r1 = QString::number(primeiroRomaneio);
    const QString r2 = QString::number(primeiroRomaneio + 1);
    const QString usuario = UsuarioBanco();
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, LIBERADO, "
                  "VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO, CODIGO_MODALIDADE_FRETE, FRETE, "
                  "KM_FINAL, KM_INICIAL, VALE + SOBRA + EM_EXPEDICAO + IMPRESSO_FATURAMENTO + IMPRESSO_ESTOQUE + "
                  "NAO_POSSUI_BO + NAO_POSSUI_CHEQUE + PAGAR_DESCARGA + PAGAR_ENTREGA + DESPESA_ADICIONAL_FRETE + "
                  "EXPEDICAO_PALM, USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO, PLACA_VEICULO, "
                  "POLYLINE_ROTEIRIZADOR, CASE WHEN DATA IS NULL OR DATA_SAIDA IS NULL THEN 'sem data' END "
                  "FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 900 ORDER BY 1")),
              (QStringList{r1 + QStringLiteral("|1|0|PR|0|1|0|L|0|3|E|125.5|0|0|%1|7|0||abc|def´ghi|").arg(usuario),
                           r2 + QStringLiteral("|1|0|PR|0|1|0|L|0|3|E|10|0|0|%1|8|0||POLYLINE sem acento|")
                                    .arg(usuario)}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, "
                                    "SEQUENCIAL_PEDIDO, CODIGO_ROTA_VISILOG FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO "
                                    "ORDER BY SEQUENCIAL_PEDIDO")),
              (QStringList{QStringLiteral("%1|1|ABC 1234|2|101|").arg(id), QStringLiteral("%1|1|OUT-0001|1|102|").arg(id),
                           QStringLiteral("%1|1|DEF 5678|1|103|").arg(id)}));
    // The final sequence: the order loaded last is delivered first. The import leaves the orders' own
    // loading order and situation alone.
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, "
                                    "SEQUENCIA_ENTREGA, USUARIO_INCLUSAO_ROMANEIO, SITUACAO, "
                                    "CASE WHEN DATA_INCLUSAO_ROMANEIO IS NULL THEN 'sem data' END "
                                    "FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (101, 102, 103, 104) ORDER BY 1")),
              (QStringList{QStringLiteral("101|%1||1|%2|A|").arg(r1, usuario),
                           QStringLiteral("102|%1||2|%2|A|").arg(r1, usuario),
                           QStringLiteral("103|%1||1|%2|A|").arg(r2, usuario), QStringLiteral("104|||||A|sem data")}));
    // The manifests stay listed for the sequence adjustment after the commit.
    EXPECT_EQ(linhas(QStringLiteral("SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY 1")),
              (QStringList{r1, r2}));
}

INSTANTIATE_FOR_BOTH_BACKENDS(ImportacaoPathFind);
