#pragma once

// A named moment of work that must survive the process dying there (files placed, records committed).
// When ZORVA_PONTO_DE_FALHA names it, the process kills itself at once, as a power cut or a crash
// elsewhere in the host would: the crash tests stop a real process at exact moments with it. Costs a
// comparison when the variable is unset.
void pontoDeFalha(const char* nome);
