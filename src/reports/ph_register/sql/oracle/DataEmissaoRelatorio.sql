select data_emissao_relatorio
  from vorna_pec.parametros
  where codigo_empresa = :codigo_empresa
