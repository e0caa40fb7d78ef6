#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

struct DesfechoConsulta;

// One row of the outcome list, by the list's field names.
struct LinhaConsulta {
    qint64 PEDIDO = 0;
    QString CLIENTE;
    QString SITUACAO;
    QString BLOQUEADO;
    QString COR;
};

// The outcome list of a registry check, in memory: "Pedido", "Cliente", "Situação Sefaz" and
// "Bloqueado", each row's text in the colour its COR names (COR itself is not shown).
class TabelaConsulta final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void adiciona(qint64 pedido, const QString& cliente, const DesfechoConsulta& desfecho);
    void limpa();
    const QList<LinhaConsulta>& linhas() const { return m_linhas; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<LinhaConsulta> m_linhas;
};
