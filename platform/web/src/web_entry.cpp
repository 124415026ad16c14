// The web library's one exported symbol: the table of its calls.
#include "web_backend.h"
#include "web_library.h"

extern "C" __attribute__((visibility("default"))) const platform::detail::WebLibrary* lumaro_platform_web() {
  static const platform::detail::WebLibrary library{
      .version = platform::detail::kWebLibraryVersion,
      .transfer = &platform::web_backend::Transfer,
      .lookUp = &platform::web_backend::LookUpInKeyring,
      .store = &platform::web_backend::StoreInKeyring,
      .clear = &platform::web_backend::ClearFromKeyring,
      .prove = &platform::web_backend::ProveMessage,
      .same = &platform::web_backend::SameProof,
  };
  return &library;
}
