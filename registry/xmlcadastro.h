#pragma once

#include <QString>

// The kind of document a registry consult asks about.
enum TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

// What a registry consult found.
enum ResultadoConsulta : int {
    cadastroHabilitado = 0,
    cadastroNaoHabilitado = 1,
    // The registry answered, without a registration for the document (a status other than 111 and 112).
    semCadastro = -1,
    // No answer of the registry: no relay settings, the relay failed or took too long, or its reply could
    // not be read.
    semResposta = -2,
};

// The result of a registry consult: the raw reply, its status and reason, and the registration read.
struct TXMLCadastro {
    QString XML;
    // cStat of the reply: "111" one registration, "112" several.
    QString SituacaoRetorno;
    // xMotivo of the reply, or the reason the consult failed.
    QString MotivoRetorno;
    // cSit of the registration: "1" enabled.
    QString SituacaoCadastro;
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
};
