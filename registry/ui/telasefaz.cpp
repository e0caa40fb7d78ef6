#include "telasefaz.h"

#include "datamodule.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

TF_SEFAZ::TF_SEFAZ(QWidget* parent) : QDialog(parent), m_consulta(Database1()) {
    setObjectName(QStringLiteral("F_SEFAZ"));
    setWindowTitle(QStringLiteral("Consulta Cadastro"));
    auto* layout = new QVBoxLayout(this);
    const auto label = [&](const char* name) {
        auto* created = new QLabel(this);
        created->setObjectName(QString::fromLatin1(name));
        layout->addWidget(created);
        return created;
    };
    LProgresso = label("LProgresso");
    L_nome = label("L_nome");
    R_endereco1 = label("R_endereco1");
    L_cep = label("L_cep");

    m_consulta.mostraProgresso = [this](const QString& texto) {
        LProgresso->setText(texto);
        // The operator's input waits: the check window must not be closed in the middle of a consult.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_consulta.mostraCadastro = [this](const TXMLCadastro& cadastro) {
        L_nome->setText(cadastro.Nome);
        R_endereco1->setText(enderecoCadastro(cadastro));
        L_cep->setText(cadastro.CEP);
    };
}
