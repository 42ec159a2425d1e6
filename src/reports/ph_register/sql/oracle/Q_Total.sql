select /*PRG#8431*/ status,
       situacao,
       quantidade,
       SUM(quantidade) over() qtde_total,
       sem_tipificacao
  from (select t.status2 status,
               decode(status1, 'EX', 'Número de Carcaças Aprovadas:', 'Número de Carcaças Reprovadas:') situacao,
               count(t.banda) quantidade,
               sum(t.sem_tipificacao) sem_tipificacao
          from (select DISTINCT x.*
                  from (select i.id_historico_abertura_camara,
                               to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||i.banda lote_seq_banda,
                               d.numero_dia,
                               i.valor_ph,
                               i.resultado_classificacao status1,
                               SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,VORNA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) status2,
                               i.banda,
                               DECODE(T.ID_TIPIFICACAO_GADO, NULL, 1, 0) sem_tipificacao
                          from vorna_pec.historico_abertura_camara_item i,
                               vorna_pec.registro_abate r,
                               vorna_pec.lote_abate l,
                               vorna_pec.dia d,
                               vorna_pec.destino_abate da,
                               vorna_pec.tipificacao_gado t
                         where i.id_registro_abate = r.id_registro_abate
                           and r.id_lote_abate = l.id_lote_abate
                           and r.id_dia = d.id_dia (+)
                           and r.id_tipificacao = t.id_tipificacao_gado (+)
                           and da.id_destino_abate = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)
                           and i.banda = 1
                           and i.id_historico_abertura_camara = :id_historico_abertura_camara
                           and (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR
                                ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR
                                (:SITUACAO = 2))
                           and (((:FILTRARPROCEDENCIA = 1) AND DA.SIGLA IN (SELECT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = 3)) OR
                                (:FILTRARPROCEDENCIA = 0))
                           and (((:FILTRARLOTE = 1) AND L.SEQUENCIA IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = 4)) OR
                                (:FILTRARLOTE = 0))
                        union all
                        select i.id_historico_abertura_camara,
                               to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||i.banda lote_seq_banda,
                               d.numero_dia,
                               i.valor_ph,
                               i.resultado_classificacao status1,
                               SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,VORNA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) status2,
                               i.banda,
                               DECODE(T.ID_TIPIFICACAO_GADO, NULL, 1, 0) sem_tipificacao
                          from vorna_pec.historico_abertura_camara_item i,
                               vorna_pec.registro_abate r,
                               vorna_pec.lote_abate l,
                               vorna_pec.dia d,
                               vorna_pec.destino_abate da,
                               vorna_pec.tipificacao_gado t
                         where i.id_registro_abate = r.id_registro_abate
                           and r.id_lote_abate = l.id_lote_abate
                           and r.id_dia = d.id_dia (+)
                           and r.id_tipificacao = t.id_tipificacao_gado (+)
                           and da.id_destino_abate = NVL(nvl(r.procedencia_ph_b,r.procedencia_ph), L.ID_DESTINO_ABATE)
                           and i.banda = 2
                           and i.id_historico_abertura_camara = :id_historico_abertura_camara
                           and (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR
                                ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR
                                (:SITUACAO = 2))
                           and (((:FILTRARPROCEDENCIA = 1) AND DA.SIGLA IN (SELECT CARACTER FROM VORNA.CLAUSULA_IN WHERE CHAVE = 3)) OR
                                (:FILTRARPROCEDENCIA = 0))
                           and (((:FILTRARLOTE = 1) AND L.SEQUENCIA IN (SELECT NUMERO FROM VORNA.CLAUSULA_IN WHERE CHAVE = 4)) OR
                                (:FILTRARLOTE = 0))) x,
                       vorna_pec.historico_abertura_camara h
                 where h.id_historico_abertura_camara = nvl(x.id_historico_abertura_camara,h.id_historico_abertura_camara)
                   and h.id_camara = :id_camara) t
         group by status1, status2)
