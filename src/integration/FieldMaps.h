#pragma once

#include "integration/FieldMap.h"

#include <memory>

namespace r10::integration {

// The module-wide field maps that tie dataset columns to the JSON keys of the traceability
// service ECOTRACE. They exist from the module's load to its unload (empty references outside
// that time) and do not change in between; nothing in this module reads them.
extern std::unique_ptr<FieldMap> MapaEscalaAbate;
extern std::unique_ptr<FieldMap> MapaNotaFiscalProdutor;
extern std::unique_ptr<FieldMap> MapaIndividuo;
extern std::unique_ptr<FieldMap> MapaCarcacaPesoLote;
extern std::unique_ptr<FieldMap> MapaCarcacaPeso;
extern std::unique_ptr<FieldMap> MapaCarcacaLote;
extern std::unique_ptr<FieldMap> MapaFornecedorSequencia;
extern std::unique_ptr<FieldMap> MapaLadoCarcaca;

// Builds the eight maps in the order above, each filled in its fixed order, every entry added
// under its dataset column name. Part of the module load.
void buildFieldMaps();
// Releases every map; each reference is cleared before its map and entries are destroyed.
// Part of the module unload.
void releaseFieldMaps();

} // namespace r10::integration
