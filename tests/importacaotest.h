#pragma once

#include "librarydatabase.h"
#include "recordingprogress.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class ImportacaoRetorno;

// A small host database for the route imports. Company 1 (FRETE_PADRAO "3", trip category 5) owns the
// orders 101 to 106 ("A"), 150 ("C"), 151 ("R") and 160 (already on manifest 900); 201 belongs to
// company 2. Vehicles: 7 "ABC-1234", 8 "DEF 5678" and 9 with a blank plate, all of owner 70, whose
// registration number is company 1's, as is supplier 61's. Toll expense type 40 (group 4) needs approval.
// Earlier imports left inconsistency rows 1001 (order 201) and 1002 (order 150).
class ImportacaoTest : public LibraryDatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The company's open routing parameters, as the integration screen holds them.
    RowCacheModel& parametros() { return *m_parametros; }
    ScriptedDialogs& dialogs() { return *m_dialogs; }
    // The integration screen's progress panel as the imports report to it.
    RecordingProgress& progresso() { return m_progresso; }
    // Writes a return file in a temporary folder and gives its path.
    QString arquivo(const QByteArray& conteudo, const QString& nome = QStringLiteral("retorno.txt"));
    // Every row of the tables an import writes, as text, to compare before and after.
    QString tabelas();
    // The rows of a query as "value|value|..." lines.
    QStringList linhas(const QString& sql);
    // The import's inconsistency list as "order|plate|message" lines, in the list's order.
    static QStringList inconsistencias(const ImportacaoRetorno& importacao);
    // Draws the next value of a sequence (and so moves it on).
    qint64 proximoValor(const QString& sequencia);

private:
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    RecordingProgress m_progresso;
    std::unique_ptr<RowCacheModel> m_parametros;
    std::unique_ptr<QTemporaryDir> m_pasta;
};

// A test that imports as the integration screen does, with an import object that lives until the test
// ends.
template <class Importacao> class ImportacaoPor : public ImportacaoTest {
protected:
    Importacao& novaImportacao(qint64 tipoPedagio) {
        m_importacao = std::make_unique<Importacao>(module().Database1, dialogs(), progresso(), parametros());
        m_importacao->idTipoDespesaPedagio = tipoPedagio;
        return *m_importacao;
    }
    void TearDown() override {
        m_importacao.reset();
        ImportacaoTest::TearDown();
    }

    std::unique_ptr<Importacao> m_importacao;
};

// The lines of a text file, each ended by CR LF.
QByteArray arquivoTexto(const QStringList& linhas);

// PathFind lines: the 90-character route header, the stop line of the standard layout and of the
// trip-monitoring one.
QString cabecalhoPathFind(const QString& placa, int entregas, const QString& km, const QString& pedagio);
QString paradaPathFind(const QString& placa, const QString& ordem, const QString& pedido);
QString paradaMonitoramento(const QString& codigoRota, const QString& idRoute, const QString& placa,
                            const QString& ordem, const QString& pedido, const QString& pontoInteresse);
