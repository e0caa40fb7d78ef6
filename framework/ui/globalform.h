#pragma once

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

// The frame every screen of the library shares: a white tool bar panel across the top with a bevel
// line under it, tool buttons of 70 by 26 pixels, the window centred on the screen.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    // Appends a tool button (objectName, caption with "&" accelerator, hint) to the tool bar.
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint);
    // The area below the tool bar where a screen puts its controls.
    QVBoxLayout* body() const { return m_body; }
    QFrame* toolBarPanel() const { return m_toolBarPanel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* m_toolBarPanel;
    QHBoxLayout* m_toolBar;
    QVBoxLayout* m_body;
    bool m_centred = false;
};
