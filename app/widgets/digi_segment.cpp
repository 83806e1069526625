/*
 * Keeps the outline and builds a parallel list of types, MoveTo for the first point and LineTo for
 * the rest. An empty outline leaves both lists empty.
 */
#include "app/widgets/digi_segment.h"

namespace vn::app {

DigiSegment::DigiSegment(std::vector<DigiPoint> outline) : points_(std::move(outline)) {
  types_.reserve(points_.size());
  for (std::size_t i = 0; i < points_.size(); ++i)
    types_.push_back(i == 0 ? DigiPointType::MoveTo : DigiPointType::LineTo);
}

}  // namespace vn::app
