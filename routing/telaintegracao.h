#pragma once

// Opening the integration screen for the host: modal only when the server's and the local clocks agree,
// modeless always (the screen then lives until the library is left).
void abreTelaIntegracao(bool modal);

// Frees the modeless screens still alive; run when the library is left.
void liberaTelasIntegracao();
