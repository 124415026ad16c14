// The module's two filter base classes. A MessageFilter lives for one host
// message: the dispatcher makes it, hands it the message and destroys it.
// ShapeFilter adds what the drawing gate and the writer share: the off-screen
// view of the page pass, the stack of open groups and the operations the
// gate's replacements of the host's drawing procedures call (each default
// says "not taken", so the host draws the primitive itself).
//
// These are not the export kit's LmFilter and ExFilter, and they do not
// derive from them, because this writer speaks another protocol at both
// ends. Towards the host, the kit keeps one filter per module for the
// module's life and registers through FileTypeRecord; this module makes a
// filter per message, registers five formats through FileDialogRecord and
// carries an 8-byte option block through actions. Towards the drawing, the
// kit's gate reduces every primitive to paths (MoveTo, LineTo, CurveTo,
// PaintPath) for a writer that owns its output document; this writer hands
// whole shapes (rectangles, rounded rectangles, ovals, lines, text blocks)
// to the graphics filter kit's export side, which writes the file itself.
// The names differ so that one module never holds two classes of one name.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"
#include "sdk/messages.h"
#include "sdk/procs/files_types.h"
#include "sdk/records.h"
#include "sdk/tool_params.h"

namespace lm {
struct View;
}

namespace lm::exportkit {
class RestoreList;
}

namespace lm::exporter {

class DrawnImage;
struct InsoExportOptions;
struct PageRecord;
struct LayerInfo;

// The 8-byte option block of an export run carried through actions.
using OptionBlock = uint8_t[8];

class MessageFilter {
 public:
  MessageFilter() = default;
  virtual ~MessageFilter();
  MessageFilter(const MessageFilter&) = delete;
  MessageFilter& operator=(const MessageFilter&) = delete;

  // Event 4097 counts `steps` off the remaining steps and moves the progress
  // display; other events do nothing. Answers 1.
  virtual int32_t OnProgress(int32_t event, int32_t steps, int32_t unused);
  // TM_ACTION_PLAY (an ActionPlayRecord): 0. TM_ACTION_PERFORM (an
  // ActionPerformRecord): 1 when performed, kResultRefused when not.
  virtual int32_t OnActionPlay(ActionPlayRecord* play);
  virtual int32_t OnActionPerform(const ActionPerformRecord* perform);
  virtual int32_t OnInit();
  // Registers one export file type with the host: 1 when it took it.
  virtual int32_t RegisterFileType(FileDialogRecord* record);
  virtual void ReleaseSuites();
  // Writes the export: nonzero on success.
  virtual int32_t Export(FileRecord* record, const uint8_t* block);
  // Empties the record's option text and its flag byte.
  virtual void ClearDialogName(FileDialogRecord* record);

  int32_t HandleMessage(ToolParams* params);
  // 0 when the export succeeded, -2 when it failed.
  int32_t RunExport(FileRecord* record, const uint8_t* block);

  float progressBase = 0;
  float progressRange = 0;
  int32_t progressTotal = 0;
  int32_t progressRemaining = 0;
};

inline constexpr int32_t kProgressStepsEvent = 4097;

// The filter of the message being handled (the innermost one while messages
// nest); null outside a message.
namespace MessageFilterStack {
MessageFilter* CurrentFilter();
void MakeCurrent(MessageFilter* filter);
void Forget(MessageFilter* filter);
}  // namespace MessageFilterStack

class ShapeFilter : public MessageFilter {
 public:
  ShapeFilter() = default;
  ~ShapeFilter() override;

  // The writer stores the gate's replacements into the host's tables.
  virtual int32_t InstallHooks(exportkit::RestoreList* pool);
  // The off-screen view of the page pass at the options' resolution: 1 made.
  virtual int32_t CreateViewBuffer(View** out);
  virtual InsoExportOptions* GetExportOptions() = 0;
  virtual int32_t SetPageMatrix(double a, double b, double c, double d, double e, double f);
  virtual int32_t EndPage();
  // Nonzero when the writer took the image.
  virtual int32_t DrawImage(DrawnImage* image);
  virtual int32_t SetPen(const void* pen);
  virtual int32_t BeginPage(PageRecord* page, int32_t value);
  virtual int32_t SetLayer(LayerInfo* layer, int32_t endFlag);
  // Nonzero keeps the host from going on with its own procedure.
  virtual int32_t BeginObject(ObjectRef object, void* value);
  virtual int32_t EndObject(ObjectRef object, int32_t value);
  // 0 skips the page.
  virtual int32_t IsPageWanted(PageRef page);
  // Nonzero: the page was written.
  virtual int32_t PageDrawn(PageRef page);
  virtual int32_t BeginGroup(int32_t value);
  virtual int32_t EndGroup(int32_t value);
  // The shapes: nonzero when the writer took the primitive.
  virtual int32_t ExDrawRoundRect(int32_t verb, const FixedRect* rect, Fixed cornerWidth, Fixed cornerHeight);
  virtual int32_t ExDrawOval(int32_t verb, const FixedRect* rect);
  virtual int32_t ExDrawRect(int32_t verb, const FixedRect* rect);
  virtual int32_t ExDrawLine(const FixedPoint* from, const FixedPoint* to);
  virtual int32_t FPDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count);
  virtual int32_t FPDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count);
  virtual int32_t FPLowDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count);
  virtual int32_t FPLowDrawBezier(int32_t verb, const DoublePoint* points, const int32_t* counts, int16_t count);
  virtual int32_t OnSavePortState();
  virtual int32_t OnRestorePortState();
  virtual int32_t OnMarkPortState();
  virtual int32_t SetTextStyle(const void* run, const void* layout);
  virtual int32_t DrawTextAt(const char* text, int32_t length, const FixedPoint* at);
  virtual int32_t DrawTextBlock(int16_t word, int32_t a, int32_t b, const TextLineRecord* line, int32_t e);
  virtual int32_t DrawTextLine(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance,
                               int32_t verb, int32_t flags);
  virtual int32_t BeginText();
  virtual int32_t EndText();
  // The open groups, innermost last, kept in step with the host's drawing.
  void BeginGroupStack();
  void EndGroupStack();
  void SyncGroupStack(ObjectRef object);
  int32_t groupDepth() const { return groupDepth_; }

  exportkit::RestoreList* m_pFunctionPool = nullptr;
  // Deleted with the filter.
  MessageFilter* ownedHelper = nullptr;

  static constexpr int32_t kGroupStackSize = 4096;

 private:
  ObjectRef* groupStack() const { return static_cast<ObjectRef*>(groupStackH_); }
  void* groupStackH_ = nullptr;
  int32_t groupDepth_ = 0;
};

// Dots per inch of the options' resolution index (1..4), 0 for others.
int32_t ResolutionToDpi(int32_t index);
// The index of 150, 300 and 600 dpi; 1 for any other value.
uint16_t DpiToResolution(int32_t dpi);

}  // namespace lm::exporter
