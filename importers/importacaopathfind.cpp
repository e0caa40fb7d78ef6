#include "importacaopathfind.h"

#include "despesapedagio.h"
#include "sessionservices.h"
#include "sqlquery.h"

qint64 ImportacaoPathFind::processaRetorno(const QString& caminho, int codigoEmpresa) {
    return importa(caminho, codigoEmpresa, LeiautePathFind::Padrao);
}

qint64 ImportacaoPathFind::processaRetorno14_6(const QString& caminho, int codigoEmpresa) {
    return importa(caminho, codigoEmpresa, LeiautePathFind::Monitoramento);
}

void ImportacaoPathFind::gravaPolyline(qint64 romaneio, const QString& polyline) {
    SqlQuery atualizacao(database());
    atualizacao.prepare(QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET POLYLINE_ROTEIRIZADOR = :POLYLINE "
                                       "WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"));
    atualizacao.bind(QStringLiteral("POLYLINE"), polyline);
    atualizacao.bind(QStringLiteral("ROMANEIO"), romaneio);
    atualizacao.exec();
}

qint64 ImportacaoPathFind::importa(const QString& caminho, int codigoEmpresa, LeiautePathFind leiaute) {
    const qint64 tipoPedagio = tipoDespesaPedagio();
    const bool monitoramento = leiaute == LeiautePathFind::Monitoramento;

    const auto leRotas = [&, this](ImportacaoRotas& importacao,
                                   QIODevice& arquivo) -> std::optional<QString> {
        LeitorRetornoPathFind leitor(arquivo, leiaute);
        // The route id of the file's first stop line, and of the last one read.
        QString idRoute;
        QString ultimoIdRoute;
        while (std::optional<RotaPathFind> rota = leitor.proximaRota()) {
            avancaLeitura(arquivo);
            importacao.iniciaRomaneio(rota->placa, rota->distancia, rota->valorPedagio);
            const qint64 romaneio = importacao.romaneioAtual();
            if (tipoPedagio > 0 && rota->valorPedagio > 0) {
                const QDateTime hoje(DataHoraServidor().date(), QTime(0, 0));
                lancaDespesaPedagio(
                    importacao, tipoPedagio,
                    {.placa = rota->placa,
                     .romaneio = romaneio,
                     .veiculo = importacao.codigoVeiculo(rota->placa, romaneio, codigoEmpresa),
                     .codigoEmpresa = codigoEmpresa,
                     .kmInicial = 0,
                     .kmFinal = rota->distancia,
                     .quantidadeEntregas = rota->quantidadeEntregas,
                     .valorPedagio = rota->valorPedagio,
                     .dataViagem = hoje,
                     .dataFinalViagem = hoje});
            }
            if (rota->polyline)
                gravaPolyline(romaneio, *rota->polyline);

            QList<qint64> pedidos;
            for (const ParadaPathFind& parada : std::as_const(rota->paradas))
                pedidos << parada.numeroPedido;
            importacao.antecipaPedidos(pedidos);
            for (const ParadaPathFind& parada : std::as_const(rota->paradas)) {
                if (monitoramento) {
                    if (idRoute.isEmpty())
                        idRoute = parada.idRoute;
                    ultimoIdRoute = parada.idRoute;
                }
                // The checks name the route's plate; the return-order row keeps the stop line's own.
                if (!importacao.pedidoAceito(rota->placa, parada.numeroPedido))
                    continue;
                if (monitoramento && parada.idRoute != idRoute) {
                    importacao.contaFalha();
                    continue;
                }
                QVariantMap colunas;
                if (monitoramento) {
                    colunas.insert(QStringLiteral("ROTA_MONITORAMENTO_ID"), idRoute);
                    colunas.insert(QStringLiteral("ROTA_MONITORAMENTO_CODIGO"), parada.codigoRota);
                    colunas.insert(QStringLiteral("ROTA_MONITORAMENTO_POI"), parada.pontoInteresse);
                }
                importacao.vinculaPedido(parada.numeroPedido, parada.placa, parada.ordemCarregamento(),
                                         colunas);
            }
        }
        if (monitoramento && importacao.falhas() > 0 && ultimoIdRoute != idRoute)
            return QStringLiteral("Atenção, todos os pedidos devem ter o mesmo idRoute.");
        return std::nullopt;
    };
    return ImportacaoArquivoRetorno::importa(Roteirizador::PathFind, caminho, codigoEmpresa, leRotas);
}
