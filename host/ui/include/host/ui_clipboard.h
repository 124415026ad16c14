// The host's clipboards (sdk/services/clipboard_service.h): the formats
// modules register by name, the clipboard objects a cut or copy fills, the
// application's clipboard, and the Edit menu's cut, copy and paste, which
// reach the current palette tool.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "sdk/services/clipboard_service.h"

namespace lm::host {

class Host;

struct ClipboardObject : Clipboard {
  int32_t refs = 1;
  struct Stored {
    MemBlock block = nullptr;  // the host's, freed with the clipboard
    uint32_t size = 0;
  };
  std::map<std::tuple<uint32_t, uint32_t, uint32_t>, Stored> items;  // by tag, format, kind
};

class Clipboards {
 public:
  explicit Clipboards(Host& host) : host_(host) {}
  ~Clipboards();
  Clipboards(const Clipboards&) = delete;
  Clipboards& operator=(const Clipboards&) = delete;

  uint32_t Register(const std::string& name);
  ClipboardObject* Make();
  ClipboardObject* Live(Clipboard* clipboard) const;
  int32_t AddRef(ClipboardObject& clipboard) { return ++clipboard.refs; }
  int32_t Release(ClipboardObject& clipboard);
  ClipboardObject* current() const { return current_; }
  void SetCurrent(ClipboardObject* clipboard);
  ClipboardObject* writing() const { return writing_; }
  void SetWriting(ClipboardObject* clipboard) { writing_ = clipboard; }
  // Stores the caller's item (its block then goes); false when its size is
  // more than the block holds or it is no memory block of the host's.
  bool Put(ClipboardObject& clipboard, const ClipFormat& format, const ClipItem& item);

  // The Edit menu, as the user chooses it: answers the tool's answer, 0
  // when no tool took it.
  int32_t Cut() { return Copy(true); }
  int32_t Copy(bool cut = false);
  int32_t Paste();
  // Whether the items would be enabled for the current tool.
  bool CanCopy();
  bool CanPaste();

 private:
  void Free(ClipboardObject& clipboard);

  Host& host_;
  std::map<std::string, uint32_t> formats_;
  std::vector<std::unique_ptr<ClipboardObject>> clipboards_;
  ClipboardObject* current_ = nullptr;
  ClipboardObject* writing_ = nullptr;
};

}  // namespace lm::host
