SELECT /*PRG#8431*/ DISTINCT T.LOTE
  FROM (SELECT X.LOTE
          FROM (SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
                       L.SEQUENCIA LOTE
                  FROM VORNA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,
                       VORNA_PEC.REGISTRO_ABATE R,
                       VORNA_PEC.LOTE_ABATE L,
                       VORNA_PEC.DIA D,
                       VORNA_PEC.DESTINO_ABATE DA
                 WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                   AND R.ID_DIA = D.ID_DIA (+)
                   AND DA.ID_DESTINO_ABATE = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)
                   AND I.BANDA = 1
                   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA
                   AND (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR
                        ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR
                        (:SITUACAO = 2))
                   AND (((:FILTRARPROCEDENCIA = 1) AND DA.SIGLA IN (SELECT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = 3)) OR
                        (:FILTRARPROCEDENCIA = 0))
                   AND (((:FILTRARLOTE = 1) AND L.SEQUENCIA IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = 4)) OR
                        (:FILTRARLOTE = 0))
                UNION ALL
                SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
                       L.SEQUENCIA LOTE
                  FROM VORNA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,
                       VORNA_PEC.REGISTRO_ABATE R,
                       VORNA_PEC.LOTE_ABATE L,
                       VORNA_PEC.DIA D,
                       VORNA_PEC.DESTINO_ABATE DA
                 WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                   AND R.ID_DIA = D.ID_DIA (+)
                   AND DA.ID_DESTINO_ABATE = NVL(nvl(r.procedencia_ph_b,r.procedencia_ph), L.ID_DESTINO_ABATE)
                   AND I.BANDA = 2
                   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA
                   AND (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR
                        ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR
                        (:SITUACAO = 2))
                   AND (((:FILTRARPROCEDENCIA = 1) AND DA.SIGLA IN (SELECT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = 3)) OR
                        (:FILTRARPROCEDENCIA = 0))
                   AND (((:FILTRARLOTE = 1) AND L.SEQUENCIA IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = 4)) OR
                        (:FILTRARLOTE = 0))) X,
               VORNA_PEC.HISTORICO_ABERTURA_CAMARA H,
               VORNA_MAT.CAMARA C
         WHERE H.ID_HISTORICO_ABERTURA_CAMARA = NVL(X.ID_HISTORICO_ABERTURA_CAMARA,H.ID_HISTORICO_ABERTURA_CAMARA)
           AND H.ID_CAMARA = C.ID_CAMARA
           AND H.ID_CAMARA = :ID_CAMARA) T
 ORDER BY T.LOTE
