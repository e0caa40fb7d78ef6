#pragma once

#include <QString>

class Progress;

// The progress panel for the length of one operation: shown at position 0 with the operation's label and
// painted before the work starts (a query or a call to an outside service gives the screen no chance to
// repaint until it answers), hidden however the operation ends.
class PainelProgresso final {
public:
    explicit PainelProgresso(Progress& progresso, const QString& rotulo = {});
    ~PainelProgresso();
    PainelProgresso(const PainelProgresso&) = delete;
    PainelProgresso& operator=(const PainelProgresso&) = delete;

private:
    Progress& m_progresso;
};
