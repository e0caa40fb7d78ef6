#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TDatabase;

// A query feeding a router file. It is read whole when opened, so that its record count is known before
// the first line is written, and gives each value as the text the file is built from: a column with a rule
// of its own (numbers, dates) by that rule, any other as plain text, null as the empty text. The database
// computes the numbers; their text is made here.
class ConsultaRemessa final {
public:
    using Texto = std::function<QString(const QVariant&)>;

    // Rules are keyed by the column's upper-case name.
    explicit ConsultaRemessa(QString sql, QHash<QString, Texto> textos = {});

    // Parameter values stay from one opening to the next; each opening binds the ones its statement uses.
    void bind(const QString& nome, const QVariant& valor);
    // Reads every row; throws DatabaseError.
    void open(TDatabase& database);
    void close();

    const QString& sql() const { return m_sql; }
    int recordCount() const { return int(m_linhas.size()); }
    // Columns are named in upper case, whatever case the database gives them.
    QVariant valor(int linha, const QString& coluna) const;
    QString texto(int linha, const QString& coluna) const;

private:
    int indice(const QString& coluna) const;

    QString m_sql;
    QHash<QString, Texto> m_textos;
    QVariantMap m_parametros;
    QHash<QString, int> m_colunas;
    QList<Texto> m_regras;
    QList<QVariantList> m_linhas;
};

// Oracle's TO_CHAR(value, 'FM9999999999999D00') (or D000) with the decimal character written as `separador`.
ConsultaRemessa::Texto textoFM(int decimais, const QString& separador);
// A part of a date by a Qt date pattern ("yyyy", "MM", "dd").
ConsultaRemessa::Texto textoData(const QString& formato);
