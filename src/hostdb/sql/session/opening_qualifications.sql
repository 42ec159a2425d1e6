-- The qualifications recorded for every registration of the openings that hold registration ?1,
-- each registration's rows in the order qualifications_of_half gives them. A registration without
-- any has one row with a NULL half; a row whose qualification is missing has a NULL key in D.
SELECT X.ID_REGISTRO_ABATE, RD.BANDA, RD.ID_DESTINO_ABATE, D.ID_DESTINO_ABATE, D.SIGLA
  FROM (SELECT DISTINCT I2.ID_REGISTRO_ABATE
          FROM HISTORICO_ABERTURA_CAMARA_ITEM I1
          JOIN HISTORICO_ABERTURA_CAMARA_ITEM I2
            ON I2.ID_HISTORICO_ABERTURA_CAMARA = I1.ID_HISTORICO_ABERTURA_CAMARA
         WHERE I1.ID_REGISTRO_ABATE = ?1) X
  LEFT JOIN REGISTRO_ABATE_DESTINO RD ON RD.ID_REGISTRO_ABATE = X.ID_REGISTRO_ABATE
  LEFT JOIN DESTINO_ABATE D ON D.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE
 ORDER BY X.ID_REGISTRO_ABATE, D.PRIORIDADE, D.SIGLA
