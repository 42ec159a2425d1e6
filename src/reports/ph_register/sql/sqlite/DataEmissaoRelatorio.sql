select data_emissao_relatorio
  from parametros
  where codigo_empresa = :codigo_empresa
