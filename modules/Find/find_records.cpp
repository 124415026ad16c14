#include <cmath>
#include <cstring>

#include "find_records.h"
#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

int32_t ListSize(int32_t count) {
  return int32_t(sizeof(FindObjectListHeader)) + count * int32_t(sizeof(FindObjectCriteria));
}

uint32_t Swapped(uint32_t value) { return LoadBE32(&value); }

}  // namespace

bool HasFindCriteria(const FindTextSpec& spec) {
  return spec.findText[0] != 0 || spec.findFont != 0 || spec.findSize != 0 || spec.findStyle != 0;
}

bool HasChangeAttributes(const FindTextSpec& spec) {
  return spec.changeFont != 0 || spec.changeSize != 0 || spec.changeStyle != 0;
}

bool HasChangeCriteria(const FindTextSpec& spec) { return spec.changeText[0] != 0 || HasChangeAttributes(spec); }

FindPrefs* GetFindPrefs() {
  const PrefBlock block = Host().FindPrefBlock(kFindCode, kPrefsBlock, int32_t(sizeof(FindPrefs)));
  return block == 0 ? nullptr : static_cast<FindPrefs*>(Host().GetPrefBlockData(block));
}

FindTextSpec* GetFindTextSpec() {
  const DocBlock block = Host().FindDocBlock(kFindCode, kTextSpecBlock);
  if (block == 0 || Host().GetDocBlockSize(block) != int32_t(sizeof(FindTextSpec))) return nullptr;
  return static_cast<FindTextSpec*>(Host().GetDocBlockData(block));
}

void MarkSearchRestart() {
  if (FindPrefs* prefs = GetFindPrefs()) prefs->restartSearch = 1;
}

bool EnsureFindPrefs(bool resetWindow) {
  PrefBlock block = Host().FindPrefBlock(kFindCode, kPrefsBlock, int32_t(sizeof(FindPrefs)));
  if (block != 0 && Host().GetPrefBlockSize(block) != int32_t(sizeof(FindPrefs))) {
    Host().DeletePrefBlock(block);
    block = 0;
  }
  if (block != 0) {
    auto* prefs = static_cast<FindPrefs*>(Host().GetPrefBlockData(block));
    prefs->expanded = 0;
    prefs->paletteOpen = 0;
    if (resetWindow) prefs->paletteWindow = 0;
    return true;
  }
  block = Host().NewPrefBlock(kFindCode, kPrefsBlock);
  if (block == 0 || !Host().SetPrefBlockSize(block, int32_t(sizeof(FindPrefs)))) return false;
  auto* prefs = static_cast<FindPrefs*>(Host().GetPrefBlockData(block));
  std::memset(prefs, 0, sizeof *prefs);
  prefs->version = 2;
  prefs->restartSearch = 1;
  return true;
}

bool EnsureFindTextSpec() {
  DocBlock block = Host().FindDocBlock(kFindCode, kTextSpecBlock);
  if (block != 0 && Host().GetDocBlockSize(block) != int32_t(sizeof(FindTextSpec))) {
    Host().DeleteDocBlock(block);
    block = 0;
  }
  if (block != 0) {
    auto* spec = static_cast<FindTextSpec*>(Host().GetDocBlockData(block));
    spec->findStyle &= 0xFF;
    spec->changeStyle &= 0xFF;
    if (!(spec->findSize >= 1)) spec->findSize = 0;
    if (!(spec->changeSize >= 1)) spec->changeSize = 0;
    return true;
  }
  block = Host().NewDocBlock(kFindCode, kTextSpecBlock);
  if (block == 0 || !Host().SetDocBlockSize(block, int32_t(sizeof(FindTextSpec)))) return false;
  std::memset(Host().GetDocBlockData(block), 0, sizeof(FindTextSpec));
  return true;
}

bool CheckFindTextSpec() {
  FindTextSpec* spec = GetFindTextSpec();
  if (spec == nullptr) return true;
  // Texts are read up to their NUL: one without it within its field would
  // be read past it, into the fields after it and past the record.
  if (std::memchr(spec->findText, 0, sizeof spec->findText) != nullptr &&
      std::memchr(spec->changeText, 0, sizeof spec->changeText) != nullptr) {
    return true;
  }
  std::memset(spec, 0, sizeof *spec);
  return false;
}

bool HasFindObjectList() {
  if (const DocBlock old = Host().FindDocBlock(kFindCode, kOldListBlock)) Host().DeleteDocBlock(old);
  return Host().FindDocBlock(kFindCode, kObjectListBlock) != 0;
}

bool CreateFindObjectList() {
  const DocBlock block = Host().NewDocBlock(kFindCode, kObjectListBlock);
  if (block == 0 || !Host().SetDocBlockSize(block, ListSize(1))) return false;
  auto* list = static_cast<FindObjectListHeader*>(Host().GetDocBlockData(block));
  std::memset(list, 0, size_t(ListSize(1)));
  list->version = kFindObjectListVersion;
  list->reserved.kind = kDefaultCriteriaKind;
  // The default entry: kind 10 (chooser cell 3), everything else empty.
  auto* first = reinterpret_cast<FindObjectCriteria*>(list + 1);
  first->kind = kDefaultCriteriaKind;
  list->count = 1;
  list->current = 1;
  list->currentCell = 3;
  return true;
}

bool SwapFindObjectList() {
  const DocBlock block = Host().FindDocBlock(kFindCode, kObjectListBlock);
  if (block == 0) return false;
  const int32_t size = Host().GetDocBlockSize(block);
  if (size < int32_t(sizeof(FindObjectListHeader))) return false;
  auto* list = static_cast<FindObjectListHeader*>(Host().GetDocBlockData(block));
  if (list->version != Swapped(kFindObjectListVersion)) return true;  // already in the host's order
  // The count is checked before anything is swapped, so a damaged list is
  // left as it was and no entry past the block is touched.
  const int32_t count = int32_t(Swapped(uint32_t(list->count)));
  if (count < 1 || count > kMaxCriteria || ListSize(count) > size) return false;
  list->version = Swapped(list->version);
  list->currentCell = int32_t(Swapped(uint32_t(list->currentCell)));
  list->current = int32_t(Swapped(uint32_t(list->current)));
  list->count = count;
  auto* entries = reinterpret_cast<FindObjectCriteria*>(list + 1);
  for (int32_t i = 0; i < count; ++i) {
    FindObjectCriteria& e = entries[i];
    for (uint32_t* field :
         {&e.penInk, &e.fillInk, &e.stroke, &e.flags, &e.objectNumber, &e.layerState, &e.effectState, &e.lensState}) {
      *field = Swapped(*field);
    }
  }
  return true;
}

}  // namespace lm::find
