/*
 * Builds the common window frame as a vertical stack of tool bar panel, bevel and body layout.
 * Derived screens add buttons through addToolButton and controls through body(), and the first
 * show outside the maximized state centres the window.
 */
#include "globalform.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_toolBarPanel = new QFrame(this);
    m_toolBarPanel->setObjectName(QStringLiteral("pnlToolBar"));
    m_toolBarPanel->setFixedHeight(37);
    m_toolBarPanel->setAutoFillBackground(true);
    QPalette white = m_toolBarPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_toolBarPanel->setPalette(white);
    m_toolBar = new QHBoxLayout(m_toolBarPanel);
    m_toolBar->setContentsMargins(4, 5, 4, 5);
    m_toolBar->setSpacing(2);
    // The stretch stays the last item and pushes the buttons to the left.
    m_toolBar->addStretch();
    outer->addWidget(m_toolBarPanel);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    outer->addWidget(bevel);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(m_body, 1);
}

QToolButton* TF_Global_Form5::addToolButton(const QString& name, const QString& caption,
                                            const QString& hint) {
    auto* button = new QToolButton(m_toolBarPanel);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setMinimumSize(70, 26);
    button->setAutoRaise(true);
    // The count includes the stretch, so count - 1 is the place just before it: the first button
    // goes to 0, the second to 1.
    m_toolBar->insertWidget(m_toolBar->count() - 1, button);
    return button;
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_centred || (windowState() & Qt::WindowMaximized))
        return;
    // Set only when the window is really centred: a maximized show leaves it unset, and later
    // shows do not undo a move by the operator.
    m_centred = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
