#pragma once

// The integration screen's "Gerar" on a small host database: one company per layout with a few orders.
#include "ansicodepage.h"
#include "errors.h"
#include "gridview.h"
#include "handlerguard.h"
#include "librarydatabase.h"
#include "progresspanel.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "sqlquery.h"
#include "telaintegracao.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

inline const QString confirmaPendentes = QStringLiteral(
    "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?");
inline const QString confirmaEnviados =
    QStringLiteral("Confima a geração dos Arquivos de Remessa para os pedidos selecionados?");
inline const QString semDiretorio = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros Venda "
    "aba \"Roteirização\". Por favor verifique.");
inline const QString semPedido = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.");
inline const QString umGerado = QStringLiteral("Arquivo gerado com sucesso!");
inline const QString doisGerados = QStringLiteral("Arquivos gerados com sucesso!");

inline QByteArray lido(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<ausente>");
}

inline QByteArray ansi(const QString& texto) {
    QByteArray bytes;
    AnsiCodePage::workstation().append(texto, bytes);
    return bytes;
}

// One company per layout (the layout is its code; 4 has no folder), each with orders 10c+1 to 10c+4
// issued today: odd ones of customer 10, even ones of customer 11.
class GerarRemessa : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_pasta.isValid());
        const QString user = UsuarioBanco();
        host().exec(QStringLiteral("INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES "
                                   "(1, 'Um'), (2, 'Dois'), (3, 'Tres'), (5, 'Cinco')"));
        host().exec(QStringLiteral("INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
                                   "VALUES ('%1', 1), ('%1', 2), ('%1', 3), ('%1', 5)")
                        .arg(user));
        for (int empresa : {1, 2, 3, 5}) {
            ASSERT_TRUE(QDir().mkpath(diretorio(empresa)));
            host().exec(
                QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, "
                               "LAYOUT_EXPORTACAO_DADOS, ROTEIRIZAR_PEDIDOS, ROTEIRIZAR_PEDIDOS_FILTRO, "
                               "CAMINHO_GRAVACAO_ARQUIVO_EXP) VALUES (%1, %1, 'A', 'E', '%2')")
                    .arg(empresa)
                    .arg(diretorio(empresa)));
        }
        for (const char* sql : {
                 "INSERT INTO ZORVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo')",
                 "INSERT INTO ZORVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (1, 'Rep')",
                 "INSERT INTO ZORVA_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES "
                 "(1, 'Venda')",
                 "INSERT INTO ZORVA_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (1, "
                 "'Varejo')",
                 "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, ENDERECO, "
                 "NUMERO, BAIRRO, CIDADE, UF, CEP, SITUACAO, SEQUENCIAL_TIPO_CLIENTE) VALUES "
                 "(10, 'Padaria Estrela', 'Estrela', 'Rua Um', '15', 'Centro', 'Campinas', 'SP', "
                 "'13010-000', 'A', 1), "
                 "(11, 'Mercado Sol', 'Sol', 'Avenida Dois', NULL, 'Porto', 'Santos', 'SP', '11010-000', "
                 "'A', 1)",
                 "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                 "PESO_LIQUIDO, "
                 "PESO_BRUTO, SITUACAO) VALUES (1, 'P1', 'Farinha', 1.5, 1.5, 0)",
             })
            host().exec(QString::fromUtf8(sql));
        const QString hoje =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
        for (int empresa : {1, 2, 3, 5}) {
            for (int i = 1; i <= 4; ++i) {
                const int pedido = empresa * 10 + i;
                host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                                           "SITUACAO, FECHADO, DATA_EMISSAO, CODIGO_CLIENTE, "
                                           "CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO) "
                                           "VALUES (%1, %2, 'A', 1, '%3', %4, 1, 1)")
                                .arg(pedido)
                                .arg(empresa)
                                .arg(hoje)
                                .arg(i % 2 ? 10 : 11));
                host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, "
                                           "SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, EXPEDIDO, "
                                           "TIPO_UNIDADE_MEDIDA, QUANTIDADE) VALUES (%1, %1, 1, 0, 'U', %2)")
                                .arg(pedido)
                                .arg(i));
            }
        }
        setErrorHandler([this](const std::exception& erro) { m_erros << errorText(erro); });
    }

    void TearDown() override {
        setErrorHandler({});
        LibraryDatabaseTest::TearDown();
    }

    QString diretorio(int empresa) const { return m_pasta.filePath(QStringLiteral("exp%1").arg(empresa)); }
    QStringList arquivos(int empresa) const {
        return QDir(diretorio(empresa)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> abreTela(int empresa) {
        module().SetEmpresa(empresa);
        auto tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->FormCreate();
        tela->show();
        tela->B_Localizar->click();
        EXPECT_TRUE(m_erros.isEmpty()) << m_erros.join(u'\n').toStdString();
        return tela;
    }

    // Ticks the orders on the current page's list.
    static void marca(TF_IntegracaoPedidosRoteirizacao& tela, QList<int> pedidos) {
        RowCacheModel* lista = tela.pgPedidos->currentWidget() == tela.tabPedidoEnviado
                                   ? tela.Q_PedidosEnviados
                                   : tela.Q_Pedidos;
        QList<int> linhas;
        for (int pedido : pedidos) {
            const int linha = lista->findKey(pedido);
            ASSERT_GE(linha, 0) << pedido << " in " << lista->rowCount() << " rows, open " << lista->isOpen();
            linhas << linha;
        }
        lista->changeMarks(linhas, RowCacheModel::MarkChange::Mark);
    }

    static QList<int> pedidos(const RowCacheModel& lista) {
        QList<int> numeros;
        for (int linha = 0; linha < lista.rowCount(); ++linha)
            numeros << lista.value(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt();
        std::sort(numeros.begin(), numeros.end());
        return numeros;
    }

    // "SEQUENCIAL_PEDIDO:SITUACAO_PEDIDO:NOME_ARQUIVO" of every sent order, by order.
    QStringList enviados() {
        SqlQuery query(module().Database1);
        query.exec(
            QStringLiteral("SELECT SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO "
                           "FROM ZORVA_VEN.PEDIDO_INTEGRACAO ORDER BY SEQUENCIAL_PEDIDO"));
        QStringList linhas;
        while (query.next())
            linhas << QStringLiteral("%1:%2%3:%4")
                          .arg(query.value(0).toString(), query.value(1).toString(),
                               query.value(2).toString(), query.value(3).toString());
        return linhas;
    }

    void gera(TF_IntegracaoPedidosRoteirizacao& tela, Dialogs::Answer resposta = Dialogs::Answer::Yes) {
        m_dialogs.answer(resposta);
        tela.B_Gerar->click();
        EXPECT_FALSE(tela.pnlProgressBar->isVisible());
    }

    // The files in the company's export folder, by name.
    QMap<QString, QByteArray> escritos(int empresa) const {
        QMap<QString, QByteArray> conteudos;
        for (const QString& nome : arquivos(empresa))
            conteudos.insert(nome, lido(QDir(diretorio(empresa)).filePath(nome)));
        return conteudos;
    }
    static QString data() { return DataHoraServidor().date().toString(QStringLiteral("dd-MM-yyyy")); }
    QString caminho(int empresa, const QString& base) const {
        return QDir::toNativeSeparators(
            QDir(diretorio(empresa)).filePath(QStringLiteral("%1-%2.txt").arg(base, data())));
    }
    static QList<int> marcados(const RowCacheModel& lista) {
        QList<int> numeros;
        for (int linha = 0; linha < lista.rowCount(); ++linha)
            if (lista.isMarked(linha))
                numeros << lista.value(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt();
        return numeros;
    }

    QTemporaryDir m_pasta;
    ScriptedDialogs m_dialogs;
    QStringList m_erros;
};
