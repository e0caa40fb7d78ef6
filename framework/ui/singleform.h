#pragma once

#include "globalform.h"

class QMenu;
class QToolButton;

// The base of the library's screens: the "&Sair" button first on the tool bar, Esc to leave, a sizeable
// window, and the Enter key moving through the controls (the screen sees every key first).
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair;

    virtual void FormCreate();
    virtual void B_SairClick();
    void Sair1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Handles a key seen before the focused control; true when the control must not get it.
    virtual bool FormKeyPress(QKeyEvent* event);

private:
    QMenu* m_popupMenu;
};
