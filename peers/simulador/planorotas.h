#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// An order as a router reads it from the remittance it was sent: who receives it, where, and how much.
struct PedidoRecebido {
    // The order number and customer code as the remittance spells them (no padding).
    QString pedido;
    QString cliente;
    QString nomeCliente;
    QString endereco;
    QString bairro;
    QString cidade;
    QString estado;
    // Digits only.
    QString cep;
    // Decimal degrees, when the remittance carries them.
    std::optional<double> latitude;
    std::optional<double> longitude;
    double pesoKg = 0;
    double volume = 0;
    double valor = 0;
};

// A vehicle the router may load: its plate as the ERP spells it and how much it carries.
struct VeiculoRoteirizavel {
    QString placa;
    double capacidadeKg = 0;
    QString descricao;
};

// One delivery of a planned route.
struct ParadaPlanejada {
    PedidoRecebido pedido;
    // 1 for the first delivery.
    int sequenciaEntrega = 0;
    // Loading order: the last stop loads first.
    int ordemCarregamento = 0;
    // From the previous stop (from the depot for the first).
    double distanciaKm = 0;
};

struct RotaPlanejada {
    // Unique within a plan.
    QString codigo;
    VeiculoRoteirizavel veiculo;
    QList<ParadaPlanejada> paradas;
    double pesoKg = 0;
    // Depot, every stop, back to the depot.
    double distanciaKm = 0;
    // Tolls of the route, in reais.
    double pedagio = 0;
    QDate saida;
};

struct PlanoRotas {
    QList<RotaPlanejada> rotas;
    // Orders no vehicle of the fleet can carry.
    QList<PedidoRecebido> naoAtendidos;
};
