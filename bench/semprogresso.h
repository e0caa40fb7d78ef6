#pragma once

#include "progress.h"

// A progress panel nobody watches: the benches time the work, not the repainting.
class SemProgresso final : public Progress {
public:
    void show() override {}
    void hide() override {}
    void setLabel(const QString&) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void refresh() override {}
};
