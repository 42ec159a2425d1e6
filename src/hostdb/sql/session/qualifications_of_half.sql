-- ?2 = 'A' or 'B': the qualifications recorded for that half. Anything else (the whole carcass):
-- those recorded for half A that are also recorded for half B.
SELECT D.SIGLA
  FROM REGISTRO_ABATE_DESTINO RD
  JOIN DESTINO_ABATE D ON D.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE
 WHERE RD.ID_REGISTRO_ABATE = ?1
   AND RD.BANDA = CASE WHEN ?2 IN ('A', 'B') THEN ?2 ELSE 'A' END
   AND (?2 IN ('A', 'B')
        OR EXISTS (SELECT 1
                     FROM REGISTRO_ABATE_DESTINO RB
                    WHERE RB.ID_REGISTRO_ABATE = RD.ID_REGISTRO_ABATE
                      AND RB.BANDA = 'B'
                      AND RB.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE))
 ORDER BY D.PRIORIDADE, D.SIGLA
