-- Oracle's || treats NULL as an empty text, SQLite's yields NULL: nullable operands are wrapped.
select l.descricao descricao_linha,
       'Serviço de Inspeção Federal - ' ||
       case
         when l.sif is not null and l.local_producao is not null then
           l.sif||' - '||l.local_producao
         else
           (ifnull(emp.sif,'')||' - '|| nvl(l.local_producao,(ifnull(emp.cidade,'') || '-' || ifnull(emp.uf,''))))
       end sif,
       trim(user()) usuario
  from linha_producao l
  join empresa emp on l.codigo_empresa = emp.codigo_empresa
  where l.id_linha_producao = :id_linha_producao
