#pragma once

namespace r10::integration {

// JSON type in which a mapped field is sent to the traceability service. The ordinal values
// (0 to 6) are part of the vocabulary shared with the rest of the product.
enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

} // namespace r10::integration
