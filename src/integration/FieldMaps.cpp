/*
 * Fills the field maps at module load and tears them down at unload. The contents sit in constant
 * tables of column, type and JSON key, and Maps ties each table to the namespace-scope pointer
 * that publishes its map. buildFieldMaps() turns every table row into an entry, publishes the
 * finished map through its pointer and hands the ownership to storage(); releaseFieldMaps() walks
 * the same list to undo both. A further map needs a pointer, a table and a line in Maps; loops and
 * storage size follow from that.
 */
#include "integration/FieldMaps.h"

#include <iterator>
#include <memory>

namespace r10::integration {

// Null by constant initialisation, so these pointers can be assigned before constructors of
// namespace-scope objects have run. They do not own the maps; storage() does.
const FieldMap* MapaEscalaAbate = nullptr;
const FieldMap* MapaNotaFiscalProdutor = nullptr;
const FieldMap* MapaIndividuo = nullptr;
const FieldMap* MapaCarcacaPesoLote = nullptr;
const FieldMap* MapaCarcacaPeso = nullptr;
const FieldMap* MapaCarcacaLote = nullptr;
const FieldMap* MapaFornecedorSequencia = nullptr;
const FieldMap* MapaLadoCarcaca = nullptr;

namespace {

struct FieldRow {
    const char* column;
    TJSONTipoCampo type;
    const char* key;
};

// Five rows have the column " ", so the column name is not unique in this table, while each JSON
// key is. Column names are local to a map: SEQUENCIA feeds nr_escala_abate as a string here, but
// in_nr_sequencial as an integer in the MapaCarcaca tables.
const FieldRow MapaEscalaAbateFields[] = {
    {"NUMERO_ORDEM_PRODUCAO", tpString, "nr_op"},
    {"DATA_ABATE", tpDate, "dt_abate"},
    {"CNPJ_FRIGORIFICO", tpString, "cnpj_emp_destino"},
    {"PROPRIEDADE_RURAL", tpString, "faz_nome"},
    {"NUMERO_CAR", tpString, "faz_num_car"},
    {"INCRA", tpString, "faz_num_incra"},
    {" ", tpString, "faz_num_lar_lau"},
    {" ", tpString, "faz_num_licenca_ambiental"},
    {" ", tpString, "faz_num_licenca_operacao"},
    {"NIRF", tpString, "faz_num_nirf"},
    {" ", tpString, "faz_num_sisbov"},
    {"PROPRIEDADE_ENDERECO", tpString, "faz_endereco"},
    {"PROPRIEDADE_CIDADE", tpString, "faz_cidade"},
    {"PROPRIEDADE_ESTADO", tpString, "faz_estado"},
    {"PROPRIEDADE_CEP", tpString, "faz_cep"},
    {"ID_LOTE_ECOTRACE", tpString, "nr_lote_abate"},
    {"SEQUENCIA", tpString, "nr_escala_abate"},
    {"SEQUENCIA_INICIAL_LOTE", tpString, "nr_seq_abate"},
    {"CURRAIS", tpString, "nr_currais"},
    {"SIGLA", tpString, "mercado"},
    {"QUANTIDADE", tpInteger, "qtde"},
    {"ESPECIE", tpString, "tipo_animal"},
    {"GTAS", tpString, "gtas"},
    {"NOME_PRODUTOR", tpString, "prod_nome_razaosocial"},
    {"CNPJ_PROPRIEDADE", tpString, "prod_cpf_cnpj"},
    {"INSCRICAO_PRODUTOR", tpString, "prod_num_ie"},
    {"NUMERO_RG", tpString, "prod_rg"},
    {"RG_ORGAO_EMISSOR", tpString, "prod_rg_orgaoemissor"},
    {"DATA_NASCIMENTO_FORNECEDOR", tpDate, "prod_dt_nascimento"},
    {"ENDERECO", tpString, "prod_endereco"},
    {"CIDADE", tpString, "prod_cidade"},
    {"UF", tpString, "prod_estado"},
    {"CEP", tpString, "prod_cep"},
    {"E_MAIL", tpString, "prod_email"},
    {" ", tpDate, "dt_alteracao_escala"},
    {"NUMERO_MONITORAMENTO_TAC", tpString, "id_monitoramento"},
};

const FieldRow MapaNotaFiscalProdutorFields[] = {
    {"CHAVE_ACESSO", tpString, "chave"},
    {"NUMERO_NOTA_FISCAL_PRODUTOR", tpString, "numero"},
    {"SERIE", tpString, "serie"},
};

// The type does not follow from the name: id_empresa_abate is tpString and id_destino_mercado
// tpNumeric, whereas id_destino_abate is tpInteger.
const FieldRow MapaIndividuoFields[] = {
    {"id_acabamento", tpInteger, "in_id_acabamento"},
    {"id_conformacao", tpInteger, "in_id_conformacao"},
    {"id_contusao", tpInteger, "in_flag_contusao"},
    {"data_abate", tpDate, "in_dt_abate"},
    {"id_destino_abate", tpInteger, "in_id_destino_abate"},
    {"id_destino_mercado", tpNumeric, "in_id_destino_mercado"},
    {"st_genero_animal", tpString, "in_st_genero_animal"},
    {"st_forn_cpf_cnpj", tpString, "in_st_forn_cpf_cnpj"},
    {"id_escala_abate", tpInteger, "in_nr_escala_abate"},
    {"id_empresa_abate", tpString, "in_id_empresa_abate"},
    {"st_forn_ie", tpString, "in_st_forn_ie"},
    {"id_status_integracao", tpInteger, "in_id_status_integracao"},
    {"nr_banda", tpInteger, "in_nr_banda"},
    {"id_maturidade", tpInteger, "in_id_maturidade"},
    {"nr_lote_abate", tpString, "in_nr_lote_abate"},
    {"id_raca", tpInteger, "in_id_raca"},
    {"nr_sequencial", tpInteger, "in_nr_sequencial"},
    {"nr_sequencial_final", tpInteger, "in_nr_sequencial_final"},
    {"st_sisbov", tpString, "in_st_sisbov"},
    {"st_chip", tpString, "in_st_chip"},
    {"peso", tpNumeric, "in_peso"},
    {"in_dif", tpString, "in_dif"},
    {"cod_barra_ind", tpString, "in_cod_barra_ind"},
};

// DATA_ABATE, SEQUENCIA and CARCACA are repeated in the next two tables, which carry PESO alone
// and ID_LOTE_ECOTRACE alone; a change to a shared row has to be made in all three.
const FieldRow MapaCarcacaPesoLoteFields[] = {
    {"DATA_ABATE", tpDate, "in_dt_abate"},
    {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
    {"CARCACA", tpInteger, "in_nr_banda"},
    {"PESO", tpNumeric, "in_peso"},
    {"ID_LOTE_ECOTRACE", tpString, "in_nr_lote_abate"},
};

const FieldRow MapaCarcacaPesoFields[] = {
    {"DATA_ABATE", tpDate, "in_dt_abate"},
    {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
    {"CARCACA", tpInteger, "in_nr_banda"},
    {"PESO", tpNumeric, "in_peso"},
};

const FieldRow MapaCarcacaLoteFields[] = {
    {"DATA_ABATE", tpDate, "in_dt_abate"},
    {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
    {"CARCACA", tpInteger, "in_nr_banda"},
    {"ID_LOTE_ECOTRACE", tpString, "in_nr_lote_abate"},
};

const FieldRow MapaFornecedorSequenciaFields[] = {
    {"data_abate", tpDate, "v_dt_abate"},
    {"st_forn_cpf_cnpj", tpString, "v_forn_cpf_cnpj"},
    {"st_forn_ie", tpString, "v_forn_ie"},
    {"forn_nfs", tpString, "v_forn_nfes"},
    {"nr_lote_abate", tpString, "v_nr_lote_abate"},
    {"nr_sequencial", tpInteger, "v_nr_sequencial"},
    {"nr_sequencial_final", tpInteger, "v_nr_sequencial_final"},
    {"id_escala_abate", tpInteger, "v_nr_escala_abate"},
};

const FieldRow MapaLadoCarcacaFields[] = {
    {"dt_abate", tpDate, "in_dt_abate"},
    {"nr_sequencial", tpInteger, "in_nr_sequencial"},
    {"nr_lote_abate", tpString, "in_nr_lote_abate"},
    {"nr_lado", tpInteger, "in_nr_lado"},
};

// map is a reference to one of the pointers above, so an assignment through a const MapTable still
// changes that pointer. first and last form a half-open range: last is one past the final row and
// is not read.
struct MapTable {
    const FieldMap*& map;
    const FieldRow* first;
    const FieldRow* last;
};

// The maps in their fixed order.
const MapTable Maps[] = {
    {MapaEscalaAbate, std::begin(MapaEscalaAbateFields), std::end(MapaEscalaAbateFields)},
    {MapaNotaFiscalProdutor, std::begin(MapaNotaFiscalProdutorFields),
     std::end(MapaNotaFiscalProdutorFields)},
    {MapaIndividuo, std::begin(MapaIndividuoFields), std::end(MapaIndividuoFields)},
    {MapaCarcacaPesoLote, std::begin(MapaCarcacaPesoLoteFields), std::end(MapaCarcacaPesoLoteFields)},
    {MapaCarcacaPeso, std::begin(MapaCarcacaPesoFields), std::end(MapaCarcacaPesoFields)},
    {MapaCarcacaLote, std::begin(MapaCarcacaLoteFields), std::end(MapaCarcacaLoteFields)},
    {MapaFornecedorSequencia, std::begin(MapaFornecedorSequenciaFields),
     std::end(MapaFornecedorSequenciaFields)},
    {MapaLadoCarcaca, std::begin(MapaLadoCarcacaFields), std::end(MapaLadoCarcacaFields)},
};

constexpr int MapCount = int(std::size(Maps));

// The maps themselves, in the order of Maps. A function-local object: made by the first build,
// during the module's load, it outlives the module's unload.
std::unique_ptr<FieldMap>* storage() {
    static std::unique_ptr<FieldMap> maps[MapCount];
    return maps;
}

} // namespace

// Each map is filled in a local owner before it is published: if adding an entry throws, the
// unfinished map is destroyed and its pointer keeps its former value.
void buildFieldMaps() {
    for (int i = 0; i < MapCount; ++i) {
        auto map = std::make_unique<FieldMap>();
        for (const FieldRow* field = Maps[i].first; field != Maps[i].last; ++field) {
            const QString column = QLatin1String(field->column);
            // The column name serves twice, as the name the entry is filed under and as the
            // entry's own dataset column: {"SERIE", tpString, "serie"} files under SERIE an entry
            // tying SERIE to serie.
            map->add(column, TDeDadosParaJSON::Create(column, QLatin1String(field->key), field->type));
        }
        // Assigned before the slot takes ownership: moving the unique_ptr leaves the map's address
        // unchanged, and on a repeated build the slot destroys the old map when the pointer
        // already names the new one.
        Maps[i].map = map.get();
        storage()[i] = std::move(map);
    }
}

// Can run without a build before it, or twice: clearing a null pointer and resetting an empty slot
// change nothing.
void releaseFieldMaps() {
    for (int i = 0; i < MapCount; ++i) {
        Maps[i].map = nullptr;
        storage()[i].reset();
    }
}

} // namespace r10::integration
