/*
 * A screen that lists accounting inconsistencies in a read-only grid and prints them as a report.
 * FormCreate reads the rows into m_linhas, which feeds the grid, the row count and report(). A
 * press of the print button hands that stored list to the replaceable print function, which paints
 * on the default printer or turns to a PDF opened on the desktop. The constructor only builds the
 * widgets and the two default functions, so FormCreate must run before there is anything to show
 * or print.
 */
#include "inconsistenciacontabil.h"

#include "datamodule.h"
#include "errors.h"
#include "handlerguard.h"
#include "librarysettings.h"
#include "sessionservices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(900, 480);
    B_Imprime =
        addToolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir"));
    connect(B_Imprime, &QToolButton::clicked, this, [this] { guarded([this] { B_ImprimeClick(); }); });

    cxGrid = new QTableWidget(0, 6, this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setProperty("zorvaGrid", true);
    cxGrid->setHorizontalHeaderLabels({QStringLiteral("Empresa"), QStringLiteral("Data"),
                                       QStringLiteral("Chave"), QStringLiteral("Espécie"),
                                       QStringLiteral("Documento"), QStringLiteral("Descrição")});
    cxGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid->horizontalHeader()->setStretchLastSection(true);
    cxGrid->verticalHeader()->hide();
    body()->addWidget(cxGrid);

    // The default printer is looked up at each call, not once for the screen, so a change of
    // printer takes effect at the next print.
    print = [this](const InconsistenciaReport& report) {
        if (QPrinterInfo::defaultPrinter().isNull()) {
            imprimePdf(report);
            return;
        }
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        paintInconsistenciaReport(printer, report);
    };
    abreNoDesktop = [](const QString& caminho) { QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); };
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaCorrente());
    const QString today = DataHoraServidor().toString(librarySettings().shortDateFormat);
    sPeriodoContabil = today + QStringLiteral(" a ") + today;

    m_linhas = inconsistenciasContabeis(Database1());
    // Emptying the grid first makes a second call replace the rows instead of adding to them.
    cxGrid->setRowCount(0);
    for (const InconsistenciaContabil& linha : std::as_const(m_linhas)) {
        const int row = cxGrid->rowCount();
        cxGrid->insertRow(row);
        // The order must match the header labels set in the constructor. The grid shows
        // descricaoLista, while the report prints descricao of the same row.
        const QStringList cells = {linha.empresa, linha.data,      linha.chave,
                                   linha.especie, linha.documento, linha.descricaoLista};
        for (int column = 0; column < cells.size(); ++column)
            cxGrid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
}

int TF_ProcessarContabilizacaoInconsistencia::rowCount() const {
    return int(m_linhas.size());
}

InconsistenciaReport TF_ProcessarContabilizacaoInconsistencia::report() const {
    // The issue time is read at each call, so the footer tells when the report was made, not when
    // the screen opened.
    return {sEmpresaContabil, sPeriodoContabil, DataHoraServidor(), m_linhas};
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    print(report());
}

void TF_ProcessarContabilizacaoInconsistencia::imprimePdf(const InconsistenciaReport& report) {
    // The viewer shows the file's name: the report's own, in a folder nobody else can have made.
    const QString caminho =
        QDir(m_pastasPdf.nova()).filePath(QStringLiteral("Inconsistencias_Contabilizacao.pdf"));
    {
        // The inner block destroys the writer before the size of its file is read below.
        QPdfWriter pdf(caminho);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
        paintInconsistenciaReport(pdf, report);
    }
    // The writer says nothing of a file it could not write.
    if (QFileInfo(caminho).size() == 0)
        throw Error(QStringLiteral("Não foi possível gravar o relatório \"%1\".").arg(caminho));
    // Reached only with a file that has content: size() is 0 for a missing file as well as for an
    // empty one, and both throw above.
    abreNoDesktop(caminho);
}
