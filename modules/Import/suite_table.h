// The host suites the import module holds for its lifetime, in one table
// filled from the suite broker when the tool object is first made, and the
// gate through which it finds other modules by tool code and sends them
// messages. One host table backs each suite and its service of HostServices.
#pragma once

#include <cstdint>

#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/group_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/services/view_draw_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/gradient.h"

namespace lm::import {

using ObjectSuite = ObjectService;
using ChannelSuite = ChannelService;
using ImageDocSuite = ImageDocService;
using ObjectAttributeSuite = ObjectAttributeService;
using GroupSuite = GroupService;
using PageSuite = PageService;
using DocumentSuite = DocumentService;
using StatusSuite = StatusService;
using UndoSuite = UndoService;
using SelectionSuite = SelectionService;
using ViewDrawSuite = ViewDrawService;
using FileSystemSuite = FileSystemService;
using GuideSuite = GuideService;

// Bits of the acquisition mask, one per suite in table order.
enum SuiteBit : uint32_t {
  kSuiteObject = 0x1,
  kSuitePaintObject = 0x2,
  kSuiteChannel = 0x4,
  kSuiteImageDoc = 0x8,
  kSuiteObjectAttribute = 0x10,
  kSuiteGroup = 0x20,
  kSuiteGradient = 0x40,
  kSuitePage = 0x80,
  kSuiteDocument = 0x100,
  kSuiteStatus = 0x200,
  kSuiteUndo = 0x400,
  kSuiteSelection = 0x800,
  kSuiteViewDraw = 0x1000,
  kSuiteFileSystem = 0x2000,
  kSuitePaintProxy = 0x4000,
  kSuiteObjectTransparency = 0x8000,
  kSuiteGuide = 0x10000,
};
inline constexpr uint32_t kAllSuites = 0xFFFFFFFFu;

// Every field is null while its suite is not held.
class CSuite {
 public:
  virtual ~CSuite() = default;

  // Acquires the suites of `mask` that are not held yet (version 1 each).
  // A suite the broker refuses stays null. False, with every suite
  // released, when the host gives no broker.
  bool AcquireSuites(uint32_t mask);
  // Releases the suites of `mask` that are held; the broker stays known.
  void ReleaseSuites(uint32_t mask);

  ObjectSuite* object = nullptr;
  PaintObjectSuite* paintObject = nullptr;
  ChannelSuite* channel = nullptr;
  ImageDocSuite* imageDoc = nullptr;
  SuiteBroker* broker = nullptr;
  ObjectAttributeSuite* objectAttribute = nullptr;
  GroupSuite* group = nullptr;
  GradientSuite* gradient = nullptr;
  PageSuite* page = nullptr;
  DocumentSuite* document = nullptr;
  StatusSuite* status = nullptr;
  UndoSuite* undo = nullptr;
  SelectionSuite* selection = nullptr;
  ViewDrawSuite* viewDraw = nullptr;
  FileSystemSuite* fileSystem = nullptr;
  PaintProxySuite* paintProxy = nullptr;
  ObjectTransparencySuite* objectTransparency = nullptr;
  GuideSuite* guide = nullptr;
};

// The module's one suite table.
CSuite& Suites();

// Finds other modules by tool code, for every message anew.
class CToolGate {
 public:
  virtual ~CToolGate() = default;
  // The tool's id, -1 when no loaded module has the code.
  int32_t FindTool(uint32_t toolCode) const;
  // The tool's answer; the negative id, with nothing sent, when it is absent.
  int32_t Send(uint32_t toolCode, uint32_t message, void* data) const;
  // The same with `selector` as the message's second argument.
  int32_t SendWithData(uint32_t toolCode, int32_t selector, uint32_t message, void* data) const;
};

}  // namespace lm::import
