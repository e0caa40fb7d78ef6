#include "procedimentoremessa.h"

#include "dialogs.h"
#include "errors.h"
#include "progress.h"
#include "sessionservices.h"

#include <QDir>
#include <vector>

QString
geraArquivosRemessa(Progress& progress, const QString& diretorio, const DescricaoRemessa& descricao,
                    const std::function<int()>& abre,
                    const std::function<void(int linha, std::span<ArquivoRemessa> arquivos)>& escreveLinha,
                    const std::function<void()>& fecha) {
    std::vector<ArquivoRemessa> arquivos(descricao.nomesBase.size());
    try {
        const int registros = abre();
        if (!QDir().mkpath(diretorio))
            throw Error(QStringLiteral("Não foi possível criar o diretório \"%1\".")
                            .arg(QDir::toNativeSeparators(diretorio)));
        const QDate data = DataHoraServidor().date();
        for (std::size_t i = 0; i < arquivos.size(); ++i)
            arquivos[i].cria(diretorio, descricao.nomesBase.at(qsizetype(i)), data);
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
        if (descricao.escondeProgresso)
            progress.hide();
        if (!descricao.mensagemSucesso.isEmpty())
            showInformation(descricao.mensagemSucesso);
    } catch (const std::exception& erro) {
        showError(descricao.mensagemErro + errorText(erro));
    }
    const QString caminho = arquivos.front().caminho();
    fecha();
    bool todosCriados = true;
    for (ArquivoRemessa& arquivo : arquivos) {
        todosCriados = todosCriados && arquivo.criado();
        arquivo.fecha();
    }
    if (!todosCriados)
        throw Abort();
    return caminho;
}
