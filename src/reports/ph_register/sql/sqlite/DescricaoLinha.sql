select descricao
  from linha_producao
  where id_linha_producao = :id_linha_producao
