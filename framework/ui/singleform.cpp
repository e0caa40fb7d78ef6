/*
 * A base screen with a leave button, an Esc shortcut and a first look at the keys typed into it.
 * Esc triggers the menu action, which clicks the button, which calls the virtual B_SairClick, so
 * one override covers both ways out. Keys go from the application's event filter to the virtual
 * FormKeyPress.
 */
#include "singleform.h"

#include "enterkey.h"
#include "handlerguard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    B_Sair =
        addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    QFont bold = B_Sair->font();
    bold.setBold(true);
    B_Sair->setFont(bold);
    B_Sair->setStyleSheet(QStringLiteral("color: navy;"));
    connect(B_Sair, &QToolButton::clicked, this, [this] { guarded([this] { B_SairClick(); }); });

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* sair = m_popupMenu->addAction(QStringLiteral("&Sair"));
    sair->setObjectName(QStringLiteral("Sair1"));
    sair->setShortcut(QKeySequence(Qt::Key_Escape));
    sair->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window itself makes Esc work without the menu being open.
    addAction(sair);
    connect(sair, &QAction::triggered, this, [this] { guarded([this] { Sair1Click(); }); });

    // The screen sees every key before its controls.
    qApp->installEventFilter(this);
}

void TF_Single_Form5::FormCreate() {
    QCoreApplication::processEvents();
}

void TF_Single_Form5::B_SairClick() {
    close();
}

void TF_Single_Form5::Sair1Click() {
    // click() does nothing on a disabled button, so disabling B_Sair also stops Esc.
    B_Sair->click();
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the events of the whole application. Only the focused control of this
        // window counts, so a key passed on to parent widgets is not handled twice.
        if (widget && widget->window() == this && widget == QApplication::focusWidget())
            return FormKeyPress(static_cast<QKeyEvent*>(event));
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter on the numeric keypad carries KeypadModifier and must pass; Shift+Enter or Ctrl+Enter
    // stays with the control.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    return handleEnterKey(QApplication::focusWidget());
}
