#include "burn/object_section.h"

#include <cstdint>
#include <optional>

#include "platform/decimal_text.h"

namespace vn {

namespace {

constexpr std::uint32_t kLastAddress = 0xFFFF;  // controller memory is addressed with 16 bits

}  // namespace

BurnRejection ObjectSectionWriter::TakeLine(std::string_view line) {
  const XcfgEntry entry = SplitXcfgEntry(line);
  // Exact words: "OBJECT_ADDRESS " with a blank before "=" is no address line.
  if (entry.key == "OBJECT_ADDRESS") return TakeAddress(entry.valueText);
  if (entry.key == "OBJECT_SIZE") return TakeSize(entry.valueText);
  const std::optional<DataLineKey> key = ParseDataLineKey(entry.key);
  if (!key) return BurnRejection::MalformedDataLine;
  return TakeData(*key, entry.valueText);
}

BurnRejection ObjectSectionWriter::TakeAddress(std::string_view valueText) {
  if (expected_ != Expected::Address) return BurnRejection::LineOutOfOrder;
  // A number beyond 16 bits is refused: cut to its low bits it would put the
  // object somewhere else in controller memory.
  const std::optional<std::uint32_t> address = ReadWholeDecimal(valueText, kLastAddress);
  if (!address) return BurnRejection::AddressInvalid;
  block_->SetAddress(static_cast<std::uint16_t>(*address));
  expected_ = Expected::Size;
  return BurnRejection::None;
}

BurnRejection ObjectSectionWriter::TakeSize(std::string_view valueText) {
  if (expected_ != Expected::Size) return BurnRejection::LineOutOfOrder;
  const std::optional<std::uint32_t> size = ReadWholeDecimal(valueText, ObjectImage::kDataCapacity);
  if (!size) return BurnRejection::SizeInvalid;
  // The burn writes the object from its address upwards; past the last
  // address the writes would wrap round to address 0.
  if (block_->Address() + *size > kLastAddress + 1) return BurnRejection::ObjectPastMemoryEnd;
  block_->SetSize(*size);
  expected_ = *size == 0 ? Expected::Nothing : Expected::Data;
  return BurnRejection::None;
}

// Width 1 stores the value as one byte, width 2 as its low and then its high
// byte. A value that does not fit its width is refused, never cut.
BurnRejection ObjectSectionWriter::TakeData(const DataLineKey& key, std::string_view valueText) {
  if (expected_ != Expected::Data) return BurnRejection::LineOutOfOrder;
  if (key.offset != stored_) return BurnRejection::OffsetMismatch;
  if (stored_ + key.width > block_->Size()) return BurnRejection::DataBeyondSize;
  const std::uint32_t largest = (1u << (8 * key.width)) - 1;
  const std::optional<std::uint32_t> value = ReadWholeDecimal(valueText, largest);
  if (!value) return BurnRejection::DataInvalid;
  for (std::uint8_t i = 0; i < key.width; ++i) {
    block_->SetDataByte(stored_ + i, static_cast<std::uint8_t>(*value >> (8 * i)));
  }
  stored_ += key.width;
  if (stored_ == block_->Size()) expected_ = Expected::Nothing;
  return BurnRejection::None;
}

}  // namespace vn
