#pragma once

#include <QDialog>
#include <exception>
#include <functional>

class QMenu;
class TF_ProcessarContabilizacaoInconsistencia;
class QPlainTextEdit;
class QPushButton;

// The library's handler for every unexpected error: asks the host database for the operator's wording
// of the raw error and shows it; errors of the online accounting go to the accounting-inconsistency
// screen instead.
class TF_Erro final : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void Translate(QObject* sender, const std::exception& error);
    void Copiarinformaestcnicas1Click();

    // The error's own text, as raised.
    QString sMensagemTecnica;
    QPlainTextEdit* Memo1;

    // The technical information as copied to the clipboard.
    QString informacoesTecnicas() const;

    // Show the dialog and the accounting-inconsistency screen; tests replace them to look at them
    // without a modal loop.
    std::function<void(TF_Erro&)> showModal;
    std::function<void(TF_ProcessarContabilizacaoInconsistencia&)> showInconsistencias;

private:
    void contabilizacaoInconsistente();

    QMenu* m_memoMenu;
};
