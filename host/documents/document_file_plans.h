// The plans the document file's reader makes of a file before anything
// exists: document_file_load.cpp checks the JSON into them, and
// document_file_build.cpp builds the document from them. Only the JSON
// values that codecs read while building are held, by pointer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "document_file_path.h"
#include "host/document_model.h"
#include "host/keyed_blocks_store.h"
#include "host/macro_set.h"
#include "sdk/procs/layout_types.h"

namespace lm::host {
class Host;
}  // namespace lm::host

namespace lm::host::docfile {

using nlohmann::json;

struct StrokePlan {
  uint32_t kind = kStrokePlain;
  std::vector<std::byte> data;
  int32_t dash = 0;
  Arrowheads arrowheads;
};

struct InkPlan {
  uint32_t type = 0;
  std::vector<std::byte> data;
  std::string name;
};

struct ObjectPlan {
  int32_t kind = 0;
  ObjectHeader header{};
  int fill = -1, pen = -1, stroke = -1;  // table indexes
  std::vector<FixedPoint> points;
  bool hasPoints = false;
  FixedPoint cornerRadii{};
  Fixed penOffset = 0;
  uint32_t owner = 0;
  // The fields most objects leave at their defaults (name, fields, matrices,
  // base bounds, ink layouts, attributes, tagged blocks), made only for an
  // object that gives one: a plan of a plain shape stays small, as its
  // object does.
  RareValue<DrawingObject::Extras> extras;
  int id = -1, link = -1;
  std::vector<ObjectPlan> members;
  // What only some kinds keep (records, plug-in data, content for a codec)
  // and the objects that hang below an object, made only for an object that
  // has one: a plan of a plain shape stays small.
  struct Stored {
    std::vector<std::byte> record;
    // An object on no layer that only this object's link reaches (0 or 1).
    std::vector<ObjectPlan> linkedObject;
    std::vector<ObjectPlan> transparencyObject;  // at most one
    std::vector<std::byte> pluginData;
    bool pluginStored = false;      // a new object without data gets its owner's default
    std::optional<bool> bigEndian;  // the byte order of its owner's data, when the object says
    const json* content = nullptr;
  };
  RareValue<Stored> stored;
};

struct AttachmentPlan {
  std::string path;
  int id = -1;
  uint32_t owner = 0;
  uint32_t mask = 0;
  int16_t key = 0;
  std::vector<int> members;  // ids of objects and attachments
  std::vector<std::byte> data;
  int32_t suspended = 0;
  bool detached = false;
};

struct LayerPlan {
  // A further page's instance of a layer defined earlier: that layer's id.
  int instanceOf = -1;
  int id = -1;  // for the instances on further pages
  std::string name, passwordHash;
  uint32_t flags = 0;  // with the instance's own bits
  uint32_t protector = 0;
  ColorRecord color{};
  std::vector<ObjectPlan> objects;
};

struct PagePlan {
  std::string name;
  int32_t master = 0, type = 0, value = 0, link = 0;
  FixedRect rect{};
  PageTransition transition = kDefaultPageTransition;
  int16_t frameDuration = kDefaultFrameDuration;
  std::vector<LayerPlan> layers;
};

struct DocumentPlan {
  int64_t version = 0;  // the file's
  int32_t kind = kDocumentIllustration;
  DocumentSetup setup{};
  std::optional<Matrix> transform;
  FixedRect extent{};
  FixedPoint zeroPoint{};
  std::optional<DocumentUnitRecord> unitRecord;
  OnionSkinRange onionSkin{};
  int32_t pageLayout = 0;
  bool deviceFitting = false;
  int currentPage = 0, currentLayer = -1;
  bool bigEndian = false;
  std::vector<InkPlan> inks;
  std::vector<DashRecord> dashes;
  std::vector<StrokePlan> strokes;
  std::vector<DrawingScale> scales;
  int currentFill = -1, currentPen = -1;
  std::vector<PagePlan> pages;
  MacroSet macros;
  DocumentBlocks blocks;
  std::vector<AttachmentPlan> attachments;
  struct Stream {
    uint32_t owner = 0;
    int32_t id = 0;
    std::vector<uint8_t> bytes;
  };
  std::vector<Stream> streams;
  // The sections of the themes that keep them, read before the pages.
  std::vector<std::pair<std::string, const json*>> sections;
};

// A codec's error, whose JSON pointer (when it gives one) is below `path`.
[[noreturn]] void FailBelow(const JsonPath& path, const std::string& problem);

// Builds the checked plan into `document`, new for it; throws
// DocumentFileError for what only fails while building (an owner or a
// codec refusing its data).
void BuildDocument(Host& host, Document& document, DocumentPlan& plan);
// One object of a picture (its inks and strokes in `paint`) made in
// `document`, not placed; throws as BuildDocument does. Both plans are
// spent.
ObjectRef BuildFlattenedObject(Host& host, Document& document, DocumentPlan& paint, ObjectPlan& object);

}  // namespace lm::host::docfile
