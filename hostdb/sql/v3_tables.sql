-- Version 3: the session rows the host writes for the library belong to the database session that wrote
-- them, as the scratch IN lists do; ZORVA.ZORVA_SESSION becomes the view of the session's own rows.
-- A session key holds the operating system process of its session in its upper 32 bits, so that the rows
-- of ended sessions can be recognised and purged.
CREATE TABLE ZORVA.ZORVA_SESSION_SESSAO (
  SESSAO BIGINT NOT NULL,
  NAME VARCHAR(100) NOT NULL,
  C_VALUE VARCHAR(4000),
  N_VALUE NUMERIC(15,4)
)
/
DROP TABLE ZORVA.ZORVA_SESSION
/
