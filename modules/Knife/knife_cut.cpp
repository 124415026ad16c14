// The cut of one object. The combination engine cuts the object's outline
// along the knife and tells whether the knife met its area; every piece is built
// with the host's object operations inside one undo group with the removal
// of the cut object, so a failure part way takes every piece back.
#include "knife_cut.h"

#include <cmath>
#include <optional>
#include <vector>

#include "combine.h"
#include "knife_outline.h"
#include "sdk/fourcc.h"
#include "sdk/gradient_records.h"
#include "sdk/ink_placement.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/group_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/suites/gradient.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::knife {
namespace {

// The flag bits a piece takes over from the cut object: how it prints, not
// what shape it is or whether someone holds it.
constexpr uint32_t kCopiedFlags =
    kObjectNoPrint | kObjectOverprintFill | kObjectOverprintPen | kObjectSpread | kObjectChoke | kObjectHidden;

constexpr uint32_t kGradientInkType = FourCC("ObFl");

// What every piece of one object takes over.
struct CutSource {
  ObjectRef object = -1;
  InkRef pen = 0;
  InkRef fill = 0;
  StrokeRef stroke = 0;
  uint32_t flags = 0;
  bool hasFillMatrix = false, hasPenMatrix = false, hasTransform = false;
  Matrix fillMatrix = kIdentityMatrix, penMatrix = kIdentityMatrix, inverseTransform = kIdentityMatrix;
  FixedRect frame{};  // the box its fills are laid in
  InkPlacement fillPlacement{}, penPlacement{};
  std::optional<int32_t> level, option, extra;
};

// Engine results, freed when the scope ends.
struct Results {
  CombinePath* paths = nullptr;
  int32_t count = 0;
  ~Results() { FreeCombineResults(paths, count); }
  void Reset() {
    FreeCombineResults(paths, count);
    paths = nullptr;
    count = 0;
  }
};

int32_t AttributeSum(const CombinePath& path) {
  int32_t sum = 0;
  for (int32_t i = 0; i < path.attributeCount; ++i) sum += path.attributes[i];
  return sum;
}

int32_t PointCount(const CombinePath& path) {
  int32_t total = 0;
  for (int32_t i = 0; i < path.subpathCount; ++i) total += path.counts[i];
  return total;
}

// The piece's points in the host's 16.16 (v, h) order, through the
// document's inverted transformation when it has one.
std::vector<FixedPoint> PiecePoints(const CombinePath& piece, const Matrix* documentInverse) {
  const int32_t total = PointCount(piece);
  std::vector<FixedPoint> points(size_t(total > 0 ? total : 0));
  for (int32_t i = 0; i < total; ++i) {
    FixedPoint& p = points[size_t(i)];
    p = FixedPoint{DoubleToFixed(piece.points[2 * i + 1]), DoubleToFixed(piece.points[2 * i])};
    if (documentInverse != nullptr) Host().UntransformFixedPoint(&p, documentInverse);
  }
  return points;
}

// The host joins subpaths that start where the previous one ended into one
// outline; the piece is a filled area when every such outline returns to
// its start.
bool AllClosed(const CombinePath& piece) {
  const double* at = piece.points;
  const double* chainStart = at;
  for (int32_t s = 0; s < piece.subpathCount; ++s) {
    const int32_t n = piece.counts[s];
    if (n < 2) return false;
    const double* last = at + 2 * (n - 1);
    const double* next = s + 1 < piece.subpathCount ? at + 2 * n : nullptr;
    const bool joins = next != nullptr && next[0] == last[0] && next[1] == last[1];
    if (!joins) {
      if (chainStart[0] != last[0] || chainStart[1] != last[1]) return false;
      chainStart = next;
    }
    at += 2 * n;
  }
  return true;
}

// The matrix a piece's fill or pen gets: its own one relative to the cut
// object's frame, carried into the document's.
bool PieceMatrix(const CutSource& source, bool has, const Matrix& own, const Matrix& document, Matrix& out) {
  if (!source.hasTransform && !has) return false;
  Matrix m = has ? own : source.inverseTransform;
  if (source.hasTransform && has) Host().ConcatMatrix(&m, &source.inverseTransform);
  out = document;
  Host().ConcatMatrix(&out, &m);
  return true;
}

// A group's pieces are laid in the group's own frame: they get the inverse
// of its transformation.
void IntoGroupFrame(ObjectRef group, ObjectRef piece) {
  Matrix transform = kIdentityMatrix;
  if (Services().transform->GetObjectTransform(group, &transform) == 0) return;
  Fixed words[9];
  MatrixToFixedWords(transform, words);
  const Fixed identity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};
  if (std::equal(words, words + 9, identity)) return;
  Matrix inverse = kIdentityMatrix;
  if (InvertAffineMatrix(transform, inverse)) Services().object->TransformObject(piece, &inverse);
}

// One new path object with the source's inks, placed where the cut object
// is (or into its group at `index`). 0 and the piece, or a status.
int32_t CreatePiece(const std::vector<FixedPoint>& points, bool closed, const CutSource& source,
                    const ObjectPosition* position, ObjectRef group, int32_t index, ObjectRef* out) {
  *out = -1;
  const ObjectRef piece = Host().NewObject();
  if (piece == -1) return kResultOutOfMemory;
  int32_t status = Host().MakeObjectOfKind(kObjectBezier, piece);
  if (status == 0) status = Host().SetObjectPoints(piece, points.data(), int32_t(points.size()));
  if (status == 0) {
    Host().SetObjectFlags(piece, kObjectClosed, closed ? 1 : 0);
    Host().SetObjectFlags(piece, kCopiedFlags & source.flags, 1);
    if (source.fill != 0) status = Host().SetObjectFillInk(piece, source.fill);
  }
  if (status == 0 && source.pen != 0) status = Host().SetObjectPenInk(piece, source.pen);
  if (status == 0 && source.stroke != 0) status = Host().SetObjectStroke(piece, source.stroke);
  if (status == 0) {
    if (group != -1) {
      IntoGroupFrame(group, piece);
      status = Services().group->InsertChildAt(group, piece, index);
    } else if (position != nullptr) {
      status = Services().page->InsertObjectAt(position, piece);
    } else {
      status = Services().page->PlaceObjectAt(nullptr, piece);
    }
  }
  if (status != 0) {
    Host().DisposeObject(piece);
    return status;
  }
  *out = piece;
  return 0;
}

// The placements of the cut object, expressed for the piece so that its
// patterns stay where they were; a placement that cannot be measured is
// copied as it is.
int32_t PlacePieceInks(ObjectRef piece, const CutSource& source) {
  FixedRect frame{};
  Host().GetObjectFrame(piece, &frame);
  const InkPlacement fill = MapInkPlacement(source.frame, source.fillPlacement, frame).value_or(source.fillPlacement);
  const InkPlacement pen = MapInkPlacement(source.frame, source.penPlacement, frame).value_or(source.penPlacement);
  int32_t status = Host().SetFillPlacement(piece, &fill);
  if (status == 0) status = Host().SetPenPlacement(piece, &pen);
  return status;
}

int32_t CopyAttributes(ObjectRef piece, const CutSource& source) {
  ObjectAttributeService& attributes = *Services().objectAttribute;
  int32_t status = 0;
  if (source.level) status = attributes.SetAttributeLevel(piece, *source.level);
  if (status == 0 && source.option) status = attributes.SetAttributeOption(piece, *source.option);
  if (status == 0 && source.extra) status = attributes.SetAttributeExtra(piece, *source.extra);
  if (status == 0) status = attributes.CopyObjectAttributes(source.object, piece);
  return status;
}

// A gradient ink whose data holds its whole record: the suite reads no
// further than that.
bool IsWholeGradient(InkRef ink) {
  if (Host().GetInkType(ink) != kGradientInkType) return false;
  const void* data = Host().GetInkData(ink);
  const uint32_t size = Host().GetInkDataSize(ink);
  if (data == nullptr || size < kGradientHeaderSize) return false;
  const GradientInkHeader header = ReadGradientHeader(data);
  return header.stopCount >= 0 && GradientInkSize(uint64_t(header.stopCount)) <= size;
}

// The fill and pen matrices, placements, attributes and gradient of a new
// piece, which is then drawn again.
int32_t DressPiece(ObjectRef piece, const CutSource& source, const Matrix& document, ObjectRef group) {
  TransformService& transforms = *Services().transform;
  Matrix m;
  int32_t status = 0;
  if (PieceMatrix(source, source.hasFillMatrix, source.fillMatrix, document, m)) {
    status = transforms.SetFillMatrix(piece, &m);
  }
  if (status == 0 && PieceMatrix(source, source.hasPenMatrix, source.penMatrix, document, m)) {
    status = transforms.SetPenMatrix(piece, &m);
  }
  if (status == 0) status = PlacePieceInks(piece, source);
  if (status == 0) status = CopyAttributes(piece, source);
  if (status != 0) return status;
  if (group == -1 && source.fill != 0 && IsWholeGradient(source.fill)) {
    // Without the gradient suite the piece keeps the gradient as copied.
    if (HeldSuite<GradientSuite> gradients(kGradientSuiteName, kGradientSuiteVersion);
        gradients && gradients->FitGradientToPiece != nullptr) {
      gradients->FitGradientToPiece(source.fill, source.object, piece);
    }
  }
  ObjectRef shown = piece;
  if (group != -1) {
    // A member is drawn with its whole group.
    shown = group;
    for (ObjectRef up = Host().GetLinkedObject(group, kFieldGroup); up != -1;
         up = Host().GetLinkedObject(up, kFieldGroup))
      shown = up;
  }
  Services().document->RefreshObject(shown);
  return 0;
}

// 0 and what the pieces take over, or the status of a placement that could
// not be read.
int32_t ReadSource(ObjectRef object, CutSource& source) {
  source.object = object;
  source.pen = Host().GetObjectPenInk(object);
  source.fill = Host().GetObjectFillInk(object);
  source.stroke = Host().GetObjectStroke(object);
  source.flags = Host().GetObjectFlags(object);
  TransformService& transforms = *Services().transform;
  source.hasFillMatrix = transforms.GetFillMatrix(object, &source.fillMatrix) != 0;
  source.hasPenMatrix = transforms.GetPenMatrix(object, &source.penMatrix) != 0;
  Matrix transform = kIdentityMatrix;
  source.hasTransform = transforms.GetObjectTransform(object, &transform) != 0;
  source.inverseTransform = transform;
  Host().GetObjectFrame(object, &source.frame);
  ObjectAttributeService& attributes = *Services().objectAttribute;
  if (attributes.HasAttributeLevel(object) != 0) {
    source.level = attributes.GetAttributeLevel(object);
    source.option = attributes.GetAttributeOption(object);
  }
  if (attributes.HasAttributeExtra(object) != 0) source.extra = attributes.GetAttributeExtra(object);
  int32_t status = Host().GetPenPlacement(object, &source.penPlacement, 1);
  if (status == 0) status = Host().GetFillPlacement(object, &source.fillPlacement, 1);
  return status;
}

// The pieces of the cut, or a status; none when the knife misses the area.
int32_t CutPieces(ObjectRef object, const KnifePath& knife, Results& cut, std::vector<const CombinePath*>& pieces) {
  ObjectOutline outline;
  int32_t status = ReadObjectOutline(object, outline);
  if (status != 0) return status;
  int32_t objectAttribute = 1, knifeAttribute = 0;
  CombinePath paths[2] = {outline.AsCombinePath(&objectAttribute), KnifeCombinePath(knife, &knifeAttribute)};

  // The knife meets the object's area when the cut gives more than one
  // piece, or one that carries the knife's slit as a further subpath. (The
  // area the knife encloses with a straight segment back to its start says
  // neither: a straight knife encloses none, and the closing segment may
  // cross objects the knife never touches.)
  status = CombineKnifeCut(paths, 2, &cut.paths, &cut.count);
  if (status != kCombineOk) return status;
  for (int32_t i = 0; i < cut.count; ++i) {
    if (AttributeSum(cut.paths[i]) > 0) pieces.push_back(&cut.paths[i]);
  }
  if (pieces.size() == 1 && pieces[0]->subpathCount <= paths[0].subpathCount) pieces.clear();
  return 0;
}

}  // namespace

int32_t IndexInGroup(ObjectRef group, ObjectRef object) {
  int32_t index = 0;
  for (int32_t i = Host().CountMemberObjects(group); i >= 1; --i) {
    if (Host().GetMemberObject(group, i - 1) == object) index = i;
  }
  return index;
}

int32_t CutObject(ObjectRef object, const KnifePath& knife, const ObjectPosition* position, ObjectRef group,
                  bool* replaced) {
  if (replaced != nullptr) *replaced = false;
  CutSource prepared;
  int32_t status = ReadSource(object, prepared);
  if (status != 0) return status;
  if (prepared.hasTransform && Host().InvertMatrix(&prepared.inverseTransform) == 0) return kResultRefused;

  Results cut;
  std::vector<const CombinePath*> pieces;
  status = CutPieces(object, knife, cut, pieces);
  if (status != 0 || pieces.empty()) return status;

  const int32_t index = group != -1 ? IndexInGroup(group, object) : 0;
  Matrix document = kIdentityMatrix;
  const bool documentTransformed = Services().document->GetDocumentTransform(&document) != 0;
  Matrix inverse = document;
  if (documentTransformed) Host().InvertMatrix(&inverse);

  UndoService& undo = *Services().undo;
  status = undo.BeginUndoGroup();
  if (status != 0) return status;
  for (const CombinePath* piece : pieces) {
    const std::vector<FixedPoint> points = PiecePoints(*piece, documentTransformed ? &inverse : nullptr);
    ObjectRef made = -1;
    status = CreatePiece(points, AllClosed(*piece), prepared, position, group, index, &made);
    if (status == 0) status = DressPiece(made, prepared, document, group);
    if (status != 0) break;
  }
  if (status == 0) status = Services().object->DeleteObject(object);
  status = undo.EndUndoGroup(status);
  if (replaced != nullptr) *replaced = status == 0;
  return status;
}

}  // namespace lm::knife
