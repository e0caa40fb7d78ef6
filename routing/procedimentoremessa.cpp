#include "procedimentoremessa.h"

#include "dialogs.h"
#include "errors.h"
#include "lotearquivos.h"
#include "progress.h"
#include "sessionservices.h"

#include <QDir>
#include <vector>

QString
geraArquivosRemessa(Progress& progress, LoteArquivos& lote, const DescricaoRemessa& descricao,
                    const std::function<int()>& abre,
                    const std::function<void(int linha, std::span<ArquivoRemessa> arquivos)>& escreveLinha,
                    const std::function<void()>& fecha) {
    std::vector<ArquivoRemessa> arquivos(descricao.nomesBase.size());
    const auto fechaTudo = [&] {
        fecha();
        for (ArquivoRemessa& arquivo : arquivos)
            arquivo.fecha();
    };
    try {
        const int registros = abre();
        if (!QDir().mkpath(lote.diretorio()))
            throw Error(QStringLiteral("Não foi possível criar o diretório \"%1\".")
                            .arg(QDir::toNativeSeparators(lote.diretorio())));
        const QDate data = DataHoraServidor().date();
        for (std::size_t i = 0; i < arquivos.size(); ++i)
            arquivos[i].cria(lote, descricao.nomesBase.at(qsizetype(i)), data);
        progress.setLabel(QStringLiteral("..."));
        progress.setMaximum(registros);
        progress.refresh();
        progress.setLabel(QStringLiteral("Gerando arquivo ") + arquivos.front().caminho() +
                          QStringLiteral("..."));
        for (int linha = 0; linha < registros; ++linha) {
            progress.setPosition(linha);
            escreveLinha(linha, arquivos);
            progress.refresh();
        }
        for (ArquivoRemessa& arquivo : arquivos)
            arquivo.descarrega();
    } catch (const std::exception& erro) {
        showError(descricao.mensagemErro + errorText(erro));
        fechaTudo();
        throw Abort();
    }
    fechaTudo();
    if (descricao.escondeProgresso)
        progress.hide();
    if (!descricao.mensagemSucesso.isEmpty())
        lote.anunciaAoConcluir(descricao.mensagemSucesso);
    return arquivos.front().caminho();
}
