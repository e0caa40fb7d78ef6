#pragma once

#include "progress.h"

#include <QStringList>

// Every call a writer makes on the progress panel, in order.
class RecordingProgress final : public Progress {
public:
    void show() override { events << QStringLiteral("show"); }
    void hide() override { events << QStringLiteral("hide"); }
    void setLabel(const QString& text) override { events << QStringLiteral("label ") + text; }
    void setMaximum(int maximum) override { events << QStringLiteral("max %1").arg(maximum); }
    void setPosition(int position) override { events << QStringLiteral("pos %1").arg(position); }
    void refresh() override { events << QStringLiteral("refresh"); }
    QStringList events;
};
