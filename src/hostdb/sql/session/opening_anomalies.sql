-- The anomaly codes recorded for every registration of the openings that hold registration ?1, at
-- every control point, each registration's codes in order. A registration without any has one
-- row with a NULL point.
SELECT X.ID_REGISTRO_ABATE, A.PONTO_CONTROLE, A.BANDA, A.CODIGO
  FROM (SELECT DISTINCT I2.ID_REGISTRO_ABATE
          FROM HISTORICO_ABERTURA_CAMARA_ITEM I1
          JOIN HISTORICO_ABERTURA_CAMARA_ITEM I2
            ON I2.ID_HISTORICO_ABERTURA_CAMARA = I1.ID_HISTORICO_ABERTURA_CAMARA
         WHERE I1.ID_REGISTRO_ABATE = ?1) X
  LEFT JOIN HISTORICO_ANOMALIA A ON A.ID_REGISTRO_ABATE = X.ID_REGISTRO_ABATE
 ORDER BY X.ID_REGISTRO_ABATE, A.CODIGO
