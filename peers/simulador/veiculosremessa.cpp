/*
 * Reads the fleet file line by line through fixed columns, stopping at the first line it refuses,
 * and keeps the vehicles with status 000 in file order.
 */
#include "veiculosremessa.h"

#include "arquivotexto.h"
#include "camposlidos.h"

QList<VeiculoRoteirizavel> leVeiculos(const QString& arquivoRemessaVeiculo) {
    const ArquivoTexto arquivo = leArquivoTexto(arquivoRemessaVeiculo);
    QList<VeiculoRoteirizavel> veiculos;
    for (qsizetype i = 0; i < arquivo.linhas.size(); ++i) {
        const LinhaLida linha(arquivoRemessaVeiculo, int(i + 1), arquivo.linhas[i]);
        // The last field read starts at position 62 and is 10 wide, so it ends at 71.
        linha.exigeLargura(71);
        const QString placa = linha.campo(1, 20);
        if (placa.isEmpty())
            linha.recusa(QStringLiteral("o veículo não tem placa"));
        const QString situacao = linha.campo(36, 3);
        if (situacao != QLatin1String("000") && situacao != QLatin1String("001"))
            linha.recusa(QStringLiteral("situação \"%1\" desconhecida").arg(situacao));
        // The capacity carries two implied decimals.
        const double capacidade = linha.numero(39, 9) / 100;
        linha.numero(21, 15);
        linha.numero(62, 10);
        // Tested last, so an inactive vehicle's line is checked like the others.
        if (situacao == QLatin1String("000"))
            veiculos.append({.placa = placa, .capacidadeKg = capacidade, .descricao = {}});
    }
    return veiculos;
}
