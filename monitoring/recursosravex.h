#pragma once

#include <QString>
#include <QVariantMap>

class TrocaMonitoramento;

// The Ravex resources. Each sends one record and, on success, writes the id the platform gave it into the
// record's ID_INTEGRACAO_RAVEX, shows it in green and logs the exchange. A failure is shown in red and
// either stops the operation (OperacaoInterrompida) or makes the resource return false, as each says.

// The order's data is what Q_Pedido read; a product or item, a row of Q_ItemPedido.

// The customer's type as a reference group; stops the operation on failure.
bool enviarGrupoReferencia(TrocaMonitoramento& troca, const QVariantMap& pedido);
// The customer as a reference point of its group; stops the operation on failure.
bool enviarPontoReferencia(TrocaMonitoramento& troca, const QVariantMap& pedido);
// A product of the order; false on failure. Returns the product's id on the platform, empty on failure.
QString enviarProdutos(TrocaMonitoramento& troca, const QVariantMap& item);
// The order, with its gross weight over all its items; false on failure.
bool enviarPedido(TrocaMonitoramento& troca, const QVariantMap& pedido);
// An item of the order; false on failure.
bool enviarItensPedido(TrocaMonitoramento& troca, const QVariantMap& item, const QString& idPedido,
                       const QString& idProduto);

// The vehicle data of the vehicle load, as Q_Veiculo read it.
// The vehicle's fleet type; stops the operation on failure. Returns the type's id on the platform.
QString enviarTipoVeiculo(TrocaMonitoramento& troca, const QVariantMap& veiculo);
// Looks the vehicle's owner up among the platform's carriers by its registration number, keeping its id
// when found (vExisteTransportadora); stops the operation when no answer comes.
bool localizarTransportadora(TrocaMonitoramento& troca, const QVariantMap& veiculo);
// The vehicle, of the given fleet type; stops the operation on failure.
bool enviarVeiculoRavex(TrocaMonitoramento& troca, const QVariantMap& veiculo, const QString& idTipoVeiculo);
