#include "remessapedido.h"

#include "campofixo.h"
#include "consultaremessa.h"
#include "formatanumero.h"
#include "itenspedidoremessa.h"
#include "procedimentoremessa.h"
#include "utilitariostexto.h"

#include <QStringList>

namespace {

const QString erroPedidos =
    QStringLiteral("Não foi possível gerar o arquivo de remessa para pedidos! \rOcorreu o seguinte erro: ");
const QString sucessoPedidos = QStringLiteral("Arquivos gerados com sucesso!");

std::function<int()> abrePedidos(TDatabase& database, int codigoEmpresa, ConsultaRemessa& pedidos,
                                 ItensPedidoRemessa& itens) {
    return [&database, codigoEmpresa, &pedidos, &itens] {
        pedidos.close();
        itens.close();
        pedidos.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
        pedidos.open(database);
        return pedidos.recordCount();
    };
}

ItensPedidoRemessa::Itens itensDaLinha(TDatabase& database, int codigoEmpresa, const ConsultaRemessa& pedidos,
                                       ItensPedidoRemessa& itens, int linha) {
    return itens.doPedido(database, codigoEmpresa,
                          pedidos.valor(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong());
}

// The Roadnet files' decimal comma.
QString comVirgula(const QString& texto) {
    return trocaCaractere(texto, u'.', u',');
}

QString pesoCco(const QVariant& valor) {
    return formatFloat(QStringLiteral(",0.000"), valor.toDouble());
}

} // namespace

QString geraRemessaPedido(TDatabase& database, Progress& progress, LoteArquivos& lote, int codigoEmpresa,
                          ConsultaRemessa& pedidos, ItensPedidoRemessa& itens) {
    const DescricaoRemessa descricao{{QStringLiteral("REMESSA_PEDIDO")}, true, sucessoPedidos, erroPedidos};
    const auto escreveLinha = [&](int linha, std::span<ArquivoRemessa> arquivos) {
        ArquivoRemessa& arquivo = arquivos.front();
        const auto pedido = [&](const char* coluna, TipoCampo tipo, int largura) {
            arquivo.escreve(formataCampo(pedidos.texto(linha, QString::fromLatin1(coluna)), tipo, largura));
        };
        arquivo.escreve(espacos(15));
        arquivo.escreve(espacos(1));
        arquivo.escreve(espacos(3));
        pedido("CODIGO_CLIENTE", TipoCampo::A, 15);
        pedido("TIPO_ENTREGA", TipoCampo::A, 1);
        pedido("ANO", TipoCampo::N, 4);
        pedido("MES", TipoCampo::N, 2);
        pedido("DIA", TipoCampo::N, 2);
        pedido("SEQUENCIAL_PEDIDO", TipoCampo::N, 15);
        arquivo.escreve(espacos(3));
        pedido("CODIGO_REPRESENTANTE", TipoCampo::N, 8);
        pedido("NOME_REPRESENTANTE", TipoCampo::A, 40);
        pedido("VALOR_TOTAL", TipoCampo::N, 9);
        const ItensPedidoRemessa::Itens doPedido =
            itensDaLinha(database, codigoEmpresa, pedidos, itens, linha);
        for (int item = 0; item < doPedido.quantidade; ++item) {
            const auto campo = [&](const char* coluna, TipoCampo tipo, int largura) {
                arquivo.escreve(
                    formataCampo(doPedido.texto(item, QString::fromLatin1(coluna)), tipo, largura));
            };
            campo("CODIGO_PRODUTO", TipoCampo::A, 15);
            campo("PESO_BRUTO", TipoCampo::N, 15);
            campo("VOLUME", TipoCampo::N, 15);
            arquivo.escreve(zeros(16));
            campo("QUANTIDADE_CAIXA", TipoCampo::N, 7);
        }
        // One line per order, also for an order without items.
        arquivo.terminaLinha();
    };
    return geraArquivosRemessa(progress, lote, descricao,
                               abrePedidos(database, codigoEmpresa, pedidos, itens), escreveLinha, [&] {
                                   pedidos.close();
                                   itens.close();
                               });
}

QString geraRemessaPedidoRoadnet(TDatabase& database, Progress& progress, LoteArquivos& lote,
                                 int codigoEmpresa, ConsultaRemessa& pedidos, ItensPedidoRemessa& itens) {
    const DescricaoRemessa descricao{
        {QStringLiteral("Pedido"), QStringLiteral("Produto")}, true, sucessoPedidos, erroPedidos};
    int itensEscritos = 0;
    const auto abre = abrePedidos(database, codigoEmpresa, pedidos, itens);
    const auto escreveLinha = [&](int linha, std::span<ArquivoRemessa> arquivos) {
        ArquivoRemessa& arquivoPedido = arquivos[0];
        ArquivoRemessa& arquivoProduto = arquivos[1];
        const auto texto = [&](const char* coluna) {
            return pedidos.texto(linha, QString::fromLatin1(coluna));
        };
        arquivoPedido.escreve(QStringList{
            texto("SEQUENCIAL_PEDIDO"), texto("CODIGO_CLIENTE"), texto("CODIGO_REPRESENTANTE"),
            texto("NOME_REPRESENTANTE"), comVirgula(texto("TOTAL_PESO")),
            pesoCco(pedidos.valor(linha, QStringLiteral("PESO_CCO"))), comVirgula(texto("TOTAL_QTDE"))}
                                  .join(u';'));
        arquivoPedido.terminaLinha();
        const ItensPedidoRemessa::Itens doPedido =
            itensDaLinha(database, codigoEmpresa, pedidos, itens, linha);
        for (int item = 0; item < doPedido.quantidade; ++item) {
            const auto campo = [&](const char* coluna) {
                return doPedido.texto(item, QString::fromLatin1(coluna));
            };
            arquivoProduto.escreve(QStringList{
                campo("SEQUENCIAL_PEDIDO"), campo("CODIGO_PRODUTO"), comVirgula(campo("PESO_BRUTO")),
                pesoCco(doPedido.valor(item, QStringLiteral("PESO_CCO"))),
                comVirgula(campo("QUANTIDADE_CAIXA")), QString::number(++itensEscritos)}
                                       .join(u';'));
            arquivoProduto.terminaLinha();
        }
    };
    return geraArquivosRemessa(
        progress, lote, descricao,
        [&] {
            itensEscritos = 0;
            return abre();
        },
        escreveLinha,
        [&] {
            pedidos.close();
            itens.close();
        });
}
