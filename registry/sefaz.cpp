#include "sefaz.h"

#include "cachecadastro.h"
#include "dadosconsulta.h"
#include "datamodule.h"
#include "errors.h"
#include "relaycadastro.h"
#include "retornocadastro.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

BuscaCidade cidadeDoCadastro() {
    return [](const QString& codigoIbge, const QString& uf) {
        return cidadePorIbge(Database1(), codigoIbge, uf);
    };
}

} // namespace

TF_SEFAZ::TF_SEFAZ(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_SEFAZ"));
    setWindowTitle(QStringLiteral("Consulta Cadastro"));
    auto* layout = new QVBoxLayout(this);
    const auto label = [&](const char* name) {
        auto* created = new QLabel(this);
        created->setObjectName(QString::fromLatin1(name));
        layout->addWidget(created);
        return created;
    };
    LProgresso = label("LProgresso");
    L_nome = label("L_nome");
    R_endereco1 = label("R_endereco1");
    L_cep = label("L_cep");
}

void TF_SEFAZ::Inicializa(int codigoEmpresa) {
    m_codigoEmpresa = codigoEmpresa;
    XMLCadastro = TXMLCadastro();
    m_resultado = -1;
}

QString TF_SEFAZ::NomeDocumento() const {
    switch (m_tipoDocumento) {
    case tdCNPJ:
        return QStringLiteral("CNPJ");
    case tdIE:
        return QStringLiteral("IE");
    case tdCPF:
        return QStringLiteral("CPF");
    }
    return {};
}

void TF_SEFAZ::mostraProgresso(const QString& texto) {
    LProgresso->setText(texto);
    // The operator's input waits: the check window must not be closed in the middle of a consult.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int TF_SEFAZ::ConsultaCNPJ(const QString& cnpj, const QString& uf, int codigoEmpresa) {
    mostraProgresso(QStringLiteral("Incializando variáveis de ambiente"));
    Inicializa(codigoEmpresa);
    m_tipoDocumento = tdCNPJ;
    m_documento = cnpj;
    try {
        mostraProgresso(QStringLiteral("Manager eDoc Consultando Sefaz"));
        TXMLCadastro registro;
        consultaCadastro(cnpj, uf, registro);
        XMLCadastro.XML = registro.XML;
        mostraProgresso(QStringLiteral("Analisando retorno"));
        XMLCadastro.SituacaoRetorno = registro.SituacaoRetorno;
        XMLCadastro.MotivoRetorno = registro.MotivoRetorno;
        mostraProgresso(QStringLiteral("Retorno: ") + registro.SituacaoRetorno + QStringLiteral(" - ") +
                        registro.MotivoRetorno);
        m_resultado = avaliaRetorno(registro, cnpj);
    } catch (const std::exception& error) {
        XMLCadastro.SituacaoRetorno.clear();
        XMLCadastro.MotivoRetorno = errorText(error);
        mostraProgresso(QStringLiteral("Conexão com eDoc falhou"));
        m_resultado = -1;
    }
    return m_resultado;
}

int TF_SEFAZ::avaliaRetorno(const TXMLCadastro& registro, const QString& cnpj) {
    if (registro.SituacaoRetorno == QStringLiteral("111")) {
        mostraCadastro(registro);
        return resultadoCadastro(registro);
    }
    if (registro.SituacaoRetorno == QStringLiteral("112")) {
        TXMLCadastro escolhido;
        const int resultado = percorreCadastros(registro.XML, inscricaoEstadualCliente(Database1(), cnpj),
                                                escolhido, cidadeDoCadastro());
        mostraCadastro(escolhido);
        return resultado;
    }
    return -1;
}

void TF_SEFAZ::mostraCadastro(const TXMLCadastro& lido) {
    copiaCadastro(lido, XMLCadastro);
    L_nome->setText(XMLCadastro.Nome);
    R_endereco1->setText(XMLCadastro.Endereco + u' ' + XMLCadastro.Numero + u' ' + XMLCadastro.Bairro + u' ' +
                         XMLCadastro.Cidade + u'-' + XMLCadastro.UF);
    L_cep->setText(XMLCadastro.CEP);
}

void TF_SEFAZ::consultaCadastro(const QString& documento, const QString& uf, TXMLCadastro& registro) {
    TDatabase& database = Database1();
    const std::optional<ParametrosEdoc> parametros = leParametrosEdoc(database);
    if (!parametros) {
        registro.SituacaoCadastro.clear();
        registro.SituacaoRetorno.clear();
        registro.MotivoRetorno = QStringLiteral("Parametros NFE não configurado para a empresa");
        return;
    }
    try {
        CacheCadastro cache(database);
        std::optional<QString> resposta = cache.le(documento, uf);
        if (!resposta) {
            resposta = consultaRelay(*parametros, documento, uf, tempoLimiteLeitura);
            cache.guarda(documento, uf, *resposta);
        }
        leRetorno(*resposta, registro, cidadeDoCadastro());
    } catch (const std::exception& error) {
        registro.SituacaoCadastro.clear();
        registro.SituacaoRetorno.clear();
        registro.MotivoRetorno = errorText(error);
    }
}
