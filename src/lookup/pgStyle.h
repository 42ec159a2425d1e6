#pragma once

namespace r10::lookup {

// Style of a lookup: the grid alone, or the grid with the search bar.
enum pgStyle { pgSingle, pgWordSearch };

} // namespace r10::lookup
