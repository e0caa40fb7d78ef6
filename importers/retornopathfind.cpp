#include "retornopathfind.h"

#include "numeroretorno.h"

#include <utility>

namespace {

const QString cabecalho = QStringLiteral("HEADER");
constexpr int larguraCabecalho = 90;

// A field by its 1-based positions, trimmed; a line too short for it gives what is there.
QString campo(const QString& linha, int inicio, int largura) {
    return linha.mid(inicio - 1, largura).trimmed();
}

bool ehCabecalho(const QString& linha) {
    return campo(linha, 1, 7) == cabecalho;
}

bool contemPoly(const QString& linha) {
    return linha.contains(QLatin1String("POLY"));
}

} // namespace

qint64 ParadaPathFind::ordemCarregamento() const {
    return ordemCarregamentoRetorno(ordemCarregamentoTexto, linha);
}

QString polylinePathFind(const QString& linha) {
    const qsizetype acento = linha.indexOf(QChar(0x00B4));
    return acento >= 0 ? linha.mid(acento + 1) : linha.left(linha.size() - 1);
}

std::optional<QString> LeitorRetornoPathFind::proximaLinha() {
    const bool primeira = m_linhas.numero() == 0;
    std::optional<QString> linha = m_linhas.proxima();
    if (primeira) {
        const QString naoImportado = QStringLiteral("Não foi possível importar o arquivo!\r");
        // An empty file has an empty first line: it is no return, not a return without routes.
        if (!linha || linha->size() != larguraCabecalho)
            throw CabecalhoRecusado(naoImportado +
                                    QStringLiteral("O arquivo selecionado não é válido. Cabeçalho "
                                                   "com tamanho diferente de 90"));
        if (!ehCabecalho(*linha))
            throw CabecalhoRecusado(naoImportado +
                                    QStringLiteral("O arquivo selecionado não é um arquivo de "
                                                   "retorno. Cabeçalho não inicia como HEADER"));
    }
    return linha;
}

std::optional<RotaPathFind> LeitorRetornoPathFind::proximaRota() {
    std::optional<QString> linha = std::exchange(m_cabecalhoPendente, std::nullopt);
    if (!linha)
        linha = proximaLinha();
    if (!linha)
        return std::nullopt;
    RotaPathFind rota = leCabecalho(*linha);
    // A header that carries "POLY" is its route's polyline line too.
    if (contemPoly(*linha))
        rota.polyline = polylinePathFind(*linha);
    while ((linha = proximaLinha())) {
        if (ehCabecalho(*linha)) {
            m_cabecalhoPendente = std::move(linha);
            break;
        }
        if (ehPolyline(*linha))
            rota.polyline = polylinePathFind(*linha);
        else
            rota.paradas.append(leParada(*linha));
    }
    return rota;
}

int LeitorRetornoPathFind::inicioNumeroPedido() const {
    return m_leiaute == LeiautePathFind::Padrao ? 44 : 71;
}

bool LeitorRetornoPathFind::ehPolyline(const QString& linha) const {
    // "POLY" may also be in a stop line's free text (a customer, a point of interest): a line whose order
    // field holds a whole number is a stop, whatever else it carries.
    return contemPoly(linha) && !ehInteiroRetorno(campo(linha, inicioNumeroPedido(), 15));
}

RotaPathFind LeitorRetornoPathFind::leCabecalho(const QString& linha) const {
    RotaPathFind rota;
    rota.linha = m_linhas.numero();
    rota.placa = campo(linha, 8, 8);
    rota.distancia = numeroRetorno(campo(linha, 76, 8), QStringLiteral("distância da rota"), rota.linha);
    rota.valorPedagio = numeroRetorno(campo(linha, 84, 7), QStringLiteral("valor do pedágio"), rota.linha);
    rota.quantidadeEntregas =
        numeroRetorno(campo(linha, 25, 2), QStringLiteral("quantidade de entregas"), rota.linha);
    return rota;
}

ParadaPathFind LeitorRetornoPathFind::leParada(const QString& linha) const {
    ParadaPathFind parada;
    parada.linha = m_linhas.numero();
    parada.numeroPedido = inteiroRetorno(campo(linha, inicioNumeroPedido(), 15),
                                         QStringLiteral("número do pedido"), parada.linha);
    if (m_leiaute == LeiautePathFind::Padrao) {
        parada.placa = campo(linha, 8, 8);
        parada.ordemCarregamentoTexto = campo(linha, 17, 3);
    } else {
        parada.codigoRota = campo(linha, 1, 9);
        parada.idRoute = campo(linha, 10, 25);
        parada.placa = campo(linha, 35, 8);
        parada.ordemCarregamentoTexto = campo(linha, 44, 3);
        parada.pontoInteresse = campo(linha, 87, 15);
    }
    return parada;
}
