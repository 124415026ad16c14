// HostServices: the host's standard service tables, reached without the
// broker. The same tables are handed out by the broker under their suite names.
#pragma once

namespace lm {

struct UndoService;
struct DocumentService;
struct PageService;
struct ObjectService;
struct SelectionService;
struct ViewDrawService;
struct GroupService;
struct ImageModeService;
struct RenderService;
struct ImageDocService;
struct ChannelService;
struct ObjectAttributeService;
struct GuideService;
struct ClipboardService;
struct PixelOpsService;
struct AcceleratorService;
struct TransformService;
struct FileSystemService;
struct StatusService;
struct ActionService;
struct PropertyService;

// Slot order follows the original 32-bit table (+N beside each known one).
struct HostServices {
  UndoService* undo;                        // +0
  DocumentService* document;                // +4
  PageService* page;                        // +8
  ObjectService* object;                    // +12
  SelectionService* selection;              // +16
  ViewDrawService* viewDraw;                // +20
  GroupService* group;                      // +24
  RenderService* render;                    // +28
  ImageModeService* imageMode;              // +32
  ClipboardService* clipboard;              // +36
  StatusService* status;                    // +40
  ImageDocService* imageDoc;                // +44
  ChannelService* channel;                  // +48
  ObjectAttributeService* objectAttribute;  // +52
  GuideService* guide;                      // +56
  PropertyService* properties;              // +60
  PixelOpsService* pixelOps;                // +64
  AcceleratorService* accelerator;          // +68
  void* reserved72;                         // +72
  TransformService* transform;              // +76
  void* reserved80;                         // +80
  FileSystemService* fileSystem;            // +84
  void* reserved88;                         // +88
  ActionService* action;                    // +92
};

}  // namespace lm
