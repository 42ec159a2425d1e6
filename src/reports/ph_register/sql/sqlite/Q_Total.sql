-- X's opening is never NULL (it is the bound one), so Oracle's NVL on it is left out: H is then
-- read by its key instead of through every opening of the chamber.
-- Oracle's || treats NULL as an empty text, SQLite's yields NULL: nullable operands are wrapped.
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
                               ifnull(to_char(l.sequencia,'00'),'')||'-'||ifnull(to_char(r.sequencia_abate,'0000'),'')||'-'||i.banda lote_seq_banda,
                               d.numero_dia,
                               i.valor_ph,
                               i.resultado_classificacao status1,
                               SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) status2,
                               i.banda,
                               DECODE(T.ID_TIPIFICACAO_GADO, NULL, 1, 0) sem_tipificacao
                          from historico_abertura_camara_item i
                          join registro_abate r on i.id_registro_abate = r.id_registro_abate
                          join lote_abate l on r.id_lote_abate = l.id_lote_abate
                          left join dia d on r.id_dia = d.id_dia
                          left join tipificacao_gado t on r.id_tipificacao = t.id_tipificacao_gado
                          join destino_abate da on da.id_destino_abate = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)
                         where i.banda = 1
                           and i.id_historico_abertura_camara = :id_historico_abertura_camara
                           and (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR
                                ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR
                                (:SITUACAO = 2))
                           and (((:FILTRARPROCEDENCIA = 1) AND DA.SIGLA IN (SELECT CARACTER FROM CLAUSULA_IN WHERE CHAVE = 3)) OR
                                (:FILTRARPROCEDENCIA = 0))
                           and (((:FILTRARLOTE = 1) AND L.SEQUENCIA IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 4)) OR
                                (:FILTRARLOTE = 0))
                        union all
                        select i.id_historico_abertura_camara,
                               ifnull(to_char(l.sequencia,'00'),'')||'-'||ifnull(to_char(r.sequencia_abate,'0000'),'')||'-'||i.banda lote_seq_banda,
                               d.numero_dia,
                               i.valor_ph,
                               i.resultado_classificacao status1,
                               SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) status2,
                               i.banda,
                               DECODE(T.ID_TIPIFICACAO_GADO, NULL, 1, 0) sem_tipificacao
                          from historico_abertura_camara_item i
                          join registro_abate r on i.id_registro_abate = r.id_registro_abate
                          join lote_abate l on r.id_lote_abate = l.id_lote_abate
                          left join dia d on r.id_dia = d.id_dia
                          left join tipificacao_gado t on r.id_tipificacao = t.id_tipificacao_gado
                          join destino_abate da on da.id_destino_abate = NVL(nvl(r.procedencia_ph_b,r.procedencia_ph), L.ID_DESTINO_ABATE)
                         where i.banda = 2
                           and i.id_historico_abertura_camara = :id_historico_abertura_camara
                           and (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR
                                ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR
                                (:SITUACAO = 2))
                           and (((:FILTRARPROCEDENCIA = 1) AND DA.SIGLA IN (SELECT CARACTER FROM CLAUSULA_IN WHERE CHAVE = 3)) OR
                                (:FILTRARPROCEDENCIA = 0))
                           and (((:FILTRARLOTE = 1) AND L.SEQUENCIA IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 4)) OR
                                (:FILTRARLOTE = 0))) x
                  join historico_abertura_camara h
                    on h.id_historico_abertura_camara = x.id_historico_abertura_camara
                 where h.id_camara = :id_camara) t
         group by status1, status2)
