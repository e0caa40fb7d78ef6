#include "clienteremessa.h"

#include "sqldialect.h"

QString doEndereco(const QString& coluna) {
    return QStringLiteral("CASE WHEN l.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN l.%1 ELSE c.%1 END")
        .arg(coluna);
}

QString semCedilhaTil(const QString& expressao) {
    return QStringLiteral("REPLACE(REPLACE(REPLACE(%1, 'Ç', 'C'), 'Ã', 'A'), 'Õ', 'O')").arg(expressao);
}

QString enderecoComNumero(const QString& rua, const QString& numero, NumeroAusente ausente) {
    const QString e = QStringLiteral("COALESCE(TRIM(%1), '')").arg(semCedilhaTil(rua));
    // A number of blanks only is no number.
    const QString n = QStringLiteral("COALESCE(TRIM(%1), '')").arg(numero);
    QString excede = QStringLiteral("LENGTH(%1) + 1 + LENGTH(%2) > 50").arg(e, n);
    if (ausente == NumeroAusente::NaoOcupaEspaco)
        excede = QStringLiteral("LENGTH(%1) > 0 AND ").arg(n) + excede;
    const QString sobra =
        QStringLiteral("CASE WHEN LENGTH(%1) < 49 THEN LENGTH(%1) ELSE 49 END - LENGTH(%2)").arg(e, n);
    // The street's share never goes below nothing; a number of 50 characters or more is cut with it.
    return QStringLiteral("CASE WHEN %1 THEN SUBSTR(SUBSTR(%2, 1, CASE WHEN %3 < 0 THEN 0 ELSE %3 END) || "
                          "',' || %4, 1, 50) ELSE %2 || ',' || %4 END")
        .arg(excede, e, sobra, n);
}

QString colunasClienteRemessa(const SqlDialect& dialect, NumeroAusente ausente) {
    return QStringLiteral(
               "c.CODIGO_CLIENTE, "
               "SUBSTR(%1, 1, 30) AS RAZAO_SOCIAL, "
               "%2 AS ENDERECO, "
               "SUBSTR(%3, 1, 30) AS MUNICIPIO, "
               "SUBSTR(%4, 1, 30) AS BAIRRO, "
               "COALESCE(%5, '') AS ESTADO, "
               "SUBSTR(%6(%7), 1, 10) AS CEP, "
               "SUBSTR(tp.CODIGO, 1, 5) AS CANAL, "
               "CASE WHEN c.SITUACAO = 'A' THEN '0' ELSE '1' END AS SITUACAO, "
               "SUBSTR(%8, 1, 10) AS LATITUDE, "
               "SUBSTR(%9, 1, 10) AS LONGITUDE, "
               "'0000' AS HORA_INICIAL, '0000' AS HORA_FINAL, "
               "SUBSTR(REPLACE(REPLACE(REPLACE(c.CGC, '.', ''), '/', ''), '-', ''), 1, 14) AS CNPJ")
        .arg(semCedilhaTil(QStringLiteral("c.RAZAO_SOCIAL")),
             enderecoComNumero(doEndereco(QStringLiteral("ENDERECO")), doEndereco(QStringLiteral("NUMERO")),
                               ausente),
             doEndereco(QStringLiteral("CIDADE")), doEndereco(QStringLiteral("BAIRRO")),
             doEndereco(QStringLiteral("UF")), dialect.hostFunction(QStringLiteral("ZORVA.SO_NUMERO")),
             doEndereco(QStringLiteral("CEP")), doEndereco(QStringLiteral("LATITUDE")),
             doEndereco(QStringLiteral("LONGITUDE")));
}
