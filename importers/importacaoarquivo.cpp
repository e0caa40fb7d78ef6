#include "importacaoarquivo.h"

#include "database.h"
#include "dialogs.h"
#include "errors.h"
#include "librarysettings.h"
#include "painelprogresso.h"
#include "progress.h"
#include "retornopathfind.h"
#include "rowcachemodel.h"
#include "sessionservices.h"
#include "transacao.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// The bytes of the open file that was read, from its start, to be stored as they came.
QByteArray conteudoDoArquivo(QFile& arquivo) {
    if (!arquivo.seek(0))
        throw Error(arquivo.errorString());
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

void percorreArquivoRetorno(const QString& caminho) {
    QFile arquivo(caminho);
    abreArquivoRetorno(arquivo);
    constexpr qint64 tamanhoBloco = 64 * 1024;
    while (!arquivo.atEnd()) {
        if (arquivo.read(tamanhoBloco).isEmpty())
            throw Error(arquivo.errorString());
    }
}

void ImportacaoArquivoRetorno::avancaLeitura(const QIODevice& arquivo) const {
    progresso().setPosition(int(arquivo.pos() * 100 / std::max<qint64>(arquivo.size(), 1)));
    progresso().refresh();
}

qint64 ImportacaoArquivoRetorno::importa(Roteirizador roteirizador, const QString& caminho, int codigoEmpresa,
                                         const LeituraRotas& leRotas) {
    ImportacaoRotas importacao(database(), roteirizador, qryInconsistencias(), destino());
    QString erro;
    try {
        LimpaClausulaIn(ChaveClausulaIn::InconsistenciasImportacao);
        LimpaClausulaIn(ChaveClausulaIn::RomaneiosImportacao);
        std::optional<QString> recusa;
        {
            const SeparadorDecimal pontoDecimal(u'.');
            QFile arquivo(caminho);
            abreArquivoRetorno(arquivo);
            const PainelProgresso painel(
                progresso(), QStringLiteral("Importando o arquivo %1...").arg(QFileInfo(caminho).fileName()));
            progresso().setMaximum(100);
            qryInconsistencias().open();
            Transacao transacao(database());
            importacao.gravaRetorno(codigoEmpresa, QFileInfo(caminho).fileName(), fretePadrao());
            recusa = leRotas(importacao, arquivo);
            if (importacao.falhas() > 0) {
                transacao.rollback();
            } else {
                // The stored file and the delivery sequence are part of the import: committed with it,
                // so that no moment leaves an import without them.
                importacao.armazenaArquivo(conteudoDoArquivo(arquivo));
                importacao.gravaPedidosDaRota();
                importacao.AjustaOrdemPedidos();
                transacao.commit();
            }
        }
        if (importacao.falhas() > 0) {
            dialogos().message(recusa.value_or(mensagensImportacao::inconsistencias), Dialogs::Icon::Error,
                               Dialogs::Buttons::Ok);
            return recusa ? -1 : 0;
        }
        dialogos().message(mensagensImportacao::sucesso, Dialogs::Icon::Information, Dialogs::Buttons::Ok);
        return importacao.idRetorno();
    } catch (const CabecalhoRecusado& recusado) {
        dialogos().message(recusado.message(), Dialogs::Icon::Information, Dialogs::Buttons::Ok);
        erro = QString::fromUtf8(Abort().what());
    } catch (const std::exception& falha) {
        erro = errorText(falha);
    }
    dialogos().message(mensagensImportacao::falha + erro, Dialogs::Icon::Error, Dialogs::Buttons::Ok);
    return -1;
}
