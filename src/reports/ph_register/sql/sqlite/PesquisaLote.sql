select 0 SEL,
       l.sequencia "Sequência",
       '( '||l.sequencia||' )'||ifnull(nome_pecuarista_lote(l.id_lote_abate),'')||' - '||ifnull(propriedade_rural_lote(l.id_lote_abate),'') "Propriedade Rural"
  from lote_abate l
  join ordem_compra_gado o on l.id_ordem_compra_gado = o.id_ordem_compra_gado
 where o.codigo_empresa = :codigo_empresa
   and l.data = :data_abate
   and not exists (select 1 from clausula_in c where c.chave = 4 and c.numero = l.sequencia)
 order by l.sequencia
