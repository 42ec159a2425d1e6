select l.descricao descricao_linha,
       'Serviço de Inspeção Federal - ' ||
       case
         when l.sif is not null and l.local_producao is not null then
           l.sif||' - '||l.local_producao
         else
           (emp.sif||' - '|| nvl(l.local_producao,(emp.cidade || '-' || emp.uf)))
       end sif,
       trim(user) usuario
  from vorna_pcp.linha_producao l,
       vorna_fis.empresa emp
  where l.id_linha_producao = :id_linha_producao
    and l.codigo_empresa = emp.codigo_empresa
