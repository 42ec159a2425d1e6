#pragma once

#include "platform/report/export/DataTable.h"

namespace r10::ph {

class PhRegisterData;

// The half carcasses of a pH register as data: one row per half carcass the report prints, in the
// order it prints them (chamber openings as cds_Relatorio lists them, then each opening's halves
// as cds_RelatorioItem does), with the chamber, the opening time and the columns of the printed
// table.
class HalfCarcassTable {
public:
    // Reads the rows for the cds_Relatorio of the last PhRegisterReport::open (or
    // PhRegisterData::openRelatorio): re-runs each opening's statement with the same filter, as a
    // generation does. Database failures travel as r10::DatabaseError.
    static report::DataTable read(PhRegisterData& data);
};

} // namespace r10::ph
