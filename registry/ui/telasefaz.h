#pragma once

#include "consultacadastro.h"

#include <QDialog>

class QLabel;

// "Consulta Cadastro": the window of a registry consult. Used without being shown: its labels take the
// progress and the registration all the same.
class TF_SEFAZ final : public QDialog {
    Q_OBJECT
public:
    explicit TF_SEFAZ(QWidget* parent = nullptr);

    ConsultaCadastro& consulta() { return m_consulta; }

    QLabel* LProgresso;
    QLabel* L_nome;
    QLabel* R_endereco1;
    QLabel* L_cep;

private:
    ConsultaCadastro m_consulta;
};
