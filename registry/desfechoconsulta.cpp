#include "desfechoconsulta.h"

#include "xmlcadastro.h"

namespace {

const QString consultaAutomatica = QStringLiteral("Consulta Automática Sefaz");
const QString verde = QStringLiteral("Green");
const QString vermelho = QStringLiteral("Red");

} // namespace

QString DesfechoConsulta::textoBloqueado() const {
    return bloqueia ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

DesfechoConsulta desfechoConsulta(int resultado) {
    switch (resultado) {
    case cadastroHabilitado:
        return {.situacaoSintegra = QStringLiteral("H"),
                .historico = consultaAutomatica,
                .situacao = QStringLiteral("HABILITADO"),
                .cor = verde};
    case cadastroNaoHabilitado:
        return {.situacaoSintegra = QStringLiteral("B"),
                .historico = consultaAutomatica,
                .situacao = QStringLiteral("BLOQUEADO"),
                .cor = vermelho,
                .bloqueia = true};
    case semCadastro:
        return {.situacaoSintegra = QStringLiteral("H"),
                .historico = consultaAutomatica,
                .situacao = QStringLiteral("ISENTO"),
                .cor = verde};
    default:
        return {.situacaoSintegra = QStringLiteral("N"),
                .historico =
                    QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da Expedição por "
                                   "problemas com conexão na Internet."),
                .situacao = QStringLiteral("NAO CONSULTADO"),
                .cor = QStringLiteral("clBlack"),
                .naoConsultado = true};
    }
}

DesfechoConsulta desfechoSemConsulta() {
    return {.situacaoSintegra = QStringLiteral("H"),
            .historico = {},
            .situacao = QStringLiteral("HABILITADO"),
            .cor = verde};
}

DesfechoConsulta desfechoErro() {
    return {.situacaoSintegra = {},
            .historico = {},
            .situacao = QStringLiteral("***ERRO NA CONSULTA A SEFAZ***"),
            .cor = vermelho};
}

QString textoCliente(qint64 codigoCliente, const QString& representante) {
    return QStringLiteral("%1").arg(codigoCliente, 8) + u'-' + representante;
}

std::optional<QColor> corDoTexto(const QString& cor) {
    if (cor.isEmpty())
        return std::nullopt;
    if (cor == verde)
        return QColor(0, 128, 0);
    if (cor == vermelho)
        return QColor(255, 0, 0);
    return QColor(0, 0, 0);
}
