-- ?3 = 'A' or 'B': the codes of that half. Anything else (the whole carcass): of either half.
SELECT DISTINCT CODIGO
  FROM HISTORICO_ANOMALIA
 WHERE ID_REGISTRO_ABATE = ?1
   AND PONTO_CONTROLE = ?2
   AND (BANDA = ?3 OR ?3 IS NULL OR ?3 NOT IN ('A', 'B'))
 ORDER BY CODIGO
