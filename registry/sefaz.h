#pragma once

#include "xmlcadastro.h"

#include <QDialog>

class QLabel;

// "Consulta Cadastro": asks the state registry, through the relay of the session's company, whether a
// CNPJ holds an enabled registration in a state. Used without being shown: its labels take the
// progress and the registration all the same. Nothing is raised to the caller.
class TF_SEFAZ final : public QDialog {
    Q_OBJECT
public:
    explicit TF_SEFAZ(QWidget* parent = nullptr);

    // 0 enabled, 1 not enabled, -1 no usable answer; XMLCadastro holds what was read.
    int ConsultaCNPJ(const QString& cnpj, const QString& uf, int codigoEmpresa);
    void Inicializa(int codigoEmpresa);
    QString NomeDocumento() const;
    // One consult, from the cache or the relay, read into the record; failures end up in its
    // MotivoRetorno. Raises only when the relay settings cannot be read.
    void consultaCadastro(const QString& documento, const QString& uf, TXMLCadastro& registro);

    TXMLCadastro XMLCadastro;
    // Milliseconds the relay may stay silent before a consult gives up.
    int tempoLimiteLeitura = 12000;

    int codigoEmpresa() const { return m_codigoEmpresa; }
    const QString& documento() const { return m_documento; }

    QLabel* LProgresso;
    QLabel* L_nome;
    QLabel* R_endereco1;
    QLabel* L_cep;

private:
    void mostraProgresso(const QString& texto);
    int avaliaRetorno(const TXMLCadastro& registro, const QString& cnpj);
    void mostraCadastro(const TXMLCadastro& lido);

    int m_codigoEmpresa = 0;
    TTipoDocumentoConsulta m_tipoDocumento = tdCNPJ;
    QString m_documento;
    int m_resultado = -1;
};
