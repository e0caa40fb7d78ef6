-- Version 4: the batches of router files whose records are committed and whose files are not all in
-- place yet. A remittance commits its files' final names here together with the orders it records as
-- sent, places the files after the commit and then forgets the batch; a run that died in between is
-- completed by the next workstation that opens the screen for the company.
CREATE TABLE ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR (
  ID_LOTE VARCHAR(40) NOT NULL,
  ORDEM INTEGER NOT NULL,
  CODIGO_EMPRESA INTEGER NOT NULL,
  ARQUIVO_TEMPORARIO VARCHAR(4000) NOT NULL,
  ARQUIVO_FINAL VARCHAR(4000) NOT NULL,
  SUBSTITUI VARCHAR(100),
  PRIMARY KEY (ID_LOTE, ORDEM)
)
/
