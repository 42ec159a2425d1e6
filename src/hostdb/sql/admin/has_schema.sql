SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('USUARIO_BANCO', 'ROLE_BANCO')
