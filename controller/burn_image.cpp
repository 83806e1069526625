/*
 * Hands out the 64 blocks in order, one per object section, and counts the sections taken.
 */
#include "controller/burn_image.h"

namespace vn {

std::span<const ObjectImage, BurnImage::kBlockCount> BurnImage::Blocks() const { return blocks_; }

std::uint8_t BurnImage::SectionCount() const { return sectionCount_; }

ObjectImage* BurnImage::AddObjectSection() {
  // When the image is full this returns null without counting, so the count stays at most 64.
  if (sectionCount_ >= kBlockCount) return nullptr;
  return &blocks_[sectionCount_++];
}

void BurnImage::Clear() { *this = BurnImage{}; }

}  // namespace vn
