select descricao
  from vorna_pcp.linha_producao
  where id_linha_producao = :id_linha_producao
