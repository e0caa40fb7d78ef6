#include "remessaproduto.h"

#include "campofixo.h"
#include "consultaremessa.h"
#include "procedimentoremessa.h"
#include "utilitariostexto.h"

namespace {

const QString erroProdutos =
    QStringLiteral("Não foi possível gerar o arquivo de remessa para produtos! \rOcorreu o seguinte erro: ");

std::function<int()> abreProdutos(TDatabase& database, int codigoEmpresa, ModoProduto modo,
                                  ConsultaRemessa& produtos) {
    return [&database, codigoEmpresa, modo, &produtos] {
        produtos.close();
        if (modo == ModoProduto::Remessa)
            produtos.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
        produtos.open(database);
        return produtos.recordCount();
    };
}

} // namespace

QString geraRemessaProduto(TDatabase& database, Progress& progress, LoteArquivos& lote, int codigoEmpresa,
                           ModoProduto modo, ConsultaRemessa& produtos) {
    const DescricaoRemessa descricao{
        {QStringLiteral("REMESSA_PRODUTO")},
        true,
        modo == ModoProduto::CargaInicial ? QStringLiteral("Arquivo gerado com sucesso!") : QString(),
        erroProdutos,
    };
    const auto escreveLinha = [&](int linha, std::span<ArquivoRemessa> arquivos) {
        ArquivoRemessa& arquivo = arquivos.front();
        const auto campo = [&](const char* coluna, TipoCampo tipo, int largura) {
            arquivo.escreve(formataCampo(produtos.texto(linha, QString::fromLatin1(coluna)), tipo, largura));
        };
        campo("CODIGO_PRODUTO", TipoCampo::A, 15);
        campo("SEQUENCIAL_LINHA", TipoCampo::A, 10);
        campo("DESCRICAO", TipoCampo::A, 60);
        arquivo.escreve(espacos(2));
        campo("QUANTIDADE_CAIXA", TipoCampo::N, 5);
        campo("PESO_BRUTO", TipoCampo::N, 15);
        campo("PESO_LIQUIDO", TipoCampo::N, 15);
        arquivo.escreve(zeros(15));
        arquivo.escreve(zeros(15));
        campo("SITUACAO", TipoCampo::A, 1);
        arquivo.terminaLinha();
    };
    return geraArquivosRemessa(progress, lote, descricao,
                               abreProdutos(database, codigoEmpresa, modo, produtos), escreveLinha,
                               [&] { produtos.close(); });
}

QString geraRemessaProdutoRoadnet(TDatabase& database, Progress& progress, LoteArquivos& lote,
                                  int codigoEmpresa, ModoProduto modo, ConsultaRemessa& produtos) {
    const DescricaoRemessa descricao{
        {QStringLiteral("REMESSA_PRODUTO")},
        true,
        QStringLiteral("Arquivo gerado com sucesso!"),
        erroProdutos,
    };
    const auto escreveLinha = [&](int linha, std::span<ArquivoRemessa> arquivos) {
        ArquivoRemessa& arquivo = arquivos.front();
        arquivo.escreve(produtos.texto(linha, QStringLiteral("CODIGO_PRODUTO")));
        arquivo.escreve(u";");
        arquivo.escreve(produtos.texto(linha, QStringLiteral("DESCRICAO")));
        arquivo.escreve(u";");
        arquivo.terminaLinha();
    };
    return geraArquivosRemessa(progress, lote, descricao,
                               abreProdutos(database, codigoEmpresa, modo, produtos), escreveLinha,
                               [&] { produtos.close(); });
}
