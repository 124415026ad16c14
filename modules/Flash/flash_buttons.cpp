#include "flash_buttons.h"

#include <utility>

#include "swfkit/actions.h"
#include "swfkit/basic_records.h"
#include "swfkit/buttons.h"
#include "swfkit/cxform.h"
#include "swfkit/display_tags.h"
#include "swfkit/movie.h"
#include "swfkit/shape_records.h"
#include "swfkit/shapes.h"

namespace lm::flash {

using namespace lm::swf;

namespace {

// The transition from pressed over the button to released over it.
constexpr uint16_t kReleaseCondition = 6;
constexpr uint32_t kHotAreaLineTwips = 20;

SwfButtonRecord* StateRecord(uint8_t hit, uint8_t down, uint8_t over, uint8_t up, uint16_t id) {
  return new SwfButtonRecord(hit, down, over, up, id, 1, new SwfMatrix,
                             new SwfCxformWithAlpha(0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

}  // namespace

void TamboraButton::SetHotArea(std::vector<Point> polygon) {
  hotArea_.clear();
  if (polygon.size() < 3) return;
  if (polygon.size() > kMaxHotAreaPoints) {
    std::vector<Point> thinned;
    thinned.reserve(kMaxHotAreaPoints);
    const size_t last = polygon.size() - 1;
    for (size_t i = 0; i < kMaxHotAreaPoints; ++i) thinned.push_back(polygon[i * last / (kMaxHotAreaPoints - 1)]);
    polygon = std::move(thinned);
  }
  hotArea_ = std::move(polygon);
}

SwfDefineShape3* TamboraButton::BuildHotAreaShape() const {
  if (hotArea_.empty()) return nullptr;
  auto* shape = new SwfDefineShape3(new SwfRect(0, 0, 16383, 16383));
  const uint32_t fill = shape->AddSolidFill(new SwfRgb(255, 255, 255));
  const uint32_t line = shape->AddLineStyle(kHotAreaLineTwips, new SwfRgb(255, 0, 0));
  shape->Finish();
  shape->AddShapeRecord(new SwfStyleChangeRecord(0, 1, 1, 0, 0, 0, 0, 0, fill, line, nullptr, nullptr));
  TwipPoint current = ToTwips(hotArea_[0]);
  shape->AddShapeRecord(new SwfStyleChangeRecord(0, 0, 0, 0, 1, current.x, current.y, 0, 0, 0, nullptr, nullptr));
  for (size_t i = 1; i < hotArea_.size(); ++i) {
    const TwipPoint to = ToTwips(hotArea_[i]);
    if (to == current) continue;
    AddStraightEdges(*shape, current, to);
    current = to;
  }
  shape->AddShapeRecord(new SwfEndShapeRecord);
  return shape;
}

bool TamboraButton::Emit(SwfMovie& target, ShapeContext& context) const {
  // The shape and the button take two ids, the placement one depth; numbers
  // past the 16 bits would name earlier characters.
  if (context.nextDepth == UINT16_MAX || GetCharacterIdCounter() >= UINT16_MAX - 2) {
    ++context.shapesLeftOut;
    return false;
  }
  SwfDefineShape3* hit = BuildHotAreaShape();
  if (hit != nullptr) target.AddTag(hit);
  // A missing over or down picture shows the normal one.
  const uint16_t over = overId_ != kNoPicture ? overId_ : upId_;
  const uint16_t down = downId_ != kNoPicture ? downId_ : upId_;
  auto* button = new SwfDefineButton2(0);
  button->AddButtonRecord(StateRecord(0, 0, 0, 1, upId_));
  button->AddButtonRecord(StateRecord(0, 0, 1, 0, over));
  button->AddButtonRecord(StateRecord(0, 1, 0, 0, down));
  button->AddButtonRecord(StateRecord(1, 0, 0, 0, hit != nullptr ? hit->GetCharacterId() : upId_));
  // A button without a link only shows its states: opening an empty
  // address would reload the page it is on.
  if (!url_.empty()) {
    auto* action = new SwfButtonCondAction;
    action->SetCondition(kReleaseCondition);
    action->AddAction(new SwfActionGetUrl(new SwfString(std::string_view(url_)), new SwfString("")));
    button->AddCondAction(action);
  }
  const uint16_t id = button->GetCharacterId();
  target.AddTag(button);
  target.AddTag(new SwfPlaceObject2(0, 1, 1, 0, context.nextDepth++, id, nullptr, nullptr, 0, nullptr, 0));
  return true;
}

}  // namespace lm::flash
