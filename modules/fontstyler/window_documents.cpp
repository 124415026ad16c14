// The window-to-document table of the type module's panes.
#include "window_documents.h"

#include "sdk/services/document_service.h"
#include "shell/module_globals.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

WindowDocumentPair* Table() {
  const TypeToolData* data = Module().data;
  return data == nullptr ? nullptr : data->windowDocumentTable;
}

WindowDocumentPair* PairOf(void* window) {
  WindowDocumentPair* table = Table();
  if (table == nullptr || window == nullptr) return nullptr;
  for (int i = 0; i < kWindowDocumentPairs; ++i) {
    if (table[i].window == window) return &table[i];
  }
  return nullptr;
}

DocumentRef CurrentDocument() {
  DocumentRef document = -1;
  if (DocumentService* documents = Services().document) documents->GetCurrentDocument(&document);
  return document;
}

}  // namespace

WindowDocumentPair* NewWindowDocumentTable() {
  auto* table = static_cast<WindowDocumentPair*>(
      Host().AllocMemBlock(uint32_t(sizeof(WindowDocumentPair) * kWindowDocumentPairs), 0x42));
  if (table != nullptr) Host().KeepBlock(MemBlock(table), 1);
  return table;
}

void RegisterWindowDocument(void* window, DocumentRef document) {
  WindowDocumentPair* free = nullptr;
  WindowDocumentPair* table = Table();
  if (table == nullptr || window == nullptr) return;
  for (int i = 0; i < kWindowDocumentPairs && free == nullptr; ++i) {
    if (table[i].window == nullptr) free = &table[i];
  }
  if (free != nullptr) *free = WindowDocumentPair{window, document};
}

void UnregisterWindowDocument(void* window) {
  if (WindowDocumentPair* pair = PairOf(window)) pair->window = nullptr;
}

DocumentRef FindWindowDocument(void* window) {
  const WindowDocumentPair* pair = PairOf(window);
  return pair == nullptr ? 0 : pair->document;
}

DocumentRef SwitchToWindowDocument(void* window) {
  const DocumentRef document = FindWindowDocument(window);
  if (document == 0) return 0;
  const DocumentRef current = CurrentDocument();
  if (document == current || Services().document == nullptr) return 0;
  Services().document->SetCurrentDocument(document);
  return current;
}

void SwitchBackDocument(DocumentRef document) {
  if (document != 0 && Services().document != nullptr) Services().document->SetCurrentDocument(document);
}

}  // namespace lm::fontstyler
