#pragma once

#include <QString>

#include <QtGlobal>

class TrocaMonitoramento;

// The operations the integration screen runs on the trip monitoring form. Each checks the platform's
// settings and authenticates first, and does nothing more when either fails. They are made for Ravex: with
// another platform they stop with an error after those steps.

// Hands the order vSequencialPedido of the company vCodigoEmpresa over to the platform: its customer's
// type, its customer, its products, the order and its items, each only when the platform does not know it
// yet; then records the hand-over in PEDIDO_INTEGRACAO.
void OperacaoEnviaPedido(TrocaMonitoramento& troca);
// Sends a vehicle of the initial load: its fleet type when the platform does not know it, then the vehicle
// itself unless its owner is a carrier the platform knows or the platform knows the vehicle already. The
// equipment code comes as the screen holds it: one that is not a number stops the operation.
void OperacaoEnviaCarga(TrocaMonitoramento& troca, const QString& codigoEquipamento);
// Imports the routes the platform planned since the route resource's pointer as load manifests.
void OperacaoRoteirizadorRetorno(TrocaMonitoramento& troca);
