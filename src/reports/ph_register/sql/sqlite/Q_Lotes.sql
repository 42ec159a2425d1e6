-- X's opening is never NULL (it is the bound one), so Oracle's NVL on it is left out: H is then
-- read by its key instead of through every opening of the chamber.
SELECT /*PRG#8431*/ DISTINCT T.LOTE
  FROM (SELECT X.LOTE
          FROM (SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
                       L.SEQUENCIA LOTE
                  FROM HISTORICO_ABERTURA_CAMARA_ITEM I
                  JOIN REGISTRO_ABATE R ON I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                  JOIN LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                  LEFT JOIN DIA D ON R.ID_DIA = D.ID_DIA
                  JOIN DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)
                 WHERE I.BANDA = 1
                   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA
                   AND (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR
                        ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR
                        (:SITUACAO = 2))
                   AND (((:FILTRARPROCEDENCIA = 1) AND DA.SIGLA IN (SELECT CARACTER FROM CLAUSULA_IN WHERE CHAVE = 3)) OR
                        (:FILTRARPROCEDENCIA = 0))
                   AND (((:FILTRARLOTE = 1) AND L.SEQUENCIA IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 4)) OR
                        (:FILTRARLOTE = 0))
                UNION ALL
                SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
                       L.SEQUENCIA LOTE
                  FROM HISTORICO_ABERTURA_CAMARA_ITEM I
                  JOIN REGISTRO_ABATE R ON I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                  JOIN LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                  LEFT JOIN DIA D ON R.ID_DIA = D.ID_DIA
                  JOIN DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = NVL(nvl(r.procedencia_ph_b,r.procedencia_ph), L.ID_DESTINO_ABATE)
                 WHERE I.BANDA = 2
                   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA
                   AND (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR
                        ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR
                        (:SITUACAO = 2))
                   AND (((:FILTRARPROCEDENCIA = 1) AND DA.SIGLA IN (SELECT CARACTER FROM CLAUSULA_IN WHERE CHAVE = 3)) OR
                        (:FILTRARPROCEDENCIA = 0))
                   AND (((:FILTRARLOTE = 1) AND L.SEQUENCIA IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 4)) OR
                        (:FILTRARLOTE = 0))) X
          JOIN HISTORICO_ABERTURA_CAMARA H
            ON H.ID_HISTORICO_ABERTURA_CAMARA = X.ID_HISTORICO_ABERTURA_CAMARA
          JOIN CAMARA C ON H.ID_CAMARA = C.ID_CAMARA
         WHERE H.ID_CAMARA = :ID_CAMARA) T
 ORDER BY T.LOTE
