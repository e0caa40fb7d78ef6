#include "remessacliente.h"

#include "campofixo.h"
#include "consultaremessa.h"
#include "procedimentoremessa.h"
#include "utilitariostexto.h"

namespace {

QString geraClientes(TDatabase& database, Progress& progress, LoteArquivos& lote, int codigoEmpresa,
                     ConsultaRemessa& clientes, bool roadnet) {
    const DescricaoRemessa descricao{
        {QStringLiteral("REMESSA_CLIENTE")},
        false,
        roadnet ? QStringLiteral("Arquivo gerado com sucesso!") : QString(),
        QStringLiteral(
            "Não foi possível gerar o arquivo de remessa para clientes! \rOcorreu o seguinte erro: "),
    };
    const auto abre = [&] {
        clientes.close();
        clientes.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
        clientes.open(database);
        return clientes.recordCount();
    };
    const auto escreveLinha = [&](int linha, std::span<ArquivoRemessa> arquivos) {
        ArquivoRemessa& arquivo = arquivos.front();
        const auto campo = [&](const QString& valor, int largura, bool dobra) {
            arquivo.escreve(formataCampo(valor, TipoCampo::A, largura, dobra));
        };
        const auto coluna = [&](const char* nome) {
            return clientes.texto(linha, QString::fromLatin1(nome));
        };
        // Roadnet reads the coordinates with a decimal comma.
        const auto coordenada = [&](const char* nome) {
            return roadnet ? trocaCaractere(coluna(nome), u'.', u',') : coluna(nome);
        };
        arquivo.escreve(u"10");
        campo(coluna("CODIGO_CLIENTE"), 15, true);
        campo(coluna("RAZAO_SOCIAL"), 30, true);
        campo(coluna("ENDERECO"), 50, true);
        campo(coluna("MUNICIPIO"), 30, true);
        campo(coluna("BAIRRO"), 30, true);
        campo(coluna("ESTADO"), 20, true);
        campo(coluna("CEP"), 10, false);
        campo(coluna("CANAL"), 5, false);
        campo(coluna("SITUACAO"), 1, false);
        campo(coordenada("LATITUDE"), 10, false);
        arquivo.escreve(espacos(1));
        campo(coordenada("LONGITUDE"), 10, false);
        arquivo.escreve(espacos(1));
        campo(coluna("HORA_INICIAL"), 4, false);
        campo(coluna("HORA_FINAL"), 4, false);
        campo(coluna("CNPJ"), 14, false);
        arquivo.terminaLinha();
    };
    return geraArquivosRemessa(progress, lote, descricao, abre, escreveLinha, [&] { clientes.close(); });
}

} // namespace

QString geraRemessaCliente(TDatabase& database, Progress& progress, LoteArquivos& lote, int codigoEmpresa,
                           ConsultaRemessa& clientes) {
    return geraClientes(database, progress, lote, codigoEmpresa, clientes, false);
}

QString geraRemessaClienteRoadnet(TDatabase& database, Progress& progress, LoteArquivos& lote,
                                  int codigoEmpresa, ConsultaRemessa& clientes) {
    return geraClientes(database, progress, lote, codigoEmpresa, clientes, true);
}
