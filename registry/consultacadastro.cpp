#include "consultacadastro.h"

#include "cachecadastro.h"
#include "dadosconsulta.h"
#include "database.h"
#include "errors.h"
#include "relaycadastro.h"
#include "retornocadastro.h"

namespace {

BuscaCidade cidadeDoCadastro(TDatabase& database) {
    return [&database](const QString& codigoIbge, const QString& uf) {
        return cidadePorIbge(database, codigoIbge, uf);
    };
}

} // namespace

void ConsultaCadastro::Inicializa(int codigoEmpresa) {
    m_codigoEmpresa = codigoEmpresa;
    XMLCadastro = TXMLCadastro();
    m_resultado = -1;
}

QString ConsultaCadastro::NomeDocumento() const {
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

int ConsultaCadastro::ConsultaCNPJ(const QString& cnpj, const QString& uf, int codigoEmpresa) {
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
        m_resultado = semResposta;
    }
    return m_resultado;
}

int ConsultaCadastro::avaliaRetorno(const TXMLCadastro& registro, const QString& cnpj) {
    // A failed consult leaves no status; a reply that is no answer of the registry decides nothing.
    if (registro.SituacaoRetorno.isEmpty() || !respostaDoCadastro(registro.XML))
        return semResposta;
    if (registro.SituacaoRetorno == QStringLiteral("111")) {
        escolheCadastro(registro);
        return resultadoCadastro(registro);
    }
    if (registro.SituacaoRetorno == QStringLiteral("112")) {
        TXMLCadastro escolhido;
        const int resultado = percorreCadastros(registro.XML, inscricaoEstadualCliente(m_database, cnpj),
                                                escolhido, cidadeDoCadastro(m_database));
        escolheCadastro(escolhido);
        return resultado;
    }
    return semCadastro;
}

void ConsultaCadastro::escolheCadastro(const TXMLCadastro& lido) {
    copiaCadastro(lido, XMLCadastro);
    mostraCadastro(XMLCadastro);
}

QString enderecoCadastro(const TXMLCadastro& cadastro) {
    return cadastro.Endereco + u' ' + cadastro.Numero + u' ' + cadastro.Bairro + u' ' + cadastro.Cidade +
           u'-' + cadastro.UF;
}

void ConsultaCadastro::consultaCadastro(const QString& documento, const QString& uf, TXMLCadastro& registro) {
    TDatabase& database = m_database;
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
        leRetorno(*resposta, registro, cidadeDoCadastro(database));
    } catch (const std::exception& error) {
        registro.SituacaoCadastro.clear();
        registro.SituacaoRetorno.clear();
        registro.MotivoRetorno = errorText(error);
    }
}
