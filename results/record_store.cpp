/*
 * Joins the store's file name to a folder, and makes ids from four 32-bit random values, each
 * printed as eight lowercase hex digits.
 */
#include "results/record_store.h"

#include <cstdio>
#include <random>

#include "platform/paths.h"

namespace vn {

std::string RecordStorePath(const std::string& folder) { return JoinPath(folder, kRecordStoreName); }

std::string NewRecordId() {
  std::random_device source;
  std::string id;
  char hex[9];
  for (int part = 0; part < 4; ++part) {
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(source()));
    id += hex;
  }
  return id;
}

}  // namespace vn
