/*
 * Turns a route plan into what each router or service would hand back: two text files as bytes, a
 * JSON string, and canned answers registered on the monitoring platform. All four builders walk
 * the routes and then their stops, print the plate through placaRoteirizador and take the date
 * through dataSaida, so a route without a departure date stops each of them with FalhaSimulador.
 * The text builders lay out their lines in a QString and convert to bytes last. gravaRetorno knows
 * nothing of formats: it stores finished bytes, so a value refused while building leaves no file
 * behind.
 */
#include "retornosimulado.h"

#include "falhasimulador.h"
#include "plataformamonitoramento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

const QString fimDeLinha = QStringLiteral("\r\n");

// Text in windows-1252 as routers write it: every Portuguese letter is its Latin-1 byte there, and a
// character the code page lacks becomes "?", one byte per character so that columns keep their width.
QByteArray ansi(const QString& texto) {
    return texto.toLatin1();
}

// A fixed-width field: text that is not read by the import is cut to fit; a value that is read must fit.
QString esquerda(const QString& texto, int largura) {
    return texto.leftJustified(largura, u' ', true);
}

QString exato(const QString& texto, int largura, bool aDireita, const QString& campo,
              const RotaPlanejada& rota) {
    // A text of exactly largura characters passes. Cutting a longer one would silently alter a
    // value the import uses, such as an order number, so the error names the route and the field
    // instead.
    if (texto.size() > largura)
        throw FalhaSimulador(
            QStringLiteral("Rota %1: %2 \"%3\" não cabe em %4 posições do arquivo de retorno.")
                .arg(rota.codigo, campo, texto)
                .arg(largura));
    return aDireita ? texto.rightJustified(largura) : texto.leftJustified(largura);
}

QString decimal(double valor, int casas) {
    return QString::number(valor, 'f', casas);
}

// The order number as a JSON number when it is one, so the platform and the route service hand back what
// they were sent.
Json numeroOuTexto(const QString& texto) {
    bool numero = false;
    // "1001" becomes the number 1001; "12A", an empty text or a value beyond 64 bits fails the
    // conversion and stays a string. Leading zeros go: "007" becomes 7.
    const qint64 valor = texto.toLongLong(&numero);
    return numero ? Json(valor) : Json(texto.toStdString());
}

Json texto(const QString& valor) {
    return valor.toStdString();
}

// The route's stops as an encoded polyline (five decimals, deltas of zig-zag numbers in 5-bit groups);
// empty when a stop has no coordinates.
QString polyline(const RotaPlanejada& rota) {
    QString codificada;
    qint64 anterior[2] = {0, 0};
    for (const ParadaPlanejada& parada : rota.paradas) {
        if (!parada.pedido.latitude || !parada.pedido.longitude)
            return {};
        const double coordenadas[2] = {*parada.pedido.latitude, *parada.pedido.longitude};
        for (int i = 0; i < 2; ++i) {
            // Rounding the absolute position before taking the difference keeps rounding errors
            // from adding up along the route.
            const qint64 valor = std::llround(coordenadas[i] * 1e5);
            qint64 delta = valor - anterior[i];
            anterior[i] = valor;
            // The sign moves to the lowest bit: +1 becomes 2, -1 becomes 1 and -2 becomes 3. The
            // cast to unsigned keeps the left shift of a negative number well defined.
            quint64 zigzag = delta < 0 ? ~(quint64(delta) << 1) : quint64(delta) << 1;
            // Lowest five bits first; 0x20 says another group follows, and adding 63 makes a
            // printable character. For 100, the low bits are 4, giving 36 + 63 = 99 ("c"), then 3
            // is left, giving 66 ("B").
            while (zigzag >= 0x20) {
                codificada += QChar(char16_t((0x20 | (zigzag & 0x1f)) + 63));
                zigzag >>= 5;
            }
            codificada += QChar(char16_t(zigzag + 63));
        }
    }
    return codificada;
}

QString dataSaida(const RotaPlanejada& rota, const QString& formato) {
    // toString on an invalid date gives an empty text, which would reach the output as a blank
    // date.
    if (!rota.saida.isValid())
        throw FalhaSimulador(QStringLiteral("Rota %1: sem data de saída.").arg(rota.codigo));
    return rota.saida.toString(formato);
}

} // namespace

QString placaRoteirizador(const QString& placa) {
    static const QRegularExpression antiga(QStringLiteral("^[A-Z]{3}[0-9]{4}$"));
    const QString escrita = placa.trimmed().toUpper();
    // Only three letters and four digits gain the hyphen: " abc1234" becomes "ABC-1234", while
    // "ABC1D23" and "ABC-1234" come out just trimmed and in upper case.
    if (antiga.match(escrita).hasMatch())
        return escrita.left(3) + u'-' + escrita.mid(3);
    return escrita;
}

QByteArray retornoPathFind(const PlanoRotas& plano) {
    QString texto;
    for (const RotaPlanejada& rota : plano.rotas) {
        const QString placa =
            exato(placaRoteirizador(rota.veiculo.placa), 8, false, QStringLiteral("a placa"), rota);
        // Positions 16 to 24 and 27 to 75 are the router's own: route code, departure and load.
        texto += QStringLiteral("HEADER ") + placa + esquerda(rota.codigo, 9) +
                 exato(QString::number(rota.paradas.size()), 2, true, QStringLiteral("o número de entregas"),
                       rota) +
                 esquerda(QStringLiteral(" SAIDA %1 PESO %2 KG")
                              .arg(dataSaida(rota, QStringLiteral("dd/MM/yyyy")), decimal(rota.pesoKg, 1)),
                          49) +
                 exato(decimal(rota.distanciaKm, 1), 8, true, QStringLiteral("a distância"), rota) +
                 exato(decimal(rota.pedagio, 2), 7, true, QStringLiteral("o pedágio"), rota) + fimDeLinha;
        if (const QString linha = polyline(rota); !linha.isEmpty())
            texto += QStringLiteral("POLY") + QChar(0x00B4) + linha + fimDeLinha;
        for (const ParadaPlanejada& parada : rota.paradas) {
            // Positions 1 to 7 and 20 to 43 are the router's own: route code, delivery and customer (on one
            // line whatever the name holds).
            texto += esquerda(rota.codigo, 7) + placa + u' ' +
                     exato(QString::number(parada.ordemCarregamento), 3, true,
                           QStringLiteral("a ordem de carregamento"), rota) +
                     QString::number(parada.sequenciaEntrega).rightJustified(3) + u' ' +
                     esquerda(parada.pedido.nomeCliente.simplified().toUpper(), 20) +
                     exato(parada.pedido.pedido, 15, true, QStringLiteral("o pedido"), rota) + fimDeLinha;
        }
    }
    return ansi(texto);
}

QByteArray retornoRoadnet(const PlanoRotas& plano) {
    QString texto;
    for (const RotaPlanejada& rota : plano.rotas) {
        // The distance is the whole route's, repeated on each of its lines: 12.5 km for ABC1234
        // gives "ABC-1234;12,5;".
        const QString comum = QStringLiteral("%1;%2;").arg(placaRoteirizador(rota.veiculo.placa),
                                                           decimal(rota.distanciaKm, 1).replace(u'.', u','));
        const QString data = dataSaida(rota, QStringLiteral("yyyy-MM-dd"));
        for (const ParadaPlanejada& parada : rota.paradas)
            texto +=
                comum +
                QStringLiteral("%1;%2;%3;%4")
                    .arg(QString::number(parada.ordemCarregamento), data, parada.pedido.pedido, rota.codigo) +
                fimDeLinha;
    }
    return ansi(texto);
}

QString rotasVisilog(const PlanoRotas& plano) {
    // Json::array() matters for an empty plan: a default Json is null and would dump as "null"
    // instead of "[]".
    Json rotas = Json::array();
    for (const RotaPlanejada& rota : plano.rotas) {
        Json pedidos = Json::array();
        for (const ParadaPlanejada& parada : rota.paradas)
            pedidos.push_back({{"PED_DOC", numeroOuTexto(parada.pedido.pedido)},
                               {"PED_ROTA", numeroOuTexto(rota.codigo)},
                               {"PED_ROTA_SEQ", parada.sequenciaEntrega},
                               {"PED_CLIENTE", texto(parada.pedido.nomeCliente)},
                               {"PED_PESO", parada.pedido.pesoKg}});
        rotas.push_back({{"ROT_CODROTA", numeroOuTexto(rota.codigo)},
                         {"ROT_PLACA", texto(placaRoteirizador(rota.veiculo.placa))},
                         {"ROT_DATA", texto(dataSaida(rota, QStringLiteral("dd/MM/yyyy")))},
                         {"ROT_KM", rota.distanciaKm},
                         {"ROT_PESO", rota.pesoKg},
                         {"ROT_LISTPED", pedidos}});
    }
    return QString::fromStdString(rotas.dump());
}

void publicaRotas(const PlanoRotas& plano, PlataformaMonitoramento& plataforma) {
    Json rotas = Json::array();
    for (const RotaPlanejada& rota : plano.rotas) {
        // The route's own id first: the import takes the first "id" it finds.
        rotas.push_back({{"id", texto(rota.codigo)},
                         {"dataSaida", texto(dataSaida(rota, QStringLiteral("yyyy-MM-dd")))},
                         {"distanciaAjustadaemMetros", std::llround(rota.distanciaKm * 1000)},
                         {"veiculo",
                          {{"Placa", texto(placaRoteirizador(rota.veiculo.placa))},
                           {"descricao", texto(rota.veiculo.descricao)}}}});
        // Items in loading order, as the platform lists what goes on the truck.
        Json itens = Json::array();
        // The items follow list positions, last to first. qsizetype is signed, so a route with no
        // stops starts at -1 and skips the loop.
        for (qsizetype i = rota.paradas.size() - 1; i >= 0; --i) {
            const ParadaPlanejada& parada = rota.paradas[i];
            itens.push_back(
                {{"id", texto(QStringLiteral("%1-%2").arg(rota.codigo).arg(parada.sequenciaEntrega))},
                 {"sequencia", parada.sequenciaEntrega},
                 {"pedido",
                  {{"numero", numeroOuTexto(parada.pedido.pedido)},
                   {"ordemCarregamento", parada.ordemCarregamento}}}});
        }
        const Json resposta = {{"success", true}, {"data", itens}};
        // The route code becomes part of a regular expression, so its special characters are
        // escaped to match literally.
        plataforma.responde("GET",
                            ".*/rotas/" + QRegularExpression::escape(rota.codigo).toStdString() + "/itens",
                            {.corpo = QByteArray::fromStdString(resposta.dump())});
    }
    const Json resposta = {{"success", true}, {"data", rotas}};
    plataforma.responde("GET", ".*/rotas", {.corpo = QByteArray::fromStdString(resposta.dump())});
}

QString gravaRetorno(const QByteArray& conteudo, const QString& pasta, const QString& nomeBase) {
    const QDir destino(pasta);
    // QDir on an empty path means the current folder, which exists, so the empty case needs its
    // own test.
    if (pasta.isEmpty() || !destino.exists())
        throw FalhaSimulador(QStringLiteral("A pasta de retorno \"%1\" não existe.").arg(pasta));
    const QFileInfo nome(nomeBase);
    const QString extensao = nome.suffix().isEmpty() ? QString() : u'.' + nome.suffix();
    for (int numero = 0;; ++numero) {
        const QString caminho = destino.filePath(
            numero == 0 ? nomeBase
                        : QStringLiteral("%1_%2%3").arg(nome.completeBaseName()).arg(numero).arg(extensao));
        QFile arquivo(caminho);
        // NewOnly: a name another writer took meanwhile is not overwritten either.
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only a name already taken moves on to the next number; any other failure, such as a
            // missing write permission, would repeat forever.
            if (arquivo.exists())
                continue;
            throw FalhaSimulador(
                QStringLiteral("Não foi possível criar \"%1\": %2").arg(caminho, arquivo.errorString()));
        }
        // write may only fill the buffer, so a full disk can show up first in flush. The error
        // text is read before remove, which resets it, and the partial file goes so that no
        // importer picks it up.
        if (arquivo.write(conteudo) != conteudo.size() || !arquivo.flush()) {
            const QString erro = arquivo.errorString();
            arquivo.remove();
            throw FalhaSimulador(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(caminho, erro));
        }
        return caminho;
    }
}
