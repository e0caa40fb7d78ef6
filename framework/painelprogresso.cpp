#include "painelprogresso.h"

#include "progress.h"

PainelProgresso::PainelProgresso(Progress& progresso, const QString& rotulo) : m_progresso(progresso) {
    m_progresso.setPosition(0);
    m_progresso.setLabel(rotulo);
    m_progresso.show();
    m_progresso.refresh();
}

PainelProgresso::~PainelProgresso() {
    m_progresso.hide();
}
