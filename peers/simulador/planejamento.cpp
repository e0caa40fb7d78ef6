#include "planejamento.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// A place a route passes: the depot or a customer.
struct Lugar {
    std::optional<double> latitude;
    std::optional<double> longitude;
    QString cep;
};

Lugar lugarDe(const PedidoRecebido& pedido) {
    return {pedido.latitude, pedido.longitude, pedido.cep};
}

double linhaRetaKm(double latitude1, double longitude1, double latitude2, double longitude2) {
    constexpr double raioTerraKm = 6371.0;
    const auto radianos = [](double graus) { return graus * std::numbers::pi / 180.0; };
    const double dLatitude = radianos(latitude2 - latitude1);
    const double dLongitude = radianos(longitude2 - longitude1);
    const double a = std::pow(std::sin(dLatitude / 2), 2) + std::cos(radianos(latitude1)) *
                                                                std::cos(radianos(latitude2)) *
                                                                std::pow(std::sin(dLongitude / 2), 2);
    return 2 * raioTerraKm * std::asin(std::min(1.0, std::sqrt(a)));
}

// Postal codes that share more leading digits lie closer: from the same street (all eight) to another
// region of the country (none).
double distanciaCepKm(const QString& a, const QString& b) {
    static constexpr double porDigitosComuns[] = {800, 300, 100, 30, 10, 4, 2, 1, 0};
    const QString cepA = a.leftJustified(8, u'0', true);
    const QString cepB = b.leftJustified(8, u'0', true);
    int comuns = 0;
    while (comuns < 8 && cepA[comuns] == cepB[comuns])
        ++comuns;
    return porDigitosComuns[comuns];
}

// Two places neither of whose postal codes is known are taken as a delivery across town.
constexpr double semReferenciaKm = 10;

double distancia(const Lugar& de, const Lugar& para, double fatorRodoviario) {
    if (de.latitude && de.longitude && para.latitude && para.longitude)
        return linhaRetaKm(*de.latitude, *de.longitude, *para.latitude, *para.longitude) * fatorRodoviario;
    if (de.cep.isEmpty() || para.cep.isEmpty())
        return semReferenciaKm;
    return distanciaCepKm(de.cep, para.cep);
}

double arredondaKm(double km) {
    return std::round(km * 10) / 10;
}

// Cities and neighbourhoods as people write them: "Cuiabá", "CUIABA " and "cuiaba" are one.
QString chave(const QString& texto) {
    QString semAcento;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            semAcento += c;
    }
    return semAcento.simplified().toUpper();
}

// Order numbers compare as numbers, so that 99 comes before 100; others after them, as text.
bool vemAntes(const PedidoRecebido& a, const PedidoRecebido& b) {
    bool numeroA = false;
    bool numeroB = false;
    const qint64 valorA = a.pedido.toLongLong(&numeroA);
    const qint64 valorB = b.pedido.toLongLong(&numeroB);
    if (numeroA != numeroB)
        return numeroA;
    if (numeroA && valorA != valorB)
        return valorA < valorB;
    return a.pedido < b.pedido;
}

// The fleet while a plan is drawn: which vehicles have a route already.
class Frota final {
public:
    // Vehicles without capacity carry nothing and are left out; the rest go smallest first.
    explicit Frota(QList<VeiculoRoteirizavel> veiculos) {
        veiculos.removeIf([](const VeiculoRoteirizavel& veiculo) { return !(veiculo.capacidadeKg > 0); });
        std::stable_sort(
            veiculos.begin(), veiculos.end(), [](const VeiculoRoteirizavel& a, const VeiculoRoteirizavel& b) {
                return a.capacidadeKg != b.capacidadeKg ? a.capacidadeKg < b.capacidadeKg : a.placa < b.placa;
            });
        m_veiculos = veiculos;
        m_usado.fill(false, m_veiculos.size());
    }

    bool vazia() const { return m_veiculos.isEmpty(); }
    double maiorCapacidade() const { return m_veiculos.isEmpty() ? 0 : m_veiculos.last().capacidadeKg; }

    // How much one route may carry: the largest free vehicle, or the largest of all once none is free.
    double limite() const {
        for (qsizetype i = m_veiculos.size() - 1; i >= 0; --i) {
            if (!m_usado[i])
                return m_veiculos[i].capacidadeKg;
        }
        return maiorCapacidade();
    }

    // The smallest free vehicle that carries the weight; when none is free, the smallest of all that
    // carries it, for another trip. The caller never asks for more than the largest vehicle carries.
    VeiculoRoteirizavel escolhe(double pesoKg) {
        qsizetype outraViagem = -1;
        for (qsizetype i = 0; i < m_veiculos.size(); ++i) {
            if (m_veiculos[i].capacidadeKg < pesoKg)
                continue;
            if (!m_usado[i]) {
                m_usado[i] = true;
                return m_veiculos[i];
            }
            if (outraViagem < 0)
                outraViagem = i;
        }
        return m_veiculos.at(outraViagem);
    }

private:
    QList<VeiculoRoteirizavel> m_veiculos;
    QList<bool> m_usado;
};

struct Grupo {
    QList<PedidoRecebido> pedidos;
    VeiculoRoteirizavel veiculo;
    double pesoKg = 0;
};

// The orders of one city, neighbourhood by neighbourhood, cut into groups that one vehicle carries. A
// neighbourhood that does not fit beside the group before it starts a group of its own; one that fits
// no vehicle alone is split order by order.
QList<Grupo> agrupaCidade(const QMap<QString, QList<PedidoRecebido>>& bairros, Frota& frota,
                          int maximoParadas) {
    QList<Grupo> grupos;
    Grupo atual;
    const auto fecha = [&] {
        if (atual.pedidos.isEmpty())
            return;
        atual.veiculo = frota.escolhe(atual.pesoKg);
        grupos.append(std::exchange(atual, Grupo()));
    };
    const auto naoCabe = [&](double pesoKg, qsizetype paradas) {
        return !atual.pedidos.isEmpty() &&
               (atual.pesoKg + pesoKg > frota.limite() || atual.pedidos.size() + paradas > maximoParadas);
    };
    for (const QList<PedidoRecebido>& bairro : bairros) {
        double pesoBairro = 0;
        for (const PedidoRecebido& pedido : bairro)
            pesoBairro += pedido.pesoKg;
        if (naoCabe(pesoBairro, bairro.size()))
            fecha();
        for (const PedidoRecebido& pedido : bairro) {
            if (naoCabe(pedido.pesoKg, 1))
                fecha();
            atual.pedidos.append(pedido);
            atual.pesoKg += pedido.pesoKg;
        }
    }
    fecha();
    return grupos;
}

// The stops of a group by a nearest-neighbour walk from the depot (the first of equally near stops
// first), back to the depot at the end.
RotaPlanejada montaRota(Grupo grupo, const OpcoesPlanejamento& opcoes, int numero) {
    const Lugar deposito{opcoes.latitudeDeposito, opcoes.longitudeDeposito, opcoes.cepDeposito};
    RotaPlanejada rota;
    rota.codigo = QString::number(numero);
    rota.veiculo = grupo.veiculo;
    rota.pesoKg = grupo.pesoKg;
    rota.saida = opcoes.saida;
    Lugar aqui = deposito;
    double totalKm = 0;
    bool saiDaCidade = false;
    while (!grupo.pedidos.isEmpty()) {
        qsizetype proxima = 0;
        double menorKm = std::numeric_limits<double>::infinity();
        for (qsizetype i = 0; i < grupo.pedidos.size(); ++i) {
            const double km = distancia(aqui, lugarDe(grupo.pedidos[i]), opcoes.fatorRodoviario);
            if (km < menorKm) {
                menorKm = km;
                proxima = i;
            }
        }
        ParadaPlanejada parada;
        parada.pedido = grupo.pedidos.takeAt(proxima);
        parada.sequenciaEntrega = int(rota.paradas.size()) + 1;
        parada.distanciaKm = arredondaKm(menorKm);
        totalKm += parada.distanciaKm;
        saiDaCidade = saiDaCidade || chave(parada.pedido.cidade) != chave(opcoes.cidadeDeposito);
        aqui = lugarDe(parada.pedido);
        rota.paradas.append(parada);
    }
    totalKm += arredondaKm(distancia(aqui, deposito, opcoes.fatorRodoviario));
    rota.distanciaKm = arredondaKm(totalKm);
    // Loading order: the last stop loads first.
    for (ParadaPlanejada& parada : rota.paradas)
        parada.ordemCarregamento = int(rota.paradas.size()) - parada.sequenciaEntrega + 1;
    // Inside the depot's city there is no toll plaza.
    if (saiDaCidade)
        rota.pedagio = std::round(std::floor(rota.distanciaKm / 100) * opcoes.pedagioPorCemKm * 100) / 100;
    return rota;
}

} // namespace

PlanoRotas planejaRotas(QList<PedidoRecebido> pedidos, QList<VeiculoRoteirizavel> frota,
                        const OpcoesPlanejamento& opcoes) {
    if (opcoes.primeiraRota < 1)
        throw std::invalid_argument("a primeira rota deve ser 1 ou mais");
    if (opcoes.maximoParadas < 1)
        throw std::invalid_argument("o máximo de paradas por rota deve ser 1 ou mais");
    Frota veiculos(std::move(frota));
    std::stable_sort(pedidos.begin(), pedidos.end(), vemAntes);

    PlanoRotas plano;
    // City (by state) and neighbourhood, each in a fixed order, so the same orders give the same plan.
    QMap<std::pair<QString, QString>, QMap<QString, QList<PedidoRecebido>>> cidades;
    for (const PedidoRecebido& pedido : std::as_const(pedidos)) {
        // Written so that a weight that is no number is left out too.
        if (veiculos.vazia() || !(pedido.pesoKg <= veiculos.maiorCapacidade()))
            plano.naoAtendidos.append(pedido);
        else
            cidades[{chave(pedido.estado), chave(pedido.cidade)}][chave(pedido.bairro)].append(pedido);
    }
    int numero = opcoes.primeiraRota;
    for (const auto& bairros : std::as_const(cidades)) {
        for (Grupo& grupo : agrupaCidade(bairros, veiculos, opcoes.maximoParadas))
            plano.rotas.append(montaRota(std::move(grupo), opcoes, numero++));
    }
    return plano;
}
