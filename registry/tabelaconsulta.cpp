#include "tabelaconsulta.h"

#include "desfechoconsulta.h"

#include <QBrush>

namespace {

enum Coluna { Pedido, Cliente, Situacao, Bloqueado, Colunas };

} // namespace

void TabelaConsulta::adiciona(qint64 pedido, const QString& cliente, const DesfechoConsulta& desfecho) {
    beginInsertRows({}, int(m_linhas.size()), int(m_linhas.size()));
    m_linhas.append({.PEDIDO = pedido,
                     .CLIENTE = cliente,
                     .SITUACAO = desfecho.situacao,
                     .BLOQUEADO = desfecho.textoBloqueado(),
                     .COR = desfecho.cor});
    endInsertRows();
}

void TabelaConsulta::limpa() {
    beginResetModel();
    m_linhas.clear();
    endResetModel();
}

int TabelaConsulta::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int TabelaConsulta::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Colunas;
}

QVariant TabelaConsulta::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const LinhaConsulta& linha = m_linhas.at(index.row());
    if (role == Qt::ForegroundRole) {
        // Selected cells keep the grid's selection colours: the style draws them with its own text colour.
        const std::optional<QColor> cor = corDoTexto(linha.COR);
        return cor ? QVariant(QBrush(*cor)) : QVariant();
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Pedido:
        return linha.PEDIDO;
    case Cliente:
        return linha.CLIENTE;
    case Situacao:
        return linha.SITUACAO;
    case Bloqueado:
        return linha.BLOQUEADO;
    }
    return {};
}

QVariant TabelaConsulta::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Pedido:
        return QStringLiteral("Pedido");
    case Cliente:
        return QStringLiteral("Cliente");
    case Situacao:
        return QStringLiteral("Situação Sefaz");
    case Bloqueado:
        return QStringLiteral("Bloqueado");
    }
    return {};
}
