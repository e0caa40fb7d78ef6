#include "remessaveiculo.h"

#include "campofixo.h"
#include "consultaremessa.h"
#include "procedimentoremessa.h"

QString geraRemessaVeiculo(TDatabase& database, Progress& progress, LoteArquivos& lote,
                           ConsultaRemessa& veiculos) {
    const DescricaoRemessa descricao{
        {QStringLiteral("REMESSA_VEICULO")},
        true,
        QStringLiteral("Arquivo gerado com sucesso!"),
        QStringLiteral(
            "Não foi possível gerar o arquivo de remessa para veículos! \rOcorreu o seguinte erro: "),
    };
    const auto abre = [&] {
        veiculos.close();
        veiculos.open(database);
        return veiculos.recordCount();
    };
    const auto escreveLinha = [&](int linha, std::span<ArquivoRemessa> arquivos) {
        ArquivoRemessa& arquivo = arquivos.front();
        const auto campo = [&](const char* coluna, TipoCampo tipo, int largura) {
            arquivo.escreve(formataCampo(veiculos.texto(linha, QString::fromLatin1(coluna)), tipo, largura));
        };
        campo("NUMERO_PLACA", TipoCampo::A, 20);
        campo("CODIGO", TipoCampo::N, 15);
        campo("SITUACAO", TipoCampo::N, 3);
        campo("CAPACIDADE_CARGA", TipoCampo::N, 9);
        arquivo.escreve(zeros(4));
        arquivo.escreve(zeros(3));
        arquivo.escreve(zeros(7));
        campo("CAPACIDADE_M3", TipoCampo::N, 10);
        arquivo.terminaLinha();
    };
    return geraArquivosRemessa(progress, lote, descricao, abre, escreveLinha, [&] { veiculos.close(); });
}
