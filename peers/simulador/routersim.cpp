// router-sim: plays the PathFind or Roadnet router. Reads the remittance waiting in its folder, plans the
// routes with the fleet, writes the router's return file and archives the remittance it planned.
#include "falhasimulador.h"
#include "frotademo.h"
#include "leituraremessa.h"
#include "planejamento.h"
#include "retornosimulado.h"
#include "veiculosremessa.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Options already checked by leOpcoes: exactly one of veiculos and banco is filled, and executa
// tells the fleet source by whether veiculos is empty. Both folders existed when the options were
// read.
struct Opcoes {
    int layout = 0;
    QString remessa;
    QString retorno;
    QString veiculos;
    QString banco;
    OpcoesPlanejamento planejamento;
};

void escreve(std::FILE* saida, const QString& texto) {
    // fputs rather than a printf call, so a "%" in a path or message is printed as it stands. The
    // temporary behind qUtf8Printable lives until the end of the statement, long enough for the
    // call.
    std::fputs(qUtf8Printable(texto + u'\n'), saida);
}

// papel completes the sentence, preposition included: "de retorno (--retorno)" gives "Informe a
// pasta de retorno (--retorno)."
QString pastaExistente(const QString& pasta, const QString& papel) {
    if (pasta.isEmpty())
        throw FalhaSimulador(QStringLiteral("Informe a pasta %1.").arg(papel));
    if (!QFileInfo(pasta).isDir())
        throw FalhaSimulador(QStringLiteral("A pasta %1 \"%2\" não existe.").arg(papel, pasta));
    return pasta;
}

Opcoes leOpcoes(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simula o roteirizador: lê a remessa, planeja as rotas e grava o arquivo de retorno."));
    parser.addHelpOption();
    const QCommandLineOption layout(QStringLiteral("layout"), QStringLiteral("3 (PathFind) ou 5 (Roadnet)."),
                                    QStringLiteral("leiaute"));
    const QCommandLineOption remessa(QStringLiteral("remessa"), QStringLiteral("Pasta da remessa."),
                                     QStringLiteral("pasta"));
    const QCommandLineOption retorno(QStringLiteral("retorno"),
                                     QStringLiteral("Pasta do arquivo de retorno."), QStringLiteral("pasta"));
    const QCommandLineOption veiculos(QStringLiteral("veiculos"),
                                      QStringLiteral("Arquivo REMESSA_VEICULO com a frota."),
                                      QStringLiteral("arquivo"));
    const QCommandLineOption sqlite(QStringLiteral("sqlite"),
                                    QStringLiteral("Pasta do banco SQLite de onde ler a frota."),
                                    QStringLiteral("pasta"));
    const QCommandLineOption saida(QStringLiteral("saida"),
                                   QStringLiteral("Data de saída das rotas (AAAA-MM-DD); padrão: amanhã."),
                                   QStringLiteral("data"));
    const QCommandLineOption primeiraRota(QStringLiteral("primeira-rota"),
                                          QStringLiteral("Número da primeira rota (padrão 1)."),
                                          QStringLiteral("numero"), QStringLiteral("1"));
    parser.addOptions({layout, remessa, retorno, veiculos, sqlite, saida, primeiraRota});
    // process ends the program by itself for --help, an unknown option or a missing value; the
    // faults checked after it throw and reach main.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        throw FalhaSimulador(
            QStringLiteral("Argumento não reconhecido: \"%1\".").arg(parser.positionalArguments().first()));

    Opcoes opcoes;
    bool ok = false;
    // Left out, --layout has an empty value, the conversion fails and ok is false, so the option
    // is compulsory without an isSet test.
    opcoes.layout = parser.value(layout).toInt(&ok);
    if (!ok || (opcoes.layout != 3 && opcoes.layout != 5))
        throw FalhaSimulador(QStringLiteral("Informe --layout 3 (PathFind) ou 5 (Roadnet)."));
    opcoes.remessa = pastaExistente(parser.value(remessa), QStringLiteral("da remessa (--remessa)"));
    opcoes.retorno = pastaExistente(parser.value(retorno), QStringLiteral("de retorno (--retorno)"));
    // Equal answers mean that both options or neither was given; both cases are refused, so
    // exactly one fleet source remains.
    if (parser.isSet(veiculos) == parser.isSet(sqlite))
        throw FalhaSimulador(QStringLiteral(
            "Informe a frota: --veiculos REMESSA_VEICULO.txt ou --sqlite PASTA_DO_BANCO (um dos dois)."));
    if (parser.isSet(veiculos)) {
        opcoes.veiculos = parser.value(veiculos);
        if (!QFileInfo(opcoes.veiculos).isFile())
            throw FalhaSimulador(
                QStringLiteral("O arquivo de veículos \"%1\" não existe.").arg(opcoes.veiculos));
    } else {
        opcoes.banco = pastaExistente(parser.value(sqlite), QStringLiteral("do banco (--sqlite)"));
    }
    // Tomorrow stands unless --saida is given; a date that does not parse throws rather than
    // falling back to it.
    opcoes.planejamento.saida = QDate::currentDate().addDays(1);
    if (parser.isSet(saida)) {
        opcoes.planejamento.saida = QDate::fromString(parser.value(saida), Qt::ISODate);
        if (!opcoes.planejamento.saida.isValid())
            throw FalhaSimulador(
                QStringLiteral("Data de saída inválida: \"%1\" (use AAAA-MM-DD).").arg(parser.value(saida)));
    }
    // The option's default of "1" goes through the same conversion, so only a value typed by the
    // user can fail here. 0 and negative numbers are refused.
    opcoes.planejamento.primeiraRota = parser.value(primeiraRota).toInt(&ok);
    if (!ok || opcoes.planejamento.primeiraRota < 1)
        throw FalhaSimulador(
            QStringLiteral("Número da primeira rota inválido: \"%1\".").arg(parser.value(primeiraRota)));
    return opcoes;
}

// Runs the whole cycle in a fixed order: fleet, remittance, plan, return file, archive, summary.
// An empty fleet or remittance, or a plan without routes, throws before the return is written or
// the remittance archived.
int executa(const Opcoes& opcoes) {
    const QList<VeiculoRoteirizavel> frota =
        opcoes.veiculos.isEmpty() ? frotaDaPasta(opcoes.banco) : leVeiculos(opcoes.veiculos);
    if (frota.isEmpty())
        throw FalhaSimulador(QStringLiteral("A frota não tem veículo ativo com capacidade de carga."));
    const RemessaLida remessa = leRemessa(opcoes.layout, opcoes.remessa);
    if (remessa.pedidos.isEmpty())
        throw FalhaSimulador(
            QStringLiteral("Não há pedidos aguardando na remessa em \"%1\".").arg(opcoes.remessa));

    const PlanoRotas plano = planejaRotas(remessa.pedidos, frota, opcoes.planejamento);
    // Orders left out are only warnings on stderr: the run goes on and can still exit with 0 as
    // long as one route was planned.
    for (const PedidoRecebido& pedido : plano.naoAtendidos)
        escreve(stderr, QStringLiteral("Pedido %1 (%2 kg) não cabe em nenhum veículo da frota.")
                            .arg(pedido.pedido, QString::number(pedido.pesoKg, 'f', 1)));
    if (plano.rotas.isEmpty())
        throw FalhaSimulador(
            QStringLiteral("Nenhuma rota planejada: nenhum pedido cabe em um veículo da frota."));

    const bool pathFind = opcoes.layout == 3;
    // Written before the remittance is archived: a failure leaves the remittance waiting for another run.
    const QString arquivo = gravaRetorno(
        pathFind ? retornoPathFind(plano) : retornoRoadnet(plano), opcoes.retorno,
        pathFind ? QStringLiteral("RETORNO_PATHFIND.txt") : QStringLiteral("RETORNO_ROADNET.txt"));
    arquivaRemessa(remessa, opcoes.remessa);

    // The totals are summed from the routes, so the orders in naoAtendidos count only in the last
    // figure of the summary.
    int paradas = 0;
    double pesoKg = 0;
    double km = 0;
    for (const RotaPlanejada& rota : plano.rotas) {
        // The numbers carry minimum widths (3, 9 and 7) and the plate is padded to 8, so the
        // columns after the route code line up; a longer value widens its line and is not cut.
        escreve(stdout, QStringLiteral("Rota %1  %2  %3 entregas  %4 kg  %5 km")
                            .arg(rota.codigo, placaRoteirizador(rota.veiculo.placa).leftJustified(8))
                            .arg(rota.paradas.size(), 3)
                            .arg(QString::number(rota.pesoKg, 'f', 1), 9)
                            .arg(QString::number(rota.distanciaKm, 'f', 1), 7));
        paradas += int(rota.paradas.size());
        pesoKg += rota.pesoKg;
        km += rota.distanciaKm;
    }
    escreve(stdout, QStringLiteral("%1 rotas, %2 entregas, %3 kg, %4 km; %5 pedido(s) não atendido(s).")
                        .arg(plano.rotas.size())
                        .arg(paradas)
                        .arg(QString::number(pesoKg, 'f', 1), QString::number(km, 'f', 1))
                        .arg(plano.naoAtendidos.size()));
    // The path comes from gravaRetorno because the name may have gained a number, such as
    // RETORNO_PATHFIND_1.txt, when the plain one was taken.
    escreve(stdout, QStringLiteral("Retorno gravado em %1").arg(QDir::toNativeSeparators(arquivo)));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        // leOpcoes runs first, so executa gets only checked options. A std::exception from either
        // ends as one line on stderr and exit code 1; executa itself returns 0.
        return executa(leOpcoes(app));
    } catch (const std::exception& erro) {
        escreve(stderr, QStringLiteral("router-sim: ") + QString::fromUtf8(erro.what()));
        return 1;
    }
}
