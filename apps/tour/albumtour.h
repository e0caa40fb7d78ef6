#pragma once

#include <QImage>
#include <QList>
#include <QString>

struct PlanoRotas;

// The tour's pictures in a folder and the page that shows them in order, one line of text each.
class AlbumTour final {
public:
    explicit AlbumTour(QString pasta);

    // Saves the picture as the next step; a failed step is marked on the page.
    void acrescenta(const QImage& imagem, const QString& legenda, bool falhou = false);
    // A step without a window of its own (what the router planned), drawn as a table.
    void acrescentaPlano(const PlanoRotas& plano, const QString& legenda);
    // A step that failed before it could show anything.
    void acrescentaFalha(const QString& legenda);
    // Writes index.html with the summary line on top; gives its path.
    QString escrevePagina(const QString& resumo) const;

private:
    struct Passo {
        QString arquivo;
        QString legenda;
        bool falhou;
    };
    QString m_pasta;
    QList<Passo> m_passos;
};
