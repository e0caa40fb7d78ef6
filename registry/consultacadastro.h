#pragma once

#include "xmlcadastro.h"

#include <QString>
#include <functional>

class TDatabase;

// The registry consult: asks the state registry, through the relay of the session's company, whether a
// CNPJ holds an enabled registration in a state. Nothing is raised to the caller; what a window would show
// (the progress and the registration read) goes to the two hooks.
class ConsultaCadastro final {
public:
    explicit ConsultaCadastro(TDatabase& database) : m_database(database) {}

    // A ResultadoConsulta; XMLCadastro holds what was read.
    int ConsultaCNPJ(const QString& cnpj, const QString& uf, int codigoEmpresa);
    void Inicializa(int codigoEmpresa);
    QString NomeDocumento() const;
    // One consult, from the cache or the relay, read into the record; failures end up in its
    // MotivoRetorno. Raises only when the relay settings cannot be read.
    void consultaCadastro(const QString& documento, const QString& uf, TXMLCadastro& registro);

    TXMLCadastro XMLCadastro;
    // Milliseconds a question to the relay may take, silent or not, before the consult gives up.
    int tempoLimiteLeitura = 12000;

    int codigoEmpresa() const { return m_codigoEmpresa; }
    const QString& documento() const { return m_documento; }

    // Each step of a consult, as a line of progress.
    std::function<void(const QString& texto)> mostraProgresso = [](const QString&) {};
    // The registration chosen from the reply.
    std::function<void(const TXMLCadastro& cadastro)> mostraCadastro = [](const TXMLCadastro&) {};

private:
    int avaliaRetorno(const TXMLCadastro& registro, const QString& cnpj);
    void escolheCadastro(const TXMLCadastro& lido);

    TDatabase& m_database;
    int m_codigoEmpresa = 0;
    TTipoDocumentoConsulta m_tipoDocumento = tdCNPJ;
    QString m_documento;
    int m_resultado = -1;
};

// The address of a registration as one line: street, number, district, city "-" state.
QString enderecoCadastro(const TXMLCadastro& cadastro);
