-- Reference rows of the demo database: companies, lines, chambers, qualifications and the rest
-- that the daily slaughter rows point to. The company logos are set afterwards (drawn in code).

INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME, SIF, CIDADE, UF) VALUES
    (1, 'FRIGORÍFICO VALE DO ARAGUAIA LTDA', '2979', 'BARRA DO GARÇAS', 'MT'),
    (2, 'FRIGORÍFICO SERRA AZUL S.A.', '4507', 'ARAGUAÍNA', 'TO');

INSERT INTO PARAMETROS (CODIGO_EMPRESA, UTILIZA_DESCLASSIFICACAO_BANDA, OBSERVACAO_CHECAGEM_PH, DATA_EMISSAO_RELATORIO) VALUES
    (1, 1, 'Conferir o pH das meias carcaças 24 horas após o abate, antes da desossa.', 0),
    (2, 0, 'Meias carcaças com pH acima de 6,00 seguem para o mercado interno.', 1);

-- Line 1 has its own SIF number and site; line 2 has neither; lines 3 and 4 are never reported
-- (inactive, and another kind of process).
INSERT INTO LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES
    (1, 1, 'ABATE BOVINO - LINHA 1', 1, 'M', '2979', 'BARRA DO GARÇAS-MT'),
    (2, 2, 'ABATE BOVINO', 1, 'M', NULL, NULL),
    (3, 1, 'ABATE BOVINO - LINHA 2 (DESATIVADA)', 0, 'M', '2979', 'BARRA DO GARÇAS-MT'),
    (4, 2, 'DESOSSA', 1, 'D', NULL, NULL);

INSERT INTO ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES
    (1, 1001, 'MARIA APARECIDA DOS SANTOS'),
    (2, 1002, 'JOÃO BATISTA FERREIRA'),
    (3, 1003, 'ANTÔNIO CARLOS PEREIRA'),
    (4, 1004, 'LUCIANA GONÇALVES ROCHA');

-- Chamber numbers 1 to 12, so that "10 - ..." sorts before "2 - ..."; chamber 11 is inactive and
-- chamber 12 is a freezing tunnel, both left out of the report.
INSERT INTO CAMARA (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA, DESCRICAO, ATIVO, TIPO_CAMARA) VALUES
    (1, 101, 1, 'RESFRIAMENTO NORTE', 1, 'C'),
    (2, 102, 2, 'RESFRIAMENTO SUL', 1, 'C'),
    (3, 103, 3, 'MATURAÇÃO I', 1, 'C'),
    (4, 104, 4, 'RESFRIAMENTO LESTE', 1, 'C'),
    (5, 105, 5, 'RESFRIAMENTO OESTE', 1, 'C'),
    (6, 106, 6, 'PULMÃO', 1, 'C'),
    (7, 107, 7, 'RESFRIAMENTO CENTRAL', 1, 'C'),
    (8, 108, 9, 'MATURAÇÃO II', 1, 'C'),
    (9, 109, 10, 'RESFRIAMENTO EXPORTAÇÃO', 1, 'C'),
    (10, 110, 12, 'RESFRIAMENTO MERCADO INTERNO', 1, 'C'),
    (11, 111, 8, 'RESFRIAMENTO ANTIGA', 0, 'C'),
    (12, 112, 11, 'TÚNEL DE CONGELAMENTO', 1, 'T');

INSERT INTO ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA) VALUES (10, 1), (20, 2);

INSERT INTO ENDERECO_ALMOXARIFADO (CODIGO_ALMOXARIFADO, ID_CAMARA) VALUES
    (10, 1), (10, 2), (10, 3), (10, 4), (10, 5), (10, 6), (10, 11),
    (20, 5), (20, 6), (20, 7), (20, 8), (20, 9), (20, 10), (20, 12);

-- Qualifications: MI has no pH limits, EUA is inactive, GRX is not a pH qualification.
INSERT INTO DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, CLASSIFICACAO_RASTREABILIDADE, MINIMO_PH, LIMITE_PH,
                           MINIMO_PH_MATURADO, LIMITE_PH_MATURADO, TIPO_DESTINO, ATIVO, PRIORIDADE) VALUES
    (1, 'UE', 'UNIÃO EUROPEIA', 'E', 5.4, 5.99, 5.4, 6.2, 'P', 1, 1),
    (2, 'HLT', 'COTA HILTON', 'H', 5.5, 5.8, 5.5, 6.0, 'P', 1, 2),
    (3, 'CHN', 'CHINA', 'C', NULL, 6.2, NULL, 6.4, 'P', 1, 3),
    (4, 'LST', 'LISTA TRACES', 'L', 5.4, 6.0, 5.4, 6.3, 'P', 1, 4),
    (5, 'RUS', 'RÚSSIA', 'R', 5.4, NULL, 5.4, NULL, 'P', 1, 5),
    (6, 'CHI', 'CHILE', 'X', 5.5, 6.3, 5.5, 6.5, 'P', 1, 6),
    (7, 'EUA', 'ESTADOS UNIDOS', 'U', 5.5, 5.9, 5.5, 6.1, 'P', 0, 7),
    (8, 'MI', 'MERCADO INTERNO', 'M', NULL, NULL, NULL, NULL, 'P', 1, 8),
    (9, 'GRX', 'GRAXARIA', NULL, NULL, NULL, NULL, NULL, 'G', 1, 9);

INSERT INTO TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, GRAXARIA, MOTIVO_DESCLASSIFICACAO) VALUES
    (1, 'MACHO INTEIRO', 0, NULL),
    (2, 'MACHO CASTRADO', 0, NULL),
    (3, 'FÊMEA', 0, NULL),
    (4, 'NOVILHA', 0, NULL),
    (5, 'CONDENADO', 1, 'CONDENADO - GRAXARIA (TUBERCULOSE)');

INSERT INTO MOTIVO_DESCLASSIFICACAO (CODIGO, DESCRICAO) VALUES
    (101, 'PH ACIMA DO LIMITE'),
    (102, 'HEMATOMA'),
    (103, 'CONTAMINAÇÃO FECAL'),
    (104, 'ABSCESSO'),
    (105, 'FRATURA'),
    (106, 'CONTUSÃO'),
    (107, 'ACABAMENTO DE GORDURA INSUFICIENTE');
