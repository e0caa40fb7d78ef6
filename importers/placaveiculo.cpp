/*
 * Finds a vehicle by plate, bringing both sides of the comparison to one form: normalizaPlaca does
 * it in memory for the router's plate, equipamentoPorPlacaSql in SQL for the stored one. The two
 * switches must change together, because a difference between them makes equal plates miss each
 * other. equipamentoPorPlaca joins both and runs the query.
 */
#include "placaveiculo.h"

#include "errors.h"
#include "sqlquery.h"

namespace {

// SQL TRIM removes blanks only, so the plate from the file is trimmed the same way.
QString semBrancosNasPontas(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio) == u' ')
        ++inicio;
    // The bound on inicio stops an all-blank text here, giving an empty result.
    while (fim > inicio && texto.at(fim - 1) == u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString semSeparadores(QString placa) {
    return placa.remove(u'-').remove(u' ');
}

} // namespace

QString normalizaPlaca(Roteirizador roteirizador, const QString& placa) {
    switch (roteirizador) {
    case Roteirizador::PathFind:
    case Roteirizador::Ravex:
        // Trimming comes before the replacement, as in the SQL: " ABC-1234 " becomes "ABC 1234",
        // and "-ABC" keeps the blank its hyphen turns into.
        return semBrancosNasPontas(placa).replace(u'-', u' ');
    case Roteirizador::Roadnet:
        return semSeparadores(semBrancosNasPontas(placa));
    case Roteirizador::Visilog:
        return semSeparadores(placa);
    case Roteirizador::Generico:
        break;
    }
    throw Error(QStringLiteral("Este roteirizador não devolve rotas por placa."));
}

// Throws for Generico before any statement is built. The left joins keep a vehicle that has no
// matching BEM or MODELO row.
QString equipamentoPorPlacaSql(Roteirizador roteirizador) {
    QString placa;
    switch (roteirizador) {
    case Roteirizador::PathFind:
    case Roteirizador::Ravex:
        placa = QStringLiteral("REPLACE(TRIM(E.NUMERO_PLACA), '-', ' ')");
        break;
    case Roteirizador::Roadnet:
        placa = QStringLiteral("REPLACE(REPLACE(TRIM(E.NUMERO_PLACA), '-', ''), ' ', '')");
        break;
    case Roteirizador::Visilog:
        placa = QStringLiteral("REPLACE(REPLACE(E.NUMERO_PLACA, '-', ''), ' ', '')");
        break;
    case Roteirizador::Generico:
        throw Error(QStringLiteral("Este roteirizador não devolve rotas por placa."));
    }
    // Ordered so that two active vehicles with the same plate always resolve to the same one.
    return QStringLiteral("SELECT E.CODIGO_EQUIPAMENTO FROM ZORVA_FRO.EQUIPAMENTO E "
                          "LEFT JOIN ZORVA_FIS.BEM B ON B.ID_BEM = E.ID_BEM "
                          "LEFT JOIN ZORVA_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO "
                          "WHERE E.ATIVO_INATIVO = 'A' AND %1 = :PLACA ORDER BY E.CODIGO_EQUIPAMENTO")
        .arg(placa);
}

qint64 equipamentoPorPlaca(TDatabase& database, Roteirizador roteirizador, const QString& placa) {
    const QString normalizada = normalizaPlaca(roteirizador, placa);
    // A blank plate names no vehicle, not even one whose stored plate is blank too.
    if (normalizada.trimmed().isEmpty())
        return 0;
    SqlQuery query(database);
    query.prepare(equipamentoPorPlacaSql(roteirizador));
    query.bind(QStringLiteral("PLACA"), normalizada);
    query.exec();
    // Only the first row is read, so among active vehicles sharing a plate the lowest
    // CODIGO_EQUIPAMENTO wins.
    return query.next() ? query.value(0).toLongLong() : 0;
}
