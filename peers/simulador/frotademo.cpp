/*
 * Lists the vehicles the simulator can load, from an open database or from a demo folder. The
 * folder version opens a temporary SQLite connection, hands it to the query and removes it on
 * success and on failure alike.
 */
#include "frotademo.h"

#include "falhasimulador.h"
#include "hostdb.h"

#include <QSqlError>
#include <QSqlQuery>

QList<VeiculoRoteirizavel> frotaDoBanco(QSqlDatabase& db) {
    QSqlQuery consulta(db);
    consulta.setForwardOnly(true);
    // The left joins keep a vehicle with no model or type. One with no capacity of its own takes
    // its type's; with neither, the comparison with NULL is not true and the vehicle is left out.
    const bool ok = consulta.exec(
        QStringLiteral("SELECT TRIM(e.NUMERO_PLACA), COALESCE(e.CAPACIDADE_CARGA, t.CAPACIDADE_KG), "
                       "COALESCE(m.DESCRICAO, t.DESCRICAO, '') "
                       "FROM ZORVA_FRO.EQUIPAMENTO e "
                       "LEFT JOIN ZORVA_FRO.MODELO m ON m.CODIGO_MODELO = e.CODIGO_MODELO "
                       "LEFT JOIN ZORVA_FRO.TIPO_FROTA t ON t.CODIGO_TIPO = e.CODIGO_TIPO "
                       "WHERE e.ATIVO_INATIVO = 'A' AND TRIM(e.NUMERO_PLACA) <> '' "
                       "AND COALESCE(e.CAPACIDADE_CARGA, t.CAPACIDADE_KG) > 0 "
                       "ORDER BY e.CODIGO_EQUIPAMENTO"));
    if (!ok)
        throw FalhaSimulador(
            QStringLiteral("Não foi possível ler a frota do banco: %1").arg(consulta.lastError().text()));
    QList<VeiculoRoteirizavel> frota;
    while (consulta.next())
        frota.append({.placa = consulta.value(0).toString(),
                      .capacidadeKg = consulta.value(1).toDouble(),
                      .descricao = consulta.value(2).toString()});
    return frota;
}

QList<VeiculoRoteirizavel> frotaDaPasta(const QString& pasta) {
    // The name is fixed and addDatabase replaces a connection of the same name, so calls must not
    // overlap.
    const QString conexao = QStringLiteral("frota.demo");
    QList<VeiculoRoteirizavel> frota;
    QString erro;
    {
        // The handle lives in this inner block because removeDatabase needs every handle to the
        // connection gone. Hence the error is only kept as text here and thrown after the removal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        try {
            hostdb::openSqliteFolder(db, pasta);
            frota = frotaDoBanco(db);
        } catch (const std::exception& falha) {
            erro = QString::fromUtf8(falha.what());
        }
        hostdb::closeDatabase(db);
    }
    QSqlDatabase::removeDatabase(conexao);
    if (!erro.isEmpty())
        throw FalhaSimulador(QStringLiteral("Frota do banco em \"%1\": %2").arg(pasta, erro));
    return frota;
}
