/*
 * Collects the pictures of a run as numbered PNG files and finally writes one HTML page that shows
 * them in the same order. Plans and failures have no window to photograph, so they are written as
 * HTML, painted into an image and then stored like any other step. All steps pass through
 * acrescenta, which saves the file before it records the step. escrevePagina reads that record, so
 * it belongs after the last step; steps added later would be missing from the page.
 */
#include "albumtour.h"

#include "planorotas.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextDocument>
#include <stdexcept>

namespace {

// Builds one row per route and, below the table, a line with the number of orders left out when
// there are any. Texts from the plan are escaped because the result is parsed as HTML.
QString tabelaDoPlano(const PlanoRotas& plano) {
    QString html = QStringLiteral(
        "<h3>Rotas planejadas pelo roteirizador</h3><table border='1' cellspacing='0' cellpadding='3'>"
        "<tr><th>Rota</th><th>Placa</th><th>Veículo</th><th>Paradas</th><th>Peso (kg)</th>"
        "<th>Capacidade (kg)</th><th>km</th><th>Pedágio (R$)</th><th>Cidade</th><th>Carregamento</th></tr>");
    for (const RotaPlanejada& rota : plano.rotas) {
        QStringList ordem;
        // Gives the loading order as "position:order" pairs, for example "1:5001 2:5002", in the
        // sequence in which the stops are stored.
        for (const ParadaPlanejada& parada : rota.paradas)
            ordem << QStringLiteral("%1:%2").arg(parada.ordemCarregamento).arg(parada.pedido.pedido);
        // Only the first stop's city is shown; a route without stops gets an empty cell, since
        // first() needs a non-empty list.
        const QString cidade = rota.paradas.isEmpty() ? QString() : rota.paradas.first().pedido.cidade;
        // The first arg fills %1 to %3 and each following one the lowest marker left, so the order
        // of the calls must match the columns: stops, weight, capacity, distance, toll, then city
        // and loading order.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td>"
                               "<td>%8</td><td>%9</td><td>%10</td></tr>")
                    .arg(rota.codigo.toHtmlEscaped(), rota.veiculo.placa.toHtmlEscaped(),
                         rota.veiculo.descricao.toHtmlEscaped())
                    .arg(rota.paradas.size())
                    .arg(rota.pesoKg, 0, 'f', 1)
                    .arg(rota.veiculo.capacidadeKg, 0, 'f', 0)
                    .arg(rota.distanciaKm, 0, 'f', 1)
                    .arg(rota.pedagio, 0, 'f', 2)
                    .arg(cidade.toHtmlEscaped(), ordem.join(QStringLiteral(" ")).toHtmlEscaped());
    }
    html += QStringLiteral("</table>");
    if (!plano.naoAtendidos.isEmpty())
        html += QStringLiteral("<p>%1 pedidos mais pesados que qualquer veículo ficaram fora.</p>")
                    .arg(plano.naoAtendidos.size());
    return html;
}

QImage desenha(const QString& html) {
    QTextDocument documento;
    documento.setHtml(html);
    documento.setTextWidth(1100);
    // The height is known only after the text width has been set. The extra pixel covers the part
    // cut by the conversion: 412.6 becomes 413.
    QImage imagem(QSize(1100, int(documento.size().height()) + 1), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the document does not paint the whole area.
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    documento.drawContents(&pintor);
    return imagem;
}

} // namespace

AlbumTour::AlbumTour(QString pasta) : m_pasta(std::move(pasta)) {
    if (!QDir().mkpath(m_pasta))
        throw std::runtime_error("não foi possível criar a pasta do tour");
}

void AlbumTour::acrescenta(const QImage& imagem, const QString& legenda, bool falhou) {
    // Numbers start at 1 and are padded to two digits: 01.png, 02.png, and later 100.png without
    // padding.
    const QString arquivo = QStringLiteral("%1.png").arg(m_passos.size() + 1, 2, 10, QLatin1Char('0'));
    if (!imagem.save(QDir(m_pasta).filePath(arquivo)))
        throw std::runtime_error(("não foi possível gravar a imagem " + arquivo).toStdString());
    m_passos.append({arquivo, legenda, falhou});
}

void AlbumTour::acrescentaPlano(const PlanoRotas& plano, const QString& legenda) {
    acrescenta(desenha(tabelaDoPlano(plano)), legenda);
}

void AlbumTour::acrescentaFalha(const QString& legenda) {
    acrescenta(desenha(QStringLiteral("<h3 style='color:#b00'>Falha</h3><p>%1</p>").arg(legenda.toHtmlEscaped())),
               legenda, true);
}

QString AlbumTour::escrevePagina(const QString& resumo) const {
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                       "<title>Integração Roteirização: tour</title><style>body{font-family:sans-serif;"
                       "margin:2em}figure{margin:0 0 2.5em}img{max-width:100%;border:1px solid #999}"
                       ".falha{color:#b00;font-weight:bold}</style></head><body>\n"
                       "<h1>Integração Roteirização: do pedido marcado ao romaneio e de volta</h1>\n<p>%1</p>\n")
                       .arg(resumo.toHtmlEscaped());
    int numero = 0;
    for (const Passo& passo : m_passos) {
        // %3 appears twice, so the escaped caption serves both as text and as alt. The image is
        // named without a folder, which lets the whole directory be moved.
        html += QStringLiteral("<figure><figcaption%1>%2. %3</figcaption><img src=\"%4\" alt=\"%3\"></figure>\n")
                    .arg(passo.falhou ? QStringLiteral(" class=\"falha\"") : QString())
                    .arg(++numero)
                    .arg(passo.legenda.toHtmlEscaped(), passo.arquivo);
    }
    html += QStringLiteral("</body></html>\n");
    const QString caminho = QDir(m_pasta).filePath(QStringLiteral("index.html"));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(html.toUtf8()) < 0)
        throw std::runtime_error("não foi possível gravar a página do tour");
    return caminho;
}
