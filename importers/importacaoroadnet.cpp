#include "importacaoroadnet.h"

#include "errors.h"
#include "leitorlinhasretorno.h"
#include "retornoroadnet.h"
#include "sessionservices.h"

qint64 ImportacaoRoadnet::processaRetorno(const QString& caminho, int codigoEmpresa) {
    LimpaClausulaIn(ChaveClausulaIn::InconsistenciasImportacao);
    LimpaClausulaIn(ChaveClausulaIn::RomaneiosImportacao);
    // Read through once before anything starts, so that an unreadable file stops here.
    percorreArquivoRetorno(caminho);

    const auto leRotas = [this](ImportacaoRotas& importacao, QIODevice& arquivo) -> std::optional<QString> {
        LeitorLinhasRetorno linhas(arquivo);
        // The orders of one route are checked together once its last line is read, their situations read
        // at once; its manifest starts at its first line, as the lines come.
        QList<LinhaRoadnet> rota;
        const auto importaPedidos = [&] {
            QList<qint64> pedidos;
            for (const LinhaRoadnet& linha : std::as_const(rota))
                pedidos << linha.pedido;
            importacao.antecipaPedidos(pedidos);
            // A line may name another plate than its route's first line: its checks and row keep its own.
            for (const LinhaRoadnet& linha : std::as_const(rota))
                if (importacao.pedidoAceito(linha.placa, linha.pedido))
                    importacao.vinculaPedido(
                        linha.pedido, linha.placa, linha.ordemCarregamento,
                        {{QStringLiteral("ORDEM_CARREGAMENTO"), linha.ordemCarregamento}});
            rota.clear();
        };
        qint64 rotaAnterior = 0;
        while (const std::optional<QString> texto = linhas.proxima()) {
            LinhaRoadnet linha = leLinhaRoadnet(*texto, linhas.numero());
            // Route 0 starts no manifest; the orders before any route fail for want of a vehicle.
            if (linha.rota != rotaAnterior) {
                avancaLeitura(arquivo);
                importaPedidos();
                importacao.iniciaRomaneio(linha.placa, linha.distancia(), 0);
            }
            rotaAnterior = linha.rota;
            rota.append(std::move(linha));
        }
        importaPedidos();
        // A file without lines is no return: importing it would report nothing imported as a success.
        if (linhas.numero() == 0)
            throw Error(QStringLiteral("O arquivo de retorno está vazio."));
        return std::nullopt;
    };
    return importa(Roteirizador::Roadnet, caminho, codigoEmpresa, leRotas);
}
