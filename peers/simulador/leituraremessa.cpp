// STUB so that this branch builds: the remittance readers come from their own branch and replace this file.
#include "leituraremessa.h"

#include "falhasimulador.h"

namespace {

[[noreturn]] void naoDisponivel() {
    throw FalhaSimulador(QStringLiteral("Leitura da remessa ainda não disponível nesta versão."));
}

} // namespace

RemessaLida leRemessa(int, const QString&) {
    naoDisponivel();
}

void arquivaRemessa(const RemessaLida&, const QString&) {
    naoDisponivel();
}

QList<PedidoRecebido> lePedidosPlataforma(const QList<RequisicaoRecebida>&) {
    naoDisponivel();
}

QList<VeiculoRoteirizavel> leVeiculos(const QString&) {
    naoDisponivel();
}
