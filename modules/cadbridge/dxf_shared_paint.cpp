#include "dxf_shared_paint.h"

#include <map>
#include <string>

#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

// What the import holds a reference of, by what it was made from. The
// first object's ink or stroke is taken as the host made it for that object,
// so that every object gets what it would have got alone.
struct SharedPaint {
  DocumentRef document = 0;
  std::map<std::string, InkRef> penInks, fillInks;
  std::map<Fixed, StrokeRef> strokes;
};

SharedPaint& Kept() {
  static SharedPaint shared;
  return shared;
}

// What is kept for the current document: inks and strokes belong to theirs.
SharedPaint& Shared() {
  DocumentRef current = 0;
  if (Services().document->GetCurrentDocument(&current) != 0) current = 0;
  if (Kept().document != current) {
    ReleaseSharedPaint();
    Kept().document = current;
  }
  return Kept();
}

std::string KeyOf(const ColorRecord& colour) {
  return std::string(reinterpret_cast<const char*>(&colour), sizeof colour);
}

// The object's pen or fill ink of `colour`, from those kept or a new one
// that is kept then.
void ShareInk(bool pen, ObjectRef object, const ColorRecord& colour) {
  std::map<std::string, InkRef>& kept = pen ? Shared().penInks : Shared().fillInks;
  const std::string key = KeyOf(colour);
  if (const auto found = kept.find(key); found != kept.end()) {
    const InkRef ink = found->second;
    if ((pen ? Host().SetObjectPenInk(object, ink) : Host().SetObjectFillInk(object, ink)) == 0) return;
  }
  if (pen)
    Host().SetObjectPenInkData(object, kInkSolid, &colour, sizeof colour, "");
  else
    Host().SetObjectFillInkData(object, kInkSolid, &colour, sizeof colour, "");
  const InkRef made = pen ? Host().GetObjectPenInk(object) : Host().GetObjectFillInk(object);
  if (made == 0) return;
  Host().AddInkReference(made);
  if (const auto [at, added] = kept.emplace(key, made); !added) {
    Host().DropInkReference(at->second);
    at->second = made;
  }
}

}  // namespace

void SetSharedPenInk(ObjectRef object, const ColorRecord& colour) { ShareInk(true, object, colour); }

void SetSharedFillInk(ObjectRef object, const ColorRecord& colour) { ShareInk(false, object, colour); }

void SetSharedPlainStroke(ObjectRef object, Fixed width) {
  std::map<Fixed, StrokeRef>& kept = Shared().strokes;
  if (const auto found = kept.find(width); found != kept.end() && Host().SetObjectStroke(object, found->second) == 0)
    return;
  const Fixed stroke[8] = {width, width, 0, 0, 0, 0, 0, 0};
  static_assert(sizeof stroke == 32);
  Host().SetObjectStrokeData(object, kStrokePlain, stroke, sizeof stroke);
  const StrokeRef made = Host().GetObjectStroke(object);
  if (made == 0) return;
  Host().AddStrokeReference(made);
  if (const auto [at, added] = kept.emplace(width, made); !added) {
    Host().DropStrokeReference(at->second);
    at->second = made;
  }
}

void ReleaseSharedPaint() {
  SharedPaint& shared = Kept();
  for (auto* inks : {&shared.penInks, &shared.fillInks})
    for (const auto& [key, ink] : *inks) Host().DropInkReference(ink);
  for (const auto& [width, stroke] : shared.strokes) Host().DropStrokeReference(stroke);
  shared = SharedPaint{};
}

}  // namespace lm::cadbridge
