#include "contabilizacao.h"

#include "database.h"
#include "librarysettings.h"
#include "sqlquery.h"

#include <QDateTime>

namespace {

QString texto(const QVariant& valor) {
    if (valor.metaType().id() == QMetaType::QDateTime)
        return valor.toDateTime().toString(librarySettings().shortDateFormat);
    return valor.toString();
}

} // namespace

QString mensagemErroOperador(TDatabase& database, const QString& textoTecnico) {
    try {
        SqlQuery query(database);
        query.prepare(
            QStringLiteral("SELECT %1(:1) mensagem")
                .arg(database.dialect().hostFunction(QStringLiteral("zorva.pkg_erro.mensagem_erro"))));
        query.bind(QStringLiteral("1"), textoTecnico);
        query.exec();
        if (query.next())
            return query.value(QStringLiteral("mensagem")).toString();
    } catch (const std::exception&) {
    }
    return textoTecnico;
}

void gravaInconsistenciasContabeis(TDatabase& database) {
    SqlQuery grava(database);
    grava.exec(database.dialect().callProcedure(
        QStringLiteral("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia")));
}

QList<InconsistenciaContabil> inconsistenciasContabeis(TDatabase& database) {
    SqlQuery query(database);
    query.exec(QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO "
                              "FROM ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO I ORDER BY I.DATA, I.ESPECIE"));
    QList<InconsistenciaContabil> linhas;
    while (query.next()) {
        linhas.append(
            {texto(query.value(QStringLiteral("CODIGO_EMPRESA"))), texto(query.value(QStringLiteral("DATA"))),
             texto(query.value(QStringLiteral("CHAVE"))), texto(query.value(QStringLiteral("ESPECIE"))),
             texto(query.value(QStringLiteral("DOCUMENTO"))),
             texto(query.value(QStringLiteral("DESCRICAO_ERRO"))),
             texto(query.value(QStringLiteral("DESCRICAO")))});
    }
    return linhas;
}

void zeraInconsistenciasContabeis(TDatabase& database) {
    SqlQuery zera(database);
    zera.exec(database.dialect().callProcedure(
        QStringLiteral("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia")));
    SqlQuery apaga(database);
    apaga.exec(QStringLiteral("DELETE FROM ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
}
