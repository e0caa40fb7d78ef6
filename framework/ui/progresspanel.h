#pragma once

#include "progress.h"

#include <QFrame>

class QLabel;
class QProgressBar;

// The progress panel at the bottom of a screen: a bar and a centred bold navy label, hidden except
// while a long operation runs.
class TProgressPanel final : public QFrame, public Progress {
    Q_OBJECT
public:
    explicit TProgressPanel(QWidget* parent = nullptr);

    void show() override { QFrame::show(); }
    void hide() override { QFrame::hide(); }
    void setLabel(const QString& text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void refresh() override;

    QProgressBar* cxProgressBar;
    QLabel* cxLblProgressBar;
};
