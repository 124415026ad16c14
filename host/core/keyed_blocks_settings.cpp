// The preferences file in the settings folder.
//
// Little-endian, written field by field (the block store form is described in
// keyed_blocks_store.cpp):
//
//   "LMPF", u16 format 2, u16 0,
//   block store of the preference blocks,
//   block store of the window states (48-byte records, see keyed_blocks.cpp),
//   block store of the preference streams (keyed as their blocks)
//
// and nothing after. A block whose owner wrote its stream is kept as that
// stream only; the owner reads it back in the next run. Format 1 has no
// stream store: its blocks are loaded as they were kept. The file is written to "<name>.tmp", flushed to disk and
// renamed over the old one, so a crash leaves either the old or the new file;
// it is not written again when it holds the preferences already.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/host.h"
#include "host/keyed_blocks.h"
#include "platform/staged_file.h"

namespace lm::host {
namespace {

constexpr uint8_t kSettingsMagic[4] = {'L', 'M', 'P', 'F'};
constexpr uint16_t kSettingsFormat = 2;
constexpr uint16_t kSettingsFormatWithoutStreams = 1;

// True when the file at `path` holds exactly `bytes`.
bool Holds(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  if (std::filesystem::file_size(path, error) != bytes.size() || error) return false;
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> held(bytes.size());
  file.read(reinterpret_cast<char*>(held.data()), std::streamsize(held.size()));
  return file.gcount() == std::streamsize(held.size()) && held == bytes;
}

}  // namespace

std::filesystem::path KeyedBlocks::settingsFile() const {
  const auto& folder = host_.options().settingsDir;
  return folder.empty() ? std::filesystem::path() : folder / kSettingsFileName;
}

void KeyedBlocks::Load() {
  const auto path = settingsFile();
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) return;
  if (!std::filesystem::is_regular_file(path, error)) {
    settingsProblem_ = path.string() + ": not a file; starting without preferences";
    std::fprintf(stderr, "lumaro: %s\n", settingsProblem_.c_str());
    return;
  }
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  try {
    if (!file.good() && !file.eof()) throw BlockStoreFormatError("cannot be read");
    ByteReader in(bytes);
    uint8_t magic[4];
    in.Bytes(magic, sizeof magic);
    if (!std::equal(std::begin(magic), std::end(magic), std::begin(kSettingsMagic))) {
      throw BlockStoreFormatError("not a preferences file");
    }
    const uint16_t format = in.U16();
    if (format != kSettingsFormat && format != kSettingsFormatWithoutStreams) {
      throw BlockStoreFormatError("preferences file of unknown format " + std::to_string(format));
    }
    in.Skip(2);
    BlockStore prefs = BlockStore::Read(in);
    BlockStore windowStates = BlockStore::Read(in);
    BlockStore streams = format == kSettingsFormat ? BlockStore::Read(in) : BlockStore();
    if (in.remaining() != 0) throw BlockStoreFormatError("bytes after the preferences");
    prefs_ = std::move(prefs);
    windowStates_ = std::move(windowStates);
    prefStreams_ = std::move(streams);
  } catch (const std::exception& e) {
    const bool cut = dynamic_cast<const ShortRecordError*>(&e) != nullptr;
    settingsProblem_ = path.string() + ": " + (cut ? "the preferences are cut short" : e.what());
    // Keep the unreadable file for the user instead of overwriting it at exit.
    auto kept = path;
    kept += ".bad";
    std::filesystem::rename(path, kept, error);
    settingsProblem_ +=
        error ? "; starting without preferences" : "; starting without preferences, kept as " + kept.string();
    std::fprintf(stderr, "lumaro: %s\n", settingsProblem_.c_str());
  }
}

void KeyedBlocks::Flush() {
  const auto path = settingsFile();
  if (path.empty()) return;
  ByteWriter out;
  out.Bytes(kSettingsMagic, sizeof kSettingsMagic).U16(kSettingsFormat).U16(0);
  // Streams are asked for as their owners quit (AskPreferenceStreams).
  prefs_.Write(out, &prefStreams_);
  windowStates_.Write(out);
  prefStreams_.Write(out);
  // Preferences that did not change leave the file, and the disk, alone.
  if (Holds(path, out.bytes())) return;
  std::error_code error;
  // The settings folder holds the account's registry too: only its user enters it.
  if (std::filesystem::create_directories(path.parent_path(), error))
    std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all, error);
  if (error)
    throw std::runtime_error("cannot make the settings folder " + path.parent_path().string() + ": " + error.message());
  const std::vector<uint8_t>& bytes = out.bytes();
  const int failed = platform::WriteWholeFile(
      path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644);
  if (failed != 0) throw std::runtime_error("cannot replace " + path.string() + ": " + platform::FileErrorText(failed));
}

}  // namespace lm::host
