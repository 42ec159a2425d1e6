#pragma once

#include "integration/FieldMap.h"

namespace r10::integration {

// The module-wide field maps that tie dataset columns to the JSON keys of the traceability
// service ECOTRACE. They exist from the module's load to its unload (null references outside
// that time) and do not change in between; nothing in this module reads them.
//
// The references are plain pointers, the maps owned inside buildFieldMaps' storage: the module's
// load and unload run while the library is initialised and finalised, when namespace-scope
// objects with constructors or destructors of their own may not exist yet, or no longer.
extern const FieldMap* MapaEscalaAbate;
extern const FieldMap* MapaNotaFiscalProdutor;
extern const FieldMap* MapaIndividuo;
extern const FieldMap* MapaCarcacaPesoLote;
extern const FieldMap* MapaCarcacaPeso;
extern const FieldMap* MapaCarcacaLote;
extern const FieldMap* MapaFornecedorSequencia;
extern const FieldMap* MapaLadoCarcaca;

// Builds the eight maps in the order above, each filled in its fixed order, every entry added
// under its dataset column name. Part of the module load.
void buildFieldMaps();
// Releases every map; each reference is cleared before its map and entries are destroyed.
// Part of the module unload.
void releaseFieldMaps();

} // namespace r10::integration
