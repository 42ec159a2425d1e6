-- X's opening is never NULL (it is the bound one), so Oracle's NVL on it is left out: H is then
-- read by its key instead of through every opening of the chamber.
-- Oracle's || treats NULL as an empty text, SQLite's yields NULL: nullable operands are wrapped.
-- The two texts of a half carcass (STATUS and ANOMALIAS, each a sub-query per half) are computed
-- after the ordering, as rows are read: T sorts only the plain columns and what the texts are made
-- of, so the first row of an opening of thousands of halves comes back at once. T keeps the order
-- of the Oracle text; its LIMIT -1 keeps SQLite from merging it into the DISTINCT (which would
-- compute both texts of every half before sorting). DISTINCT is over the same columns as there.
SELECT /*PRG#8431*/ DISTINCT
       T.ID_CAMARA,
       T.CODIGO_CAMARA,
       T.DESCRICAO_CAMARA,
       T.LOTE,
       T.SEQUENCIAL,
       T.BANDA,
       T.NUMERO_DIA,
       T.VALOR_PH,
       T.STATUS1,
       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,CONCATENA_DESTINO(T.ID_REGISTRO_ABATE, T.LADOS)),1,100) STATUS,
       T.SEQUENCIA_ABATE,
       T.CLASSIFICACAO_RASTREABILIDADE,
       T.PROCEDENCIA,
       CONCATENA_ANOMALIAS_PONTO_CTRL(T.ID_REGISTRO_ABATE, 'PH', 0, 0, T.LADOS) ANOMALIAS
  FROM (SELECT H.ID_CAMARA,
               C.CODIGO_CAMARA,
               IFNULL(C.NUMERO_CAMARA,'')||' - '||IFNULL(C.DESCRICAO,'') DESCRICAO_CAMARA,
               X.*
          FROM (SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
                       L.SEQUENCIA LOTE,
                       R.SEQUENCIA_ABATE SEQUENCIAL,
                       DECODE(I.BANDA,1,'A','B') BANDA,
                       NVL(D.NUMERO_DIA,R.NUMERO_BRINCO) NUMERO_DIA,
                       I.VALOR_PH,
                       I.RESULTADO_CLASSIFICACAO STATUS1,
                       T.GRAXARIA,
                       T.MOTIVO_DESCLASSIFICACAO,
                       R.ID_REGISTRO_ABATE,
                       DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(I.BANDA,1,'A','B') , 'AB') LADOS,
                       IFNULL(R.SEQUENCIA_ABATE,'') ||'-'||DECODE(I.BANDA,1,'A','B') SEQUENCIA_ABATE,
                       DA.CLASSIFICACAO_RASTREABILIDADE,
                       DA.SIGLA PROCEDENCIA
                  FROM HISTORICO_ABERTURA_CAMARA_ITEM I
                  JOIN REGISTRO_ABATE R ON I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                  JOIN LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                  LEFT JOIN DIA D ON R.ID_DIA = D.ID_DIA
                  JOIN TIPIFICACAO_GADO T ON R.ID_TIPIFICACAO = T.ID_TIPIFICACAO_GADO
                  LEFT JOIN PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA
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
                       L.SEQUENCIA LOTE,
                       R.SEQUENCIA_ABATE SEQUENCIAL,
                       DECODE(I.BANDA,1,'A','B') BANDA,
                       NVL(D.NUMERO_DIA,R.NUMERO_BRINCO) NUMERO_DIA,
                       I.VALOR_PH,
                       I.RESULTADO_CLASSIFICACAO STATUS1,
                       T.GRAXARIA,
                       T.MOTIVO_DESCLASSIFICACAO,
                       R.ID_REGISTRO_ABATE,
                       DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(I.BANDA,1,'A','B') , 'AB') LADOS,
                       IFNULL(R.SEQUENCIA_ABATE,'') ||'-'||DECODE(I.BANDA,1,'A','B') SEQUENCIA_ABATE,
                       DA.CLASSIFICACAO_RASTREABILIDADE,
                       DA.SIGLA PROCEDENCIA
                  FROM HISTORICO_ABERTURA_CAMARA_ITEM I
                  JOIN REGISTRO_ABATE R ON I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
                  JOIN LOTE_ABATE L ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                  LEFT JOIN DIA D ON R.ID_DIA = D.ID_DIA
                  JOIN TIPIFICACAO_GADO T ON R.ID_TIPIFICACAO = T.ID_TIPIFICACAO_GADO
                  LEFT JOIN PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA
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
         WHERE H.ID_CAMARA = :ID_CAMARA
         ORDER BY X.LOTE, X.SEQUENCIAL, X.BANDA
         LIMIT -1) T
