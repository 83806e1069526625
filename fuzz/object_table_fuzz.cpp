// The object table parser on any information block and table bytes: lookups
// stay inside the table, and report-id owners really own their ids.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "controller/object_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Inputs too short for an information block are skipped; everything after the block is stored as
  // table bytes.
  if (size < vn::ObjectTable::kInformationBlockSize) return 0;
  vn::ObjectTable table;
  const std::span<const std::uint8_t> input(data, size);
  table.SetInformationBlock(input.first<vn::ObjectTable::kInformationBlockSize>());
  table.StoreTableBytes(vn::ObjectTable::kTableAddress, input.subspan(vn::ObjectTable::kInformationBlockSize));
  if (!table.Parse()) return 0;
  // For every possible report id, an owner's position must lie within the table and its id range
  // must cover the id.
  for (int id = 0; id < 256; ++id) {
    const std::uint8_t position = table.ObjectIndexForReportId(static_cast<std::uint8_t>(id));
    if (position > table.objectCount()) std::abort();
    if (position != 0) {
      const vn::ObjectEntry& entry = table.Entry(position);
      if (id < entry.lowestReportId || id > entry.highestReportId) std::abort();
    }
  }
  // Each well-known type's slot must point inside the table, and a present slot must point to an
  // entry of that same type.
  for (std::uint8_t type : vn::ObjectTable::kWellKnownTypes) {
    const vn::ObjectSlot slot = table.Slot(type);
    if (slot.position > table.objectCount()) std::abort();
    if (slot.present() && table.Entry(slot.position).type != type) std::abort();
  }
  return 0;
}
