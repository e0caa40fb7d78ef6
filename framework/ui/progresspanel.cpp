/*
 * A label over a bar, driven through the Progress interface by an operation that keeps the thread
 * busy. The setters only change the widgets; refresh() lets the pending repaints through while the
 * operation is still running.
 */
#include "progresspanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TProgressPanel::TProgressPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlProgressBar"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    cxLblProgressBar = new QLabel(this);
    cxLblProgressBar->setObjectName(QStringLiteral("cxLblProgressBar"));
    cxLblProgressBar->setAlignment(Qt::AlignCenter);
    cxLblProgressBar->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    cxProgressBar = new QProgressBar(this);
    cxProgressBar->setObjectName(QStringLiteral("cxProgressBar"));
    cxProgressBar->setTextVisible(false);
    layout->addWidget(cxLblProgressBar);
    layout->addWidget(cxProgressBar);
    // Hidden explicitly, the panel does not appear along with its parent; it waits for show().
    QFrame::hide();
}

void TProgressPanel::setLabel(const QString& text) {
    cxLblProgressBar->setText(text);
}

void TProgressPanel::setMaximum(int maximum) {
    cxProgressBar->setMaximum(maximum);
}

void TProgressPanel::setPosition(int position) {
    cxProgressBar->setValue(position);
}

// Timers and queued calls can still run in here, so the operation must call this only when its
// data is consistent.
void TProgressPanel::refresh() {
    // Repaints only: a press or a key while the work runs waits until it has ended.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
