#pragma once

#include "planorotas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class MundoDemo;
class QWidget;
class ScriptedDialogs;
class TF_IntegracaoPedidosRoteirizacao;

// A step of the loop that did not end as an operator expects: the reason, in words for the operator.
class FalhaPercurso final : public std::runtime_error {
public:
    explicit FalhaPercurso(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};

// One company's trip round the whole loop, driven on the integration screen as an operator would drive
// it: its pending orders searched and ticked, sent with "&Gerar" (or "Enviar"), planned by the router of
// its layout, imported with "Processar Retorno", looked at in the routed list and undone. Each step shows
// the window it ends on to `registra` and throws FalhaPercurso when it ends otherwise than expected.
class Percurso final {
public:
    // A window to picture, with a line saying what it shows.
    using Registro = std::function<void(QWidget& janela, const QString& legenda)>;

    Percurso(TF_IntegracaoPedidosRoteirizacao& tela, ScriptedDialogs& dialogos, MundoDemo& mundo,
             QString pastaRetorno, Registro registra);
    ~Percurso();

    void escolheEmpresa(int empresa);
    // Ticks the first pending orders of the list that a remittance can weigh; gives their numbers.
    QList<qlonglong> marcaPendentes(int quantos);
    // Sends the ticked orders; gives those recorded as sent (the registry may have held some back).
    QList<qlonglong> envia(const QList<qlonglong>& marcados);
    // The company's router plans what it received.
    PlanoRotas planeja();
    // Imports the router's return; gives the id of the return record it created.
    qlonglong processaRetorno();
    void mostraDetalhes(qlonglong idRetorno);
    // Undoes an imported return; false when the screen refuses (the monitoring layout).
    bool desfaz(qlonglong idRetorno);

    int layout() const;
    // The messages of the last step, "texto" each.
    QStringList mensagens() const;
    // The errors that reached the error dialog during the last step.
    const QStringList& erros() const { return m_erros; }

private:
    // A modal window of the step is pictured with this line; none is pictured when it is empty.
    void comecaPasso(const QString& legendaModal = {});
    // Throws when the step showed an error or a warning or an error reached the error dialog.
    void terminaPasso(const QString& passo);
    QString pastaRemessa() const;
    qlonglong ultimoRetorno() const;

    TF_IntegracaoPedidosRoteirizacao& m_tela;
    ScriptedDialogs& m_dialogos;
    MundoDemo& m_mundo;
    QString m_pastaRetorno;
    Registro m_registra;
    QStringList m_erros;
    PlanoRotas m_plano;
    QString m_arquivoRetorno;
    QString m_legendaModal;
};
