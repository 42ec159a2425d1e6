select /*PRG#8431*/ *
  from (select l.id_linha_producao,
               l.codigo_empresa,
               l.descricao,
               decode(l.codigo_empresa, GET_EMPRESA(), 1, 2) campo_ordem
          from LINHA_PRODUCAO l
          join EMPRESA e on l.codigo_empresa = e.codigo_empresa
         where l.Ativa=1
           and PERMISSAO_EMPRESA( e.codigo_empresa) = 1
           and l.tipo_processo = 'M')
 order by campo_ordem, descricao
