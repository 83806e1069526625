// The .xcfg parser: any bytes; an accepted image holds at least one object,
// never a block larger than a block can, never an object reaching past the
// last controller address and never two objects sharing a byte; a refused
// file leaves nothing to burn.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "burn/burn_file.h"

namespace {

bool Overlap(const vn::ObjectImage& a, const vn::ObjectImage& b) {
  if (a.Size() == 0 || b.Size() == 0) return false;
  return a.Address() < b.Address() + b.Size() && b.Address() < a.Address() + a.Size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vn::BurnImage image;
  const vn::BurnParseResult result =
      vn::ParseBurnBytes(std::string_view(reinterpret_cast<const char*>(data), size), image);
  if (!result && !(image == vn::BurnImage{})) std::abort();
  if (result && image.SectionCount() == 0) std::abort();
  if (image.SectionCount() > vn::BurnImage::kBlockCount) std::abort();
  const auto blocks = image.Blocks();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const vn::ObjectImage& block = blocks[i];
    if (block.Size() > vn::ObjectImage::kDataCapacity) std::abort();
    if (block.Data().size() != block.Size()) std::abort();
    if (block.Address() + block.Size() > 0x10000) std::abort();
    for (std::size_t j = 0; j < i; ++j)
      if (Overlap(blocks[j], block)) std::abort();
  }
  return 0;
}
