/*
 * Supplies the database rows, temporary files and text dumps that the import tests share. SetUp
 * fills the tables and opens the parameter list, a test then writes a file and imports it, and the
 * helpers turn the resulting rows into strings that can be compared. The free functions at the end
 * build the files, including the fixed-width lines whose fields must sit at exact columns. Many
 * expected values in the tests come from the numbers inserted here, so a changed row can break
 * tests elsewhere.
 */
#include "importacaotest.h"

#include "database.h"
#include "importacaoretorno.h"
#include "librarysettings.h"

#include <QFile>

void ImportacaoTest::SetUp() {
    LibraryDatabaseTest::SetUp();
    // A fatal failure or a skip in the base SetUp only leaves that function, so it has to be asked
    // for here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_pasta = std::make_unique<QTemporaryDir>();
    const QString agora = QStringLiteral("'2026-12-01 10:00:00'");
    // Orders 101 to 106 are free to import. The others each have an obstacle: 150 and 151 have
    // status C and R, 160 is already on manifest 900, and 201 belongs to company 2. Vehicle 9 has
    // a blank plate, so that a blank plate in a file could match it by mistake. Owner 70, entity
    // 60 and company 1 share one tax number, which makes the fleet the company's own.
    for (const QString& sql : {
             QStringLiteral("INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES "
                            "(1, 'EMPRESA UM', '11222333000144'), (2, 'EMPRESA DOIS', '99888777000166')"),
             QStringLiteral(
                 "INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, FRETE_PADRAO, ID_CATEGORIA_VIAGEM) "
                 "VALUES (1, '3', 5), (2, NULL, NULL)"),
             QStringLiteral("INSERT INTO ZORVA_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO, CNPJ_CPF) "
                            "VALUES (70, 'FROTA PROPRIA', '11222333000144')"),
             QStringLiteral(
                 "INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, ATIVO_INATIVO, "
                 "CODIGO_PROPRIETARIO) VALUES (7, 'ABC-1234', 'A', 70), (8, 'DEF 5678', 'A', 70), "
                 "(9, '', 'A', 70)"),
             QStringLiteral(
                 "INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, CODIGO_CLIENTE, "
                 "SEQUENCIAL_ROMANEIO) VALUES (101, 1, 'A', 1, NULL), (102, 1, 'A', 1, NULL), "
                 "(103, 1, 'A', 1, NULL), (104, 1, 'A', 1, NULL), (105, 1, 'A', 1, NULL), "
                 "(106, 1, 'A', 1, NULL), (150, 1, 'C', 1, NULL), (151, 1, 'R', 1, NULL), "
                 "(160, 1, 'A', 1, 900), (201, 2, 'A', 1, NULL)"),
             QStringLiteral(
                 "INSERT INTO ZORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (900, 1)"),
             QStringLiteral(
                 "INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS (ID_INCONSISTENCIA, "
                 "SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA, "
                 "DATA_IMPORTACAO, PLACA) VALUES (1001, 800, 201, 'antiga', 2, %1, 'XYZ'), "
                 "(1002, 800, 150, 'antiga', 1, %1, 'XYZ')")
                 .arg(agora),
             QStringLiteral(
                 "INSERT INTO ZORVA_FRO.TIPO_DESPESA (SEQUENCIAL_TIPO_DESPESA, DESCRICAO, ID_GRUPO_DESPESA, "
                 "NECESSITA_APROVACAO) VALUES (40, 'PEDAGIO', 4, 1)"),
             QStringLiteral("INSERT INTO ZORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ) VALUES "
                            "(60, 'EMPRESA UM', '11222333000144')"),
             QStringLiteral(
                 "INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE) VALUES (61, 60)"),
         })
        host().exec(sql);
    // Opened after the inserts, so that the cached row holds the default freight '3' of company 1.
    m_parametros = std::make_unique<RowCacheModel>(module().Database1);
    m_parametros->setSql(
        QStringLiteral("SELECT FRETE_PADRAO FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"));
    m_parametros->open();
}

// Also runs when SetUp returned early, where resetting the empty pointers does nothing. The list
// built on Database1 goes before the base class tears down, and the separator is restored because
// it is shared and would reach the next test.
void ImportacaoTest::TearDown() {
    m_parametros.reset();
    m_dialogs.reset();
    librarySettings().decimalSeparator = u',';
    LibraryDatabaseTest::TearDown();
}

// Truncating lets a test write the same name again for its next import. The file is closed, and so
// fully written, when the local QFile is destroyed on return.
QString ImportacaoTest::arquivo(const QByteArray& conteudo, const QString& nome) {
    const QString caminho = m_pasta->filePath(nome);
    QFile file(caminho);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(conteudo);
    return caminho;
}

QStringList ImportacaoTest::linhas(const QString& sql) {
    return host().rows(sql);
}

// Sorting makes two dumps equal whenever the rows are, whatever order the database returns them
// in. CLAUSULA_IN needs both columns for that, since many numbers can share one key. Sequences are
// not part of the text, so numbers used up by a rolled-back import make no difference.
QString ImportacaoTest::tabelas() {
    QString texto;
    for (const QString& tabela :
         {QStringLiteral("ZORVA_VEN.RETORNO_ROTEIRIZADOR"),
          QStringLiteral("ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), QStringLiteral("ZORVA_VEN.ROMANEIO"),
          QStringLiteral("ZORVA_VEN.PEDIDO"), QStringLiteral("ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS"),
          QStringLiteral("ZORVA_FRO.LANCAMENTO_DESPESA"),
          QStringLiteral("ZORVA_FRO.ITEM_LANCAMENTO_DESPESA")}) {
        texto += tabela + u'\n' +
                 linhas(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabela)).join(u'\n') + u'\n';
    }
    texto += QStringLiteral("CLAUSULA_IN\n") +
             linhas(QStringLiteral("SELECT CHAVE, NUMERO FROM ZORVA.CLAUSULA_IN ORDER BY CHAVE, NUMERO"))
                 .join(u'\n');
    return texto;
}

// Reads the importer's list and not the table, so it still works after a rollback. An entry looks
// like "150|OUT 0001|" followed by the description.
QStringList ImportacaoTest::inconsistencias(const ImportacaoRetorno& importacao) {
    QStringList rows;
    const RowCacheModel& lista = importacao.qryInconsistencias();
    for (int row = 0; row < lista.rowCount(); ++row) {
        rows << QStringLiteral("%1|%2|%3")
                    .arg(lista.value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toString(),
                         lista.value(row, QStringLiteral("PLACA")).toString(),
                         lista.value(row, QStringLiteral("DESCRICAO_INCONSISTENCIA")).toString());
    }
    return rows;
}

// Each call uses up a value, so the next row created from the sequence gets the result plus one.
qint64 ImportacaoTest::proximoValor(const QString& sequencia) {
    return module().Database1.nextSequenceValue(sequencia);
}

// The last line gets its line end too, and an empty list gives an empty file.
QByteArray arquivoTexto(const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& linha : linhas)
        bytes += linha.toLatin1() + "\r\n";
    return bytes;
}

namespace {

// The last argument cuts longer text, so the result always has the exact width and the fields
// after it keep their columns.
QString esquerda(const QString& texto, int largura) {
    return texto.leftJustified(largura, u' ', true);
}

// Too long a text loses its end here as well, not its beginning: "1234" in width 3 becomes "123".
QString direita(const QString& texto, int largura) {
    return texto.rightJustified(largura, u' ', true);
}

} // namespace

// Counting from 0, the plate starts at column 7, the deliveries at 24, the distance at 75 and the
// toll at 83, which makes a line of 90 characters. The widths must add up to these columns.
QString cabecalhoPathFind(const QString& placa, int entregas, const QString& km, const QString& pedagio) {
    return esquerda(QStringLiteral("HEADER"), 7) + esquerda(placa, 8) + QString(9, u' ') +
           direita(QString::number(entregas), 2) + QString(49, u' ') + direita(km, 8) + direita(pedagio, 7);
}

// The loading order stands at column 16 and the order number at 43. The gap is filled with dots
// because, unlike blanks, they would not be trimmed away if a field were cut at the wrong column.
QString paradaPathFind(const QString& placa, const QString& ordem, const QString& pedido) {
    return esquerda(QStringLiteral("PARADA"), 7) + esquerda(placa, 8) + u' ' + direita(ordem, 3) +
           QString(24, u'.') + direita(pedido, 15);
}

// From the plate to the order number this is the PathFind stop moved 27 columns to the right: the
// plate goes from 7 to 34 and the order number from 43 to 70. The last field starts at 86.
QString paradaMonitoramento(const QString& codigoRota, const QString& idRoute, const QString& placa,
                            const QString& ordem, const QString& pedido, const QString& pontoInteresse) {
    return esquerda(codigoRota, 9) + esquerda(idRoute, 25) + esquerda(placa, 8) + u' ' + direita(ordem, 3) +
           QString(24, u'.') + direita(pedido, 15) + u' ' + esquerda(pontoInteresse, 15);
}
