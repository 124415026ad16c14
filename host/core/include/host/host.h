// The stand-in host: one instance owns the tables modules see (HostProcs,
// HostGlobals, HostServices), the loaded tools and every theme's state.
// Host operations are plain functions; they reach the instance through
// Host::Current(), so only one host exists at a time.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "sdk/sdk.h"

namespace lm::host {

class Tools;
class Messages;
class Memory;
class KeyedBlocks;
class Broker;
class Strings;
class Alerts;
class Actions;
class Undo;
class Files;
class Documents;
class Images;
class Fonts;
class Ui;
class Text;
class Drawing;
class Filters;
class Painting;

using HostVersion = std::array<uint8_t, 5>;
inline constexpr HostVersion kHostVersion = {0x00, 0x09, 0x00, 0x00, 0x20};

struct HostOptions {
  HostVersion version = kHostVersion;
  // Where preference blocks persist; empty keeps them in memory only.
  std::filesystem::path settingsDir;
};

class Host {
 public:
  explicit Host(HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The live instance; null when none exists.
  static Host* Current();

  const HostOptions& options() const { return options_; }
  HostProcs& procs() { return *procs_; }
  HostGlobals& globals() { return *globals_; }
  HostServices& services() { return *services_; }

  Tools& tools() { return *tools_; }
  Messages& messages() { return *messages_; }
  Memory& memory() { return *memory_; }
  KeyedBlocks& keyedBlocks() { return *keyedBlocks_; }
  Broker& broker() { return *broker_; }
  Strings& strings() { return *strings_; }
  Alerts& alerts() { return *alerts_; }
  Actions& actions() { return *actions_; }
  Undo& undo() { return *undo_; }
  Files& files() { return *files_; }
  Documents& documents() { return *documents_; }
  Images& images() { return *images_; }
  Fonts& fonts() { return *fonts_; }
  Ui& ui() { return *ui_; }
  Text& text() { return *text_; }
  Drawing& drawing() { return *drawing_; }
  Filters& filters() { return *filters_; }
  Painting& painting() { return *painting_; }

 private:
  HostOptions options_;
  std::unique_ptr<HostProcs> procs_;
  std::unique_ptr<HostGlobals> globals_;
  std::unique_ptr<HostServices> services_;
  std::unique_ptr<Strings> strings_;
  std::unique_ptr<Alerts> alerts_;
  std::unique_ptr<Memory> memory_;
  std::unique_ptr<KeyedBlocks> keyedBlocks_;
  std::unique_ptr<Broker> broker_;
  std::unique_ptr<Undo> undo_;
  std::unique_ptr<Actions> actions_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Documents> documents_;
  std::unique_ptr<Images> images_;
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<Ui> ui_;
  std::unique_ptr<Text> text_;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<Filters> filters_;
  std::unique_ptr<Painting> painting_;
  std::unique_ptr<Messages> messages_;
  std::unique_ptr<Tools> tools_;
};

// The live host; the host's operations call this. Aborts when none exists.
Host& CurrentHost();

// The parts of the current host, as the themes' sources reach them.
inline Messages& CurrentMessages() { return CurrentHost().messages(); }
inline Files& CurrentFiles() { return CurrentHost().files(); }
inline Documents& CurrentDocuments() { return CurrentHost().documents(); }
inline Images& CurrentImages() { return CurrentHost().images(); }
inline Ui& CurrentUi() { return CurrentHost().ui(); }
inline Drawing& CurrentDrawing() { return CurrentHost().drawing(); }
inline Painting& CurrentPainting() { return CurrentHost().painting(); }

// Makes `host` the live one (null when it goes); only one may live at a time.
void BecomeCurrentHost(Host* host);

// Whether the hosts made from now on let text hold double-byte characters
// (HostGlobals::doubleByteText; off unless the command line asks for it).
// Process-wide because each command makes its own host.
void SetDoubleByteTextForNewHosts(bool on);

}  // namespace lm::host
