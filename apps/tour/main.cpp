// The tour: on a fresh SQLite demo database, with the demo's outside services and routers running in this
// process, drives the integration screen round the whole loop for every routing layout (search, tick,
// send, plan, "Processar Retorno", the routed list and its details, undo), saving a picture of each step
// and a page that shows them. Exits with 1 when any step failed.
#include "albumtour.h"
#include "datamodule.h"
#include "demodata.h"
#include "demopeers.h"
#include "frotademo.h"
#include "hostdb.h"
#include "hostsession.h"
#include "library.h"
#include "mundodemo.h"
#include "percurso.h"
#include "scripteddialogs.h"
#include "telaintegracao.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSqlDatabase>
#include <cstdio>

namespace {

// Used to register and to remove the connection, so both ends of main must use this constant.
const QString conexao = QStringLiteral("tour");

// One instance adds up all companies. Its numbers form the summary line, and falhas alone decides
// the exit status once the loop has finished.
struct Contagem {
    int enviados = 0;
    int rotas = 0;
    int desfeitas = 0;
    int falhas = 0;
};

// Orders ticked per company: enough for several routes, few enough for a short tour.
constexpr int pedidosPorEmpresa = 40;
// "Enviar" of the monitoring layout sends one order at a time.
constexpr int pedidosMonitoramento = 8;

// Walks one company through the loop. Each step relies on the one before: orders must be marked to
// be sent, sent to be planned, and planned before a return can be processed. Any step may throw,
// which abandons the rest of this company.
void percorre(int empresa, Percurso& percurso, AlbumTour& album, Contagem& contagem) {
    percurso.escolheEmpresa(empresa);
    const int leiaute = percurso.layout();
    const QList<qlonglong> marcados =
        percurso.marcaPendentes(leiaute == 4 ? pedidosMonitoramento : pedidosPorEmpresa);
    // Counts what envia found recorded as sent, which can be less than what was marked.
    contagem.enviados += int(percurso.envia(marcados).size());
    const PlanoRotas plano = percurso.planeja();
    album.acrescentaPlano(plano, QStringLiteral("O roteirizador do leiaute %1 planejou %2 rota(s)")
                                     .arg(leiaute)
                                     .arg(plano.rotas.size()));
    if (leiaute == 1)
        return; // the generic router hands nothing back to the screen
    const qlonglong retorno = percurso.processaRetorno();
    // Added only after processaRetorno has come back, because it throws when no new return was
    // stored.
    contagem.rotas += int(plano.rotas.size());
    percurso.mostraDetalhes(retorno);
    // A refusal by the screen gives false and adds nothing to the count; it is not a failure.
    if (percurso.desfaz(retorno))
        contagem.desfeitas += int(plano.rotas.size());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Percorre a integração do pedido ao romaneio."));
    parser.addHelpOption();
    const QCommandLineOption saida(QStringLiteral("out"), QStringLiteral("Pasta das imagens e da página."),
                                   QStringLiteral("pasta"));
    const QCommandLineOption pedidos(QStringLiteral("demo-orders"),
                                     QStringLiteral("Pedidos do banco de demonstração."),
                                     QStringLiteral("pedidos"), QStringLiteral("2000"));
    parser.addOptions({saida, pedidos});
    parser.process(app);
    if (!parser.isSet(saida)) {
        std::fprintf(stderr, "tour: informe --out PASTA\n");
        return 2;
    }
    QDir pasta(parser.value(saida));
    Contagem contagem;
    int status = 0;
    try {
        // Everything already in the --out folder is deleted, subfolders included, so the option
        // must not name a folder with other content.
        if (pasta.exists() && !pasta.removeRecursively())
            throw std::runtime_error("não foi possível limpar a pasta do tour");
        // Built after the wipe, since its constructor creates the folder again.
        AlbumTour album(pasta.path());
        const QString remessa = pasta.filePath(QStringLiteral("remessa"));
        const QString retorno = pasta.filePath(QStringLiteral("retorno"));
        QDir().mkpath(retorno);

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        hostdb::openSqliteFolder(db, pasta.filePath(QStringLiteral("banco")), {.create = true});
        hostdb::generateDemoData(db, {.orders = parser.value(pedidos).toInt()});

        MundoDemo::Opcoes opcoes;
        // The fleet is read from the database, so the demo data has to be generated first.
        opcoes.frota = frotaDoBanco(db);
        // Lies under the same export root that pointDemoAtPeers receives below, as the folder of
        // company 2.
        opcoes.pastaVisilog = QDir(remessa).filePath(QStringLiteral("empresa-2"));
        MundoDemo mundo(std::move(opcoes));
        // Started before the port and the base URLs are read from it and written to the database
        // and the environment.
        mundo.start();
        hostdb::pointDemoAtPeers(db, {.relayPort = mundo.relay().port(),
                                      .platformUrl = QString::fromStdString(mundo.plataforma().baseUrl()),
                                      .exportRoot = remessa});
        // The environment is set before DBSync and before a screen opens, so code that reads it
        // from then on finds these values.
        qputenv("ZORVA_VISILOG_URL", QByteArray::fromStdString(mundo.visilog().baseUrl()));
        qputenv("ZORVA_VISILOG_CONTA", QByteArray::number(MundoDemo::contaVisilogDemo));
        qputenv("ZORVA_VISILOG_LOCAL", MundoDemo::localVisilogDemo);

        hostdb::writeSessionRows(db, {{QStringLiteral("LANGUAGE"), QStringLiteral("1")},
                                      {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1")}});
        hostdb::setSessionCompany(db, 1);
        // Comes after the session rows and the company have been written, so they are in place
        // when the library starts.
        library::DBSync(&db);
        {
            // The block ends the scripted dialogs before LibExit, after the last screen has been
            // driven.
            ScriptedDialogs dialogos;
            for (int empresa = 1; empresa <= 5; ++empresa) {
                // The try sits inside the loop: an error at one company becomes a failure picture
                // and a count, and the next company still gets its turn.
                try {
                    // The screen adapts to the layout of the company it opens with, as the ERP opens it.
                    DataModule_Library->SetEmpresa(empresa);
                    library::abreTela(false);
                    TF_IntegracaoPedidosRoteirizacao* tela = F_IntegracaoPedidosRoteirizacao;
                    if (!tela)
                        throw std::runtime_error("a tela de integração não abriu");
                    // Leaving any maximized state first lets the resize take effect, so the
                    // pictures of the screen start from 1280 by 800.
                    tela->setWindowState(Qt::WindowNoState);
                    tela->resize(1280, 800);
                    // A new Percurso for each opened screen, because it keeps a reference to that
                    // screen and hooks itself into it.
                    Percurso percurso(*tela, dialogos, mundo, retorno,
                                      [&album](QWidget& janela, const QString& legenda) {
                                          // Grabs the widget at the moment of the call, so
                                          // Percurso must call this while the window shows the
                                          // state the caption describes.
                                          album.acrescenta(janela.grab().toImage(), legenda);
                                      });
                    percorre(empresa, percurso, album, contagem);
                    tela->close();
                } catch (const std::exception& erro) {
                    ++contagem.falhas;
                    album.acrescentaFalha(
                        QStringLiteral("Empresa %1: %2").arg(empresa).arg(QString::fromUtf8(erro.what())));
                    std::fprintf(stderr, "tour: empresa %d: %s\n", empresa, erro.what());
                }
            }
        }
        library::LibExit();
        mundo.stop();
        const QString resumo =
            QStringLiteral("%1 pedidos enviados, %2 rotas importadas, %3 romaneios desfeitos, %4 falhas")
                .arg(contagem.enviados)
                .arg(contagem.rotas)
                .arg(contagem.desfeitas)
                .arg(contagem.falhas);
        const QString pagina = album.escrevePagina(resumo);
        std::printf("tour: %s (%s)\n", qPrintable(resumo), qPrintable(pagina));
        // The page is written even when companies failed; the status then becomes 1, as it does
        // for an error outside the loop.
        status = contagem.falhas == 0 ? 0 : 1;
        hostdb::closeDatabase(db);
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "tour: %s\n", erro.what());
        status = 1;
    }
    // db was local to the try block, so no handle is left when the connection is removed.
    QSqlDatabase::removeDatabase(conexao);
    return status;
}
