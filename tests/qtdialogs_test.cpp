#include "qtdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Caso {
    Dialogs::Buttons botoes;
    // The captions the box shows, and the one the operator presses.
    QStringList legendas;
    QString pressionado;
    Dialogs::Answer resposta;
};

TEST(QtDialogsMessage, TheQuestionAsksInPortugueseAndGivesTheButtonPressed) {
    const Caso casos[] = {
        {Dialogs::Buttons::YesNo, {"&Sim", "&Não"}, "&Sim", Dialogs::Answer::Yes},
        {Dialogs::Buttons::YesNo, {"&Sim", "&Não"}, "&Não", Dialogs::Answer::No},
        {Dialogs::Buttons::Ok, {"OK"}, "OK", Dialogs::Answer::Ok},
    };
    for (const Caso& caso : casos) {
        QtDialogs dialogos;
        QStringList vistas;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "nenhuma caixa de mensagem aberta";
                return;
            }
            QAbstractButton* alvo = nullptr;
            for (QAbstractButton* botao : box->buttons()) {
                vistas.append(botao->text());
                if (botao->text() == caso.pressionado)
                    alvo = botao;
            }
            // A caption missing closes the box anyway, so that the test fails instead of waiting.
            if (alvo)
                alvo->click();
            else
                box->reject();
        });
        const Dialogs::Answer resposta = dialogos.message(QStringLiteral("Deseja gerar a remessa?"),
                                                          Dialogs::Icon::Question, caso.botoes, QString());
        vistas.sort();
        QStringList esperadas = caso.legendas;
        esperadas.sort();
        EXPECT_EQ(vistas, esperadas) << caso.pressionado.toStdString();
        EXPECT_EQ(resposta, caso.resposta) << caso.pressionado.toStdString();
    }
}

} // namespace
