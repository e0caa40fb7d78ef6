#pragma once

#include "xmlcadastro.h"

#include <functional>

// The city name of an IBGE city code in a state; empty when there is none.
using BuscaCidade = std::function<QString(const QString& codigoIbge, const QString& uf)>;

// Whether a relay reply is the registry's answer: no error text of the relay, a status code of three
// digits and, when it lists registrations (111, 112), the situation of each one, a 111 listing one at
// least. A reply without them (cut short, garbled, another service's page) answers nothing.
bool respostaDoCadastro(const QString& resposta);

// Reads a relay reply into the record: the relay's error texts ("EXCEPTION", "EspdManNFeException"),
// else the status, the reason and the first registration. The record's other fields are left alone.
void leRetorno(const QString& resposta, TXMLCadastro& registro, const BuscaCidade& buscaCidade);

// Reads the fields of one registration (the contents of an infCad element) into the record: the free
// texts decoded, the address from its ender part (empty without one), the city looked up by its code
// when xMun is empty or "-", the CEP as digits.
void leCadastro(const QString& infCad, TXMLCadastro& registro, const BuscaCidade& buscaCidade);

// The CEP digits with the "-" before the sixth character ("12345678" becomes "12345-678").
QString cepComHifen(const QString& cep);

// Copies the registration's fields (all but the reply, its status and reason), the CEP with its "-".
void copiaCadastro(const TXMLCadastro& lido, TXMLCadastro& destino);

// A registration's result: 0 enabled, 1 not.
int resultadoCadastro(const TXMLCadastro& cadastro);

// Walks the registrations of a reply with several (cStat 112) up to the first that is enabled or holds
// the customer's registration number, else to the last, and reads that one into the record. Its result;
// 0 for a reply without registrations.
int percorreCadastros(const QString& resposta, const QString& ieCliente, TXMLCadastro& registro,
                      const BuscaCidade& buscaCidade);
