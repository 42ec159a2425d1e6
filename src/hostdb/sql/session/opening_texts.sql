-- The texts of every registration of the openings that hold registration ?1: its qualifications
-- (KIND 1: half, qualification, its key in D when it exists, acronym), in the order
-- qualifications_of_half gives them, then its anomaly codes (KIND 2: half, code, control point), in
-- order. A registration without any has one row of each kind with a NULL half.
WITH X AS (SELECT DISTINCT I2.ID_REGISTRO_ABATE
             FROM HISTORICO_ABERTURA_CAMARA_ITEM I1
             JOIN HISTORICO_ABERTURA_CAMARA_ITEM I2
               ON I2.ID_HISTORICO_ABERTURA_CAMARA = I1.ID_HISTORICO_ABERTURA_CAMARA
            WHERE I1.ID_REGISTRO_ABATE = ?1)
SELECT 1 KIND, X.ID_REGISTRO_ABATE, RD.BANDA, RD.ID_DESTINO_ABATE, D.ID_DESTINO_ABATE, D.SIGLA,
       D.PRIORIDADE ORDEM
  FROM X
  LEFT JOIN REGISTRO_ABATE_DESTINO RD ON RD.ID_REGISTRO_ABATE = X.ID_REGISTRO_ABATE
  LEFT JOIN DESTINO_ABATE D ON D.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE
UNION ALL
SELECT 2, X.ID_REGISTRO_ABATE, A.BANDA, A.CODIGO, NULL, A.PONTO_CONTROLE, A.CODIGO
  FROM X
  LEFT JOIN HISTORICO_ANOMALIA A ON A.ID_REGISTRO_ABATE = X.ID_REGISTRO_ABATE
 ORDER BY 1, 2, 7, 6
