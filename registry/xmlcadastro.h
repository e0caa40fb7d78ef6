#pragma once

#include <QString>

// The kind of document a registry consult asks about.
enum TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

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
