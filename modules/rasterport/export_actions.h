// Raster exports as recordable steps: the five export actions, how they are
// recorded after an interactive export, performed from stored data and
// replayed from their descriptors.
#pragma once

#include <cstdint>

#include "export_options.h"
#include "fileactionkit/file_export_action.h"
#include "sdk/records.h"
#include "sdk/services/action_service.h"

namespace lm::rasterport {

// The host's file-export step that every export action is recorded as; the
// descriptor names the format by the action ids below.
using fileaction::kFileActionOwner;
using fileaction::kFileExportStep;
inline constexpr uint32_t kImportStep = 26099;
inline constexpr uint32_t kFirstGenericExport = 26909;  // ... 26916
inline constexpr uint32_t kLastGenericExport = 26916;
inline constexpr uint32_t kTiffExportStep = 26917;
inline constexpr uint32_t kGifExportStep = 26918;
inline constexpr uint32_t kJpegExportStep = 26919;
inline constexpr uint32_t kGifAnimationStep = 26930;

// Descriptor keys.
using fileaction::kHeadValue;
using fileaction::kKeyActionId;
using fileaction::kKeyFile;
using fileaction::kKeyHead;
inline constexpr uint32_t kKeyResolution = 36511, kKeyImageMode = 36512;
inline constexpr uint32_t kKeyOptionA = 36513, kKeyOptionANone = 36514;
inline constexpr uint32_t kKeyOptionB = 36515, kKeyOptionBNone = 36516;
inline constexpr uint32_t kKeyCompression = 36637, kKeyStripLayout = 36690;
inline constexpr uint32_t kKeyMaxColors = 36645, kKeyPalette = 36642, kKeyDitherAmount = 36646;
inline constexpr uint32_t kKeyOptimized = 36650, kKeyDither = 36643, kKeyInterlaced = 36644;
inline constexpr uint32_t kKeyQuality = 35241, kKeySmoothing = 36647, kKeyProgressive = 36648, kKeyDownsampling = 36649;
inline constexpr uint32_t kKeyAnimationFirstFlag = 36665;  // ... 36672
inline constexpr uint32_t kKeyInfiniteLoop = 36673, kKeyLoopCount = 36674;

// Enumerated codes, value to code and back.
uint32_t EnumerateImageMode(int32_t mode);
int32_t ImageModeOfCode(uint32_t code);
uint32_t EnumerateOptionA(int32_t value);
int32_t OptionAOfCode(uint32_t code);
uint32_t EnumerateOptionB(int32_t value);
int32_t OptionBOfCode(uint32_t code);
uint32_t EnumerateTiffCompression(int32_t value);
int32_t TiffCompressionOfCode(uint32_t code);
uint32_t EnumerateStripLayout(int32_t value);
int32_t StripLayoutOfCode(uint32_t code);
uint32_t EnumerateGifPalette(int32_t value);
int32_t GifPaletteOfCode(uint32_t code);

// The row of the first export row of the action id's format (0 when none)
// and that format code (0 for an id not in the list).
int32_t ExportActionFormat(uint32_t actionId, int32_t* code = nullptr);
int32_t ExportActionFormatCode(uint32_t actionId);
// The generic action id of a row's format; 0 for a format with its own action.
uint32_t ExportActionIdForRow(int32_t row);

// The common part of the five export actions: the file step of the kit,
// run through the raster export.
class ExportActionBase : public fileaction::FileExportAction {
 protected:
  ExportActionBase() = default;
  // The export of the stored record, run from an action.
  int32_t RunExport();
};

class ExportAction : public ExportActionBase {
 public:
  ExportAction();
  ExportAction(const FileRecord& record, const ExportOptions& options, uint32_t actionId);
  int32_t OnRun() override;
  ExportOptions options = kDefaultExportOptions;
  uint32_t exportActionId = 0;
  // A BMP step's compression (kept in its descriptor only when not 0).
  uint32_t bmpCompression = 0;

 protected:
  uint32_t StepId() const override { return exportActionId; }
  void TakeActionId(uint32_t id) override { exportActionId = id; }
  int32_t WriteItems(ActionService& actions, ActionWriter* writer) override;
  int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) override;
  const uint32_t* RequiredKeys() const override;
  void SetRow(int32_t status) override;
  void ResetOptions() override;

 private:
  bool IsBmpStep() const;
};

class TiffExportAction : public ExportActionBase {
 public:
  TiffExportAction();
  TiffExportAction(const FileRecord& record, const TiffExportOptions& options);
  int32_t OnRun() override;
  TiffExportOptions options = kDefaultTiffOptions;

 protected:
  uint32_t StepId() const override { return kTiffExportStep; }
  int32_t WriteItems(ActionService& actions, ActionWriter* writer) override;
  int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) override;
  const uint32_t* RequiredKeys() const override;
  void SetRow(int32_t status) override;
  void ResetOptions() override;
};

class GifExportAction : public ExportActionBase {
 public:
  GifExportAction();
  GifExportAction(const FileRecord& record, const GifExportOptions& options);
  int32_t OnRun() override;
  GifExportOptions options = kDefaultGifOptions;

 protected:
  uint32_t StepId() const override { return kGifExportStep; }
  int32_t WriteItems(ActionService& actions, ActionWriter* writer) override;
  int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) override;
  const uint32_t* RequiredKeys() const override;
  void SetRow(int32_t status) override;
  void ResetOptions() override;
};

class JpegExportAction : public ExportActionBase {
 public:
  JpegExportAction();
  JpegExportAction(const FileRecord& record, const JpegExportOptions& options);
  int32_t OnRun() override;
  JpegExportOptions options = kDefaultJpegOptions;

 protected:
  uint32_t StepId() const override { return kJpegExportStep; }
  int32_t WriteItems(ActionService& actions, ActionWriter* writer) override;
  int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) override;
  const uint32_t* RequiredKeys() const override;
  void SetRow(int32_t status) override;
  void ResetOptions() override;
};

class GifAnimationExportAction : public ExportActionBase {
 public:
  GifAnimationExportAction();
  GifAnimationExportAction(const FileRecord& record, const GifAnimationOptions& options);
  int32_t OnRun() override;
  GifAnimationOptions options{};

 protected:
  uint32_t StepId() const override { return kGifAnimationStep; }
  int32_t WriteItems(ActionService& actions, ActionWriter* writer) override;
  int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) override;
  const uint32_t* RequiredKeys() const override { return nullptr; }
  void SetRow(int32_t status) override;
  void ResetOptions() override {}
};

// Performing a step: build the action, hand it to ActionService::PerformAction.
int32_t PerformGenericExport(const FileRecord& record, const ExportOptions& options, uint32_t actionId,
                             int32_t context);
// Without options the step takes the current export options' block (and
// their file); nothing happens when there are none.
int32_t PerformTiffExport(const FileRecord& record, const TiffExportOptions* options, int32_t context);
int32_t PerformGifExport(const FileRecord& record, const GifExportOptions* options, int32_t context);
int32_t PerformJpegExport(const FileRecord& record, const JpegExportOptions* options, int32_t context);
int32_t PerformGifAnimationExport(const FileRecord& record, const GifAnimationOptions* options, int32_t context);

// Recording after a successful interactive export.
int32_t PerformExportForRecord(const FileRecord& record);
int32_t RecordExportCommand(int32_t commandId);

// TM_ACTION_PLAY and TM_ACTION_PERFORM; the caller holds the export options.
void PlayExportStep(ActionPlayRecord& request);
void PerformExportStep(const ActionPerformRecord& request);

}  // namespace lm::rasterport
