#include "registrosconsulta.h"

#include "database.h"
#include "sessionservices.h"
#include "sqlquery.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// The text with every line ended by carriage return and line feed.
QString linhasCrLf(const QString& texto) {
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = texto.split(quebra);
    // A text that ends with a line break has no empty last line.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    QString resultado;
    for (const QString& linha : linhas)
        resultado += linha + QStringLiteral("\r\n");
    return resultado;
}

} // namespace

void atualizaSituacaoSintegra(TDatabase& database, qint64 pedido, const QString& situacao) {
    SqlQuery query(database);
    query.prepare(QStringLiteral(
        "UPDATE ZORVA_VEN.PEDIDO SET SITUACAO_SINTEGRA = :SITUACAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO"));
    query.bind(QStringLiteral("SITUACAO"), situacao);
    query.bind(QStringLiteral("PEDIDO"), pedido);
    query.exec();
}

void gravaOcorrenciaCliente(TDatabase& database, qint64 codigoCliente, const QString& historico,
                            const QString& cgc, const QString& resposta) {
    const SqlDialect& dialect = database.dialect();
    SqlQuery query(database);
    query.prepare(
        QStringLiteral(
            "INSERT INTO ZORVA_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, "
            "DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO, NOME_ARQUIVO, "
            "ARQUIVO) VALUES (:SEQUENCIAL, :CODIGO_CLIENTE, %1, 'Z', 0, :HISTORICO, %1, %2, "
            ":NOME_ARQUIVO, :ARQUIVO)")
            .arg(dialect.sysdate(), dialect.user()));
    query.bind(QStringLiteral("SEQUENCIAL"),
               ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_OCORRENCIA_CLIENTE")));
    query.bind(QStringLiteral("CODIGO_CLIENTE"), codigoCliente);
    query.bind(QStringLiteral("HISTORICO"), historico);
    // The host keeps an empty text as null.
    const bool semArquivo = resposta.isEmpty();
    query.bind(QStringLiteral("NOME_ARQUIVO"),
               semArquivo ? QVariant()
                          : QVariant(cgc + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) +
                                     QStringLiteral(".xml")));
    query.bind(QStringLiteral("ARQUIVO"), semArquivo ? QVariant() : QVariant(linhasCrLf(resposta)));
    query.exec();
}

void gravaHistoricoBloqueio(TDatabase& database, qint64 codigoCliente) {
    const SqlDialect& dialect = database.dialect();
    SqlQuery query(database);
    query.prepare(
        QStringLiteral(
            "INSERT INTO ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, "
            "CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO) VALUES (:ID, %1, 'NEGATIVADO - INATIVO NA SEFAZ', 'B', "
            ":CODIGO_CLIENTE, %2, 7)")
            .arg(dialect.sysdate(), dialect.user()));
    query.bind(QStringLiteral("ID"),
               ProximoSequencial(QStringLiteral("ZORVA_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE")));
    query.bind(QStringLiteral("CODIGO_CLIENTE"), codigoCliente);
    query.exec();
}
