#pragma once

#include <QString>

class SqlDialect;

// The columns of a customer row of REMESSA_CLIENTE, shared by the remittance's and the initial load's
// customer queries. They read the customer (alias c), the delivery place that gives the row its address
// (alias l, null when the customer's own address is used) and the customer's registration type (alias tp).

// What a missing house number does to a street too long for the 50 characters of the address.
enum class NumeroAusente {
    NaoOcupaEspaco, // the street stays whole, followed by "," (the remittance)
    ContaVazio,     // an empty number: the street is cut to 49 characters, followed by "," (the initial load)
};

// An address column of the delivery place when the row has one, else of the customer.
QString doEndereco(const QString& coluna);

// Ç, Ã and Õ become plain letters already in the query; folding takes the other accents in the writer.
QString semCedilhaTil(const QString& expressao);

// Street, "," and number in at most 50 characters: a long street gives way to the number, down to nothing
// when the number alone fills the address.
QString enderecoComNumero(const QString& rua, const QString& numero, NumeroAusente ausente);

// CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, MUNICIPIO, BAIRRO, ESTADO, CEP, CANAL, SITUACAO, LATITUDE,
// LONGITUDE, HORA_INICIAL, HORA_FINAL and CNPJ; the address and the coordinates from the same place.
QString colunasClienteRemessa(const SqlDialect& dialect, NumeroAusente ausente);
