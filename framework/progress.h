#pragma once

#include <QString>

// The screen's progress panel as long operations see it: a label, a bar with a maximum and a position,
// and a refresh that lets the screen repaint between rows.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setLabel(const QString& text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    // Lets pending window messages run (the screen repaints, the bar moves).
    virtual void refresh() = 0;
};
