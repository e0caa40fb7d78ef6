#include "importacaoarquivo.h"

#include "datamodule.h"
#include "dialogs.h"
#include "errors.h"
#include "importacaorotas.h"
#include "librarysettings.h"
#include "retornopathfind.h"
#include "rowcachemodel.h"
#include "sessionservices.h"

#include <QFile>
#include <QFileInfo>

namespace {

QByteArray conteudoDoArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    abreArquivoRetorno(arquivo);
    QByteArray conteudo = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        throw Error(arquivo.errorString());
    return conteudo;
}

} // namespace

void abreArquivoRetorno(QFile& arquivo) {
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                        .arg(arquivo.fileName(), arquivo.errorString()));
}

qint64 importaArquivoRetorno(ImportacaoRotas& importacao, RowCacheModel& inconsistencias,
                             const QString& caminho, int codigoEmpresa, const QVariant& fretePadrao,
                             const LeituraRotas& leRotas) {
    TDatabase& database = Database1();
    LibrarySettings& formato = librarySettings();
    bool emTransacao = false;
    QString erro;
    try {
        LimpaClausulaIn(1);
        LimpaClausulaIn(2);
        formato.decimalSeparator = u'.';
        QFile arquivo(caminho);
        abreArquivoRetorno(arquivo);
        inconsistencias.open();
        database.startTransaction();
        emTransacao = true;
        importacao.gravaRetorno(codigoEmpresa, QFileInfo(caminho).fileName(), fretePadrao);
        const std::optional<QString> recusa = leRotas(arquivo);
        arquivo.close();
        formato.decimalSeparator = u',';

        if (importacao.falhas() > 0) {
            emTransacao = false;
            database.rollback();
            showError(recusa.value_or(mensagensImportacao::inconsistencias));
            return recusa ? -1 : 0;
        }
        database.commit();
        emTransacao = false;
        importacao.armazenaArquivo(conteudoDoArquivo(caminho));
        importacao.AjustaOrdemPedidos();
        showInformation(mensagensImportacao::sucesso);
        return importacao.idRetorno();
    } catch (const CabecalhoRecusado& recusado) {
        showInformation(recusado.message());
        erro = QString::fromUtf8(Abort().what());
    } catch (const std::exception& falha) {
        erro = errorText(falha);
    }
    formato.decimalSeparator = u',';
    if (emTransacao)
        database.rollback();
    showError(mensagensImportacao::falha + erro);
    return -1;
}
