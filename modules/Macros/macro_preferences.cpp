#include "macro_preferences.h"

#include <bit>
#include <cstring>

#include "macros_ids.h"
#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr ByteOrder kMachineOrder = std::endian::native == std::endian::big ? ByteOrder::Big : ByteOrder::Little;

// A text read from a stored field may lack its terminator: it ends in the
// field's last byte at the latest.
template <size_t N>
void ReadText(ByteReader& in, char (&field)[N]) {
  in.Bytes(field, N);
  field[N - 1] = '\0';
}

// A stored folder without its end is no folder: the one in use stays.
template <size_t N>
void ReadFolder(ByteReader& in, char (&field)[N]) {
  char stored[N];
  in.Bytes(stored, N);
  if (std::memchr(stored, '\0', N) != nullptr) std::memcpy(field, stored, N);
}

template <size_t N>
void CopyText(char (&out)[N], const char* text) {
  CopyFixedText(out, N, text);
}

// A text field as stored: the text and zeros to the field's end, whatever
// the field held after the text's end before.
template <size_t N>
void WriteText(ByteWriter& out, const char (&field)[N]) {
  const size_t length = strnlen(field, N);
  out.Bytes(field, length).Zeros(N - length);
}

int16_t WriteBlock(OutputPipe* pipe, const std::vector<uint8_t>& bytes) {
  return Host().WritePipeBytes(pipe, bytes.data(), uint32_t(bytes.size()));
}

}  // namespace

std::vector<uint8_t> StoreOptions(const PaletteOptions& options) {
  ByteWriter out(kMachineOrder);
  WriteText(out, options.libraryFolder);
  out.U8(options.largeCells)
      .U8(options.clipArtLargeCells)
      .U8(options.matchAllWords)
      .U8(options.folderFallback)
      .U8(options.searchType)
      .U8(uint8_t(options.clipArtMode));
  WriteText(out, options.indexPath);
  return out.Take();
}

PaletteOptions LoadOptions(const uint8_t* bytes) {
  ByteReader in(bytes, kPaletteOptionsSize, kMachineOrder);
  PaletteOptions options{};
  ReadText(in, options.libraryFolder);
  options.largeCells = in.U8();
  options.clipArtLargeCells = in.U8();
  options.matchAllWords = in.U8();
  options.folderFallback = in.U8();
  options.searchType = in.U8();
  options.clipArtMode = int8_t(in.U8());
  ReadText(in, options.indexPath);
  return options;
}

std::vector<uint8_t> StoreShareState(const ShareState& s) {
  ByteWriter out(kMachineOrder);
  WriteText(out, s.sharedFolder);
  WriteText(out, s.downloadFolder);
  out.U32(0).U32(s.reservedAfterPalette).U32(s.searchIdLow).U32(s.searchIdHigh);
  out.I32(s.shareSearchType).I32(s.searchAllWords).U32(s.reserved2072).I32(s.maxResults).U32(s.reserved2080);
  WriteText(out, s.serverName);
  out.U32(s.listingRequests).U32(s.sharedViewFolderIdLow).U32(s.sharedViewFolderIdHigh);
  out.I32(s.sharingDisabled).I32(s.maxUploads).I32(s.maxDownloads).I32(s.chatEnabled).U32(s.reservedFlag);
  out.U32(s.fileTypeMask).I32(s.soundsEnabled).I32(s.useProxy);
  WriteText(out, s.webProxyAddress);
  out.I32(s.webProxyPort);
  WriteText(out, s.socksProxyAddress);
  out.I32(s.socksProxyPort);
  out.I32(s.naturalLanguage).I32(s.rankResults).I32(s.exitServerOnQuit).I32(s.allowBrowserAccess);
  out.I32(s.serverPort).I32(s.bigPreviewSize).I32(s.bigPreviewQuality).I32(s.smallPreviewSize);
  out.I32(s.smallPreviewQuality).I32(s.proxyFieldsLocked).Bytes(s.reserved2304, sizeof s.reserved2304);
  return out.Take();
}

void LoadShareState(const uint8_t* bytes, ShareState& s) {
  ByteReader in(bytes, kShareStateSize, kMachineOrder);
  ReadFolder(in, s.sharedFolder);
  ReadFolder(in, s.downloadFolder);
  in.Skip(4);  // the pane's window: the open pane stays
  s.reservedAfterPalette = in.U32();
  s.searchIdLow = in.U32();
  s.searchIdHigh = in.U32();
  s.shareSearchType = in.I32();
  s.searchAllWords = in.I32();
  s.reserved2072 = in.U32();
  s.maxResults = in.I32();
  s.reserved2080 = in.U32();
  ReadText(in, s.serverName);
  s.listingRequests = in.U32();
  s.sharedViewFolderIdLow = in.U32();
  s.sharedViewFolderIdHigh = in.U32();
  s.sharingDisabled = in.I32();
  s.maxUploads = in.I32();
  s.maxDownloads = in.I32();
  s.chatEnabled = in.I32();
  s.reservedFlag = in.U32();
  s.fileTypeMask = in.U32();
  s.soundsEnabled = in.I32();
  s.useProxy = in.I32();
  ReadText(in, s.webProxyAddress);
  s.webProxyPort = in.I32();
  ReadText(in, s.socksProxyAddress);
  s.socksProxyPort = in.I32();
  s.naturalLanguage = in.I32();
  s.rankResults = in.I32();
  s.exitServerOnQuit = in.I32();
  s.allowBrowserAccess = in.I32();
  s.serverPort = in.I32();
  s.bigPreviewSize = in.I32();
  s.bigPreviewQuality = in.I32();
  s.smallPreviewSize = in.I32();
  s.smallPreviewQuality = in.I32();
  s.proxyFieldsLocked = in.I32();
  in.Bytes(s.reserved2304, sizeof s.reserved2304);
}

bool WriteMacroPreferences(OutputPipe* pipe) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return false;
  globals->options.clipArtMode = int8_t(globals->clipArtMode & 0xFF);
  const uint8_t version = kPreferencesVersion;
  if (Host().WritePipeBytes(pipe, &version, 1) != 0) return false;
  if (WriteBlock(pipe, StoreOptions(globals->options)) != 0) return false;
  if (WriteBlock(pipe, StoreShareState(globals->share)) != 0) return false;
  return Host().WritePipeBytes(pipe, &globals->confirmations, kConfirmationsSize) == 0;
}

bool ReadMacroPreferences(InputPipe* pipe) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return false;
  int8_t version = 0;
  if (Host().ReadPipeBytes(pipe, &version, 1) != 0 || version < 1) {
    Host().ShowAlert(Text(kStrInvalidSettings), Text(kStrOk), ToolString(), ToolString());
    return false;
  }
  uint8_t options[kPaletteOptionsSize];
  int16_t status = Host().ReadPipeBytes(pipe, options, sizeof options);
  if (version == 2 || version == 3) {
    uint8_t share[kShareStateSize];
    status = Host().ReadPipeBytes(pipe, share, sizeof share);
    if (status == 0) {
      LoadShareState(share, globals->share);
      globals->share.reservedAfterPalette = 0;
      globals->share.searchIdLow = 1;
      globals->share.searchIdHigh = 0;
      globals->share.listingRequests = 0;
      globals->share.fileTypeMask |= 0x3;
    }
  }
  if (version == 3) status = Host().ReadPipeBytes(pipe, &globals->confirmations, kConfirmationsSize);
  if (status != 0) return false;
  const PaletteOptions read = LoadOptions(options);
  globals->clipArtMode = read.clipArtMode;
  CopyText(globals->libraryFolder, read.libraryFolder);
  globals->options = read;
  return true;
}

int16_t SkipStreamBytes(InputPipe* pipe, uint32_t count) {
  int16_t status = 0;
  uint8_t byte = 0;
  for (uint32_t i = 0; i < count && status == 0; ++i) status = Host().ReadPipeBytes(pipe, &byte, 1);
  return status;
}

namespace {

constexpr uint32_t kOurStreamMarker = kStreamMarker;

void AnswerStream(SettingsStreamRecord& record, bool ok) {
  record.handled = ok ? 1 : 0;
  record.ok = ok ? 1 : 0;
}

}  // namespace

void AnswerSettingsSize(SettingsStreamRecord& record) { record.size = Host().HostPartSettingsSize() + 4; }

void WriteSettingsStream(SettingsStreamRecord& record) {
  Host().WriteStreamMarker(record.output, &kOurStreamMarker);
  AnswerStream(record, Host().WriteHostPartSettings(record.output) == 0);
}

void ReadSettingsStream(SettingsStreamRecord& record) {
  uint32_t read = 0;
  Host().ReadStreamMarker(record.input, &read);
  if (read == kStreamMarker) {
    AnswerStream(record, Host().ReadHostPartSettings(record.input) == 0);
  } else {
    // Not ours: the rest is passed over so the stream stays in step.
    AnswerStream(record, SkipStreamBytes(record.input, record.storedSize >= 4 ? record.storedSize - 4 : 0) == 0);
  }
}

void AnswerPrefsSize(SettingsStreamRecord& record) { record.size = Host().HostPartPrefsSize() + kPreferencesSize; }

void WritePrefsStream(SettingsStreamRecord& record) {
  AnswerStream(record, WriteMacroPreferences(record.output));
  Host().WriteStreamMarker(record.output, &kOurStreamMarker);
  AnswerStream(record, Host().WriteHostPartPrefs(record.output) == 0);
}

void ReadPrefsStream(SettingsStreamRecord& record) {
  AnswerStream(record, ReadMacroPreferences(record.input));
  uint32_t read = 0;
  Host().ReadStreamMarker(record.input, &read);
  if (read == kStreamMarker) AnswerStream(record, Host().ReadHostPartPrefs(record.input) == 0);
}

void SavePaletteOptions() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  CopyText(globals->options.libraryFolder, globals->libraryFolder);
  globals->options.clipArtMode = int8_t(globals->clipArtMode & 0xFF);
}

}  // namespace lm::macros
