// The Flash export filter: the per-page course of a movie (which page opens
// and which closes a file, frames and removals between pages), the stage
// size, and the drawing calls that become shapes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exportkit/export_driver.h"
#include "exportkit/filter_file.h"
#include "flash_editor_frames.h"
#include "flash_images.h"
#include "flash_names.h"
#include "flash_paths.h"
#include "flash_settings.h"
#include "flash_sprites.h"
#include "flash_text.h"
#include "flash_url_areas.h"
#include "swfkit/movie.h"

namespace lm::flash {

struct FlashOptions {
  lm::exportkit::ExportOptionsHeader header{96, 0, 0, 0, 0, 0, 0, 0, 0};
  FlashSettings settings = DefaultSettings();
};

class FlashFilter;

// The SWF files of one run, opened and closed page by page and moved into
// place together when the run succeeded: a failed run leaves none of them.
class SwfOutputDocument : public lm::exportkit::ExportDocument {
 public:
  SwfOutputDocument(FlashFilter& filter, const lm::FileRecord& record);
  int32_t BeginDocument() override { return 1; }
  int32_t BeginPage(int32_t pageIndex, lm::FileRecord& record, uintptr_t* pageContext) override;
  int32_t EndPage(int32_t pageIndex, uintptr_t pageContext) override;
  int32_t EndDocument() override;
  void AbortDocument() override;
  lm::exportkit::FilterFile& file() { return file_; }

 private:
  int32_t NameFile(int32_t pageIndex);

  FlashFilter& filter_;
  lm::exportkit::FilterFile file_;
  std::string base_;
  UniqueNames names_;
  lm::exportkit::FileStage stage_;
};

class FlashFilter : public lm::exportkit::ExFilter {
 public:
  lm::exportkit::ExportTypeInfo TypeInfo() const override;
  lm::exportkit::ExportOptionsHeader* GetOptions() override { return &options_.header; }
  lm::exportkit::ExportDocument* CreateOutput(lm::FileRecord& record) override;
  int32_t ProgressFlag() override { return 1; }
  int32_t RunOptionsDialog(const void* optionData) override;
  void GetDefaultOptionString(lm::FileTypeRecord& /*record*/) override {}
  double OutputScale() override;
  int32_t InstallHooks(lm::exportkit::RestoreList& list) override;
  int32_t Export(lm::FileRecord& record, const void* optionData) override;
  void OnActionPlay(lm::ActionPlayRecord& request) override;
  void BeginPages() override;
  void EndPages() override;
  int32_t OnObjectBegin(const lm::exportkit::ObjectMarkRecord& record, uintptr_t word) override;
  int32_t SaveResolution(int32_t font, int16_t size, uint8_t style, int32_t resolution) override;
  static bool IsDimension(lm::ObjectRef object);
  int32_t OnObjectEnd(const lm::exportkit::ObjectMarkRecord& record, int32_t word) override;
  int32_t AnswerTextQuery(uintptr_t text, int32_t length) override;
  int32_t AnswerStateQuery() override;
  int32_t AnswerStrokeQuery(int32_t closeFlag) override;
  int32_t AnswerModeQuery(int32_t /*word*/) override { return 1; }
  int32_t DrawPath(int32_t curved, int32_t flags, const lm::DoublePoint* points, const int32_t* counts,
                   int16_t subpaths) override;
  int32_t DrawImage(const lm::PixelMapRecord* image, int32_t v, int32_t h, const uint8_t* colorTable,
                    const lm::PixelMapRecord* mask, int16_t mode) override;
  int32_t DrawTextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, lm::Fixed advance,
                      int32_t word, int32_t flags) override;

  int32_t MoveTo(const lm::DoublePoint& p) override;
  int32_t LineTo(const lm::DoublePoint& p) override;
  int32_t CurveTo(const lm::DoublePoint& a, const lm::DoublePoint& b, const lm::DoublePoint& e) override;
  int32_t PaintPath(int32_t bits) override;
  int32_t ClipPath(int32_t /*evenOdd*/) override { return 1; }
  int32_t SetPen(const lm::exportkit::PenRecord* pen) override;
  int32_t SetColor(int16_t kind, const lm::ColorRecord& color, int32_t stroke) override;
  int32_t BeginClip(int32_t* state) override;
  int32_t EndClip(int32_t state) override;
  // The pen of the lines painted next (null: kept as it is).
  int32_t SetLineStyle(const lm::exportkit::PenRecord* pen);

  // Called by the output document around each page.
  bool StartsFile(int32_t page) const;
  bool EndsFile(int32_t page) const;
  bool FileWithFrames() const { return options_.settings[kPageExport] == 1; }
  int32_t BeginPage(int32_t page);
  // Adds the page's frames; at the end of a file writes the movie into it.
  int32_t EndPage(int32_t page, lm::exportkit::FilterFile& file);
  void StartRun();
  void AbortRun();
  void ResetPageDepth() { pageFirstDepth_ = 0; }
  const FlashOptions& options() const { return options_; }

  // False once the movie holds as many characters or depths as a run may
  // use (or the run was stopped): the object is then left out and counted.
  bool CheckLimits() const;
  uint32_t CharacterIdsUsed() const;
  uint32_t DepthsUsed() const { return uint32_t{shapes_.nextDepth} - 1; }
  // The export view: drawn at the options' resolution, smoothed, each
  // object classified by FlashViewDrawProc.
  int32_t CreateView() override;
  uint32_t objectsLeftOut() const { return objectsLeftOut_; }
  bool stopped() const { return stopped_; }
  const FrameTiming& timing() const { return timing_; }

 private:
  bool WriteMovie(lm::exportkit::FilterFile& file, int32_t stageWidthTwips, int32_t stageHeightTwips,
                  int32_t frameRate);
  // The page's scale within the stage's limit and its size in twips.
  void ComputeFitScale(int32_t page);
  // The pages' display times, when the document is an animation.
  FrameTiming ReadFrameTiming() const;
  void AddShowFrames(int32_t count);

  FlashOptions options_;
  bool approximateStrokes_ = true;
  PathCollector collector_;
  ShapeContext shapes_;
  std::vector<lm::swf::SwfPlaceObject2*> clipPlacements_;
  std::unique_ptr<lm::swf::SwfMovie> movie_;
  uint16_t pageFirstDepth_ = 0;
  // In whole points: the largest width and height of the pages of the open file.
  int32_t stageWidth_ = 0;
  int32_t stageHeight_ = 0;
  double fitScale_ = 1.0;
  lm::Fixed savedScaleX_ = 0x10000, savedScaleY_ = 0x10000;
  int32_t savedResolution_ = 72;
  FrameTiming timing_;
  bool timingRead_ = false;
  bool stopped_ = false;
  ImageList images_;
  // Set by the stroke query for a simple shape with accurate strokes: the
  // outline the host then draws goes through the combination tool.
  bool combineSubpaths_ = false;
  // While the host draws a text run's glyphs for the export.
  bool hostText_ = false;
  // Filled text becomes characters of the movie's fonts.
  FontTable fonts_;
  DimensionTextOffset dimensionText_;
  lm::ObjectRef currentObject_ = lm::kNoObject;
  // While the host draws one character again: its outline goes here.
  GlyphOutline* capture_ = nullptr;
  // The character ids at the fonts' last flush: a long page flushes them
  // every thousand ids, so the runs held stay few.
  uint32_t idsAtFlush_ = 0;
  using HostTextProc = int32_t (*)(void*, int16_t, int16_t, const char*, int32_t, lm::Fixed, int32_t, int32_t);
  int32_t DrawTextAsCharacters(HostTextProc host, void* context, const char* text, int32_t length, lm::Fixed advance,
                               int32_t word, int32_t flags, int32_t mode);
  void CaptureGlyph(HostTextProc host, void* context, const char* text, int32_t length, int32_t word, int32_t flags,
                    const CharInfo& info);
  void FlushText();
  // Ends the holding of a clip or an object: the text held is flushed.
  void EndHeldOutput();
  // Set while a clip or an object holds its text back.
  bool noTextFlush_ = false;
  // The drawing's transformation in output units; null when none applies.
  const lm::Matrix* OutputTransform(lm::TransformRecord& t) const;
  uint8_t savedStrokeByte_ = 1;
  uint32_t objectsLeftOut_ = 0;
  // A web button becomes a movie button showing its captured states.
  int32_t ExportWebButton(lm::ObjectRef object);
  // An animated GIF object's frames, each drawn by its owner through the
  // hooks: in export mode 1 a sprite of them, in mode 2 frames of the movie;
  // false leaves the object to the host's ordinary drawing.
  bool ExportAnimatedObject(lm::ObjectRef object);
  void DrawAnimatedFrame(lm::ObjectRef object, const lm::FixedRect& area);

  SpriteTimeline sprites_;
  EditorFrames editorFrames_;
  // In editor mode, the frame of an animated object being drawn.
  HeldTags* heldFrame_ = nullptr;
  // While an animated object's frames are drawn into its sprite.
  bool inAnimatedObject_ = false;

  UrlAreaButtons urlAreas_;
  // Web buttons that could not be captured.
  uint32_t buttonErrors_ = 0;
  // Objects whose links the URL engine answered with an error.
  uint32_t urlErrors_ = 0;
};

}  // namespace lm::flash
