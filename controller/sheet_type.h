// How the controller acquires: for a double-layer film ("GFF /GG /PG") or a
// single-layer one ("OGS /单层多点"); the CLI's --sheet names them 0 and 1.
#pragma once

namespace vn {

enum class SheetType { Gff = 0, Ogs = 1 };

}  // namespace vn
