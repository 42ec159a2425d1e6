select /*PRG#8431*/ *
  from (select l.id_linha_producao,
               l.codigo_empresa,
               l.descricao,
               decode(l.codigo_empresa, VORNA.PKG_VORNA.Get_Empresa, 1, 2) campo_ordem
          from VORNA_PCP.LINHA_PRODUCAO l,
               VORNA_FIS.EMPRESA e
         where l.codigo_empresa = e.codigo_empresa
           and l.Ativa=1
           and VORNA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1
           and l.tipo_processo = 'M')
 order by campo_ordem, descricao
