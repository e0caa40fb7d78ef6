#pragma once

#include <QDateTime>
#include <QString>

// The records the remittance flow builds per press of "Gerar", one class per list; the list writers
// write them as they are, so every text is already padded or cut by the flow.

// An order of the generic router's list (and the marking record of PathFind).
struct TPedidoRoteirizador {
    QString idCliente;
    QString numeroPedido;
    QString pedidoInativo;
    QString peso;
    QString volume;
    QString situacaoPedido;
    QString situacaoIntegracao;
};

// A customer of the generic router's list.
struct TClienteRoteirizador {
    QString id;
    QString nome;
    QString endereco;
    QString cidade;
    QString estado;
    QString cep;
    QString telefone;
    QString fax;
};

// An order of the Visilog sheet.
struct TPedidoRastreador {
    QString Documento;
    QString CNPJCliente;
    QString Nome;
    QString DTRegistro;
    // Null when the order has no delivery date: its cell stays blank.
    QDateTime DTPrevistaOperacao;
    double Peso = 0;
    double Volume = 0;
    double Valor = 0;
    double TempoServico = 0;
    double InicioJanela = 0;
    double FimJanela = 0;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString EstadoUF;
    QString CEP;
    QString Complemento;
    QString Referencia;
    double Longitude = 0;
    double Latitude = 0;
    QString Obs;
    QString TipoTrans;
    QString TipoOperacao;
    QString situacaoPedido;
    QString situacaoIntegracao;
};

// A customer of the Visilog sheet.
struct TClienteRastreador {
    QString IDEntrada;
    QString CNPJ;
    QString Nome;
    QString Endereco;
    QString Numero;
    QString Referencia;
    QString Bairro;
    QString Cidade;
    QString EstadoUF;
    QString CEP;
    QString Interfac;
    QString Complemento;
    double Latitude = 0;
    double Longitude = 0;
    QString TipoTransp;
    QString DTRegistro;
    double InicioJanela = 0;
    double FimJanela = 0;
    double TempoServico = 0;
    QString CodSetor;
    QString DescSetor;
    QString CodSubSetor;
    QString DescSubSetor;
    QString CodRegiao;
    QString DescRegiao;
    QString Obs;
    QString EndereTransp;
    QString NumTransp;
    QString CepTransp;
    QString BairroTransp;
    QString CidadeTransp;
    QString EstadoUFTransp;
    QString ComplemTransp;
    QString NomeTransp;
    double LatitudeTransp = 0;
    double LongitudeTransp = 0;
    QString situacaoIntegracao;
};

// An order sent to Roadnet: only the marking step reads it.
struct TPedidoRoadnet {
    QString numeroPedido;
    QString codigoCliente;
    QString codigoRepresentante;
    QString nomeRepresentante;
    QString peso;
    QString quantidade;
    QString valor;
    QString dataEntrega;
    QString situacaoPedido;
    QString situacaoIntegracao;
};
