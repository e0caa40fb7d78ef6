-- The session key: the backend's process id in the upper half, a number drawn once in the lower half.
CREATE OR REPLACE FUNCTION ZORVA.SESSAO_ID() RETURNS BIGINT LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_sessao TEXT := current_setting('zorva.sessao', true);
BEGIN
  IF v_sessao IS NULL OR v_sessao = '' THEN
    v_sessao := ((pg_backend_pid()::BIGINT << 32) | (nextval('zorva.sq_clausula_in_sessao') & 2147483647))::TEXT;
    PERFORM set_config('zorva.sessao', v_sessao, false);
  END IF;
  RETURN v_sessao::BIGINT;
END $$
/
ALTER TABLE ZORVA.ZORVA_SESSION_SESSAO ALTER COLUMN SESSAO SET DEFAULT ZORVA.SESSAO_ID()
/
CREATE VIEW ZORVA.ZORVA_SESSION AS
SELECT NAME, C_VALUE, N_VALUE FROM ZORVA.ZORVA_SESSION_SESSAO WHERE SESSAO = ZORVA.SESSAO_ID()
/
-- When a session writes its rows (at every login), the rows of sessions whose backend is gone go.
CREATE FUNCTION ZORVA.LIMPA_SESSOES_ENCERRADAS() RETURNS TRIGGER LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM ZORVA.ZORVA_SESSION_SESSAO WHERE (SESSAO >> 32) NOT IN (SELECT pid FROM pg_stat_activity);
  DELETE FROM ZORVA.CLAUSULA_IN_SESSAO WHERE (SESSAO >> 32) NOT IN (SELECT pid FROM pg_stat_activity);
  RETURN NULL;
END $$
/
CREATE TRIGGER LIMPA_SESSOES_ENCERRADAS AFTER INSERT ON ZORVA.ZORVA_SESSION_SESSAO
FOR EACH STATEMENT EXECUTE FUNCTION ZORVA.LIMPA_SESSOES_ENCERRADAS()
/
-- The companies of the user who logged in, whatever role the session has taken since.
CREATE OR REPLACE FUNCTION ZORVA.PERMISSAO_EMPRESA(p_empresa NUMERIC) RETURNS NUMERIC LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM ZORVA.PERMISSAO_USUARIO_EMPRESA
                            WHERE USUARIO = UPPER(SESSION_USER) AND CODIGO_EMPRESA = CAST(p_empresa AS BIGINT))
              THEN 1 ELSE 0 END
$$
/
