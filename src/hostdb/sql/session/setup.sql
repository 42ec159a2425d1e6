PRAGMA case_sensitive_like = ON;
PRAGMA foreign_keys = ON;
-- The selection lists: a TEMP table, so one session never sees another session's rows.
CREATE TEMP TABLE IF NOT EXISTS CLAUSULA_IN (
    CHAVE INTEGER,
    NUMERO NUMERIC,
    DATA TEXT,
    CARACTER TEXT
);
CREATE INDEX IF NOT EXISTS temp.CLAUSULA_IN_CHAVE ON CLAUSULA_IN (CHAVE);
