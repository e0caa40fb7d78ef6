#include "importacaoretorno.h"

#include "rowcachemodel.h"

ImportacaoRetorno::ImportacaoRetorno(TDatabase& database, Dialogs& dialogos, Progress& progresso,
                                     RowCacheModel& parametros,
                                     ImportacaoRotas::DestinoInconsistencias destino)
    : idTipoDespesaPedagio(0), m_database(database), m_dialogos(dialogos), m_progresso(progresso),
      m_parametros(parametros), m_destino(destino),
      m_inconsistencias(std::make_unique<RowCacheModel>(database)) {
    m_inconsistencias->setObjectName(QStringLiteral("qryInconsistencias"));
    m_inconsistencias->setSql(ImportacaoRotas::sqlInconsistencias(destino));
}

ImportacaoRetorno::~ImportacaoRetorno() = default;

QVariant ImportacaoRetorno::fretePadrao() const {
    if (!m_parametros.isOpen() || m_parametros.rowCount() == 0)
        return {};
    return m_parametros.value(std::max(m_parametros.currentRow(), 0), QStringLiteral("FRETE_PADRAO"));
}
