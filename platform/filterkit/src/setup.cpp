// The live setups.
#include "setup.h"

#include <map>
#include <memory>
#include <mutex>

namespace filterkit::detail {
namespace {

struct Setups {
  std::mutex mutex;
  std::map<SetupHandle, std::unique_ptr<Setup>> live;
};

Setups& TheSetups() {
  static Setups setups;
  return setups;
}

}  // namespace

SetupHandle NewSetup(int filter) {
  Setups& setups = TheSetups();
  auto setup = std::make_unique<Setup>(Setup{filter});
  const SetupHandle handle = reinterpret_cast<SetupHandle>(setup.get());
  std::lock_guard lock(setups.mutex);
  setups.live.emplace(handle, std::move(setup));
  return handle;
}

Setup* FindSetup(SetupHandle handle, int filter) {
  Setups& setups = TheSetups();
  std::lock_guard lock(setups.mutex);
  const auto found = setups.live.find(handle);
  if (found == setups.live.end() || (filter >= 0 && found->second->filter != filter)) return nullptr;
  return found->second.get();
}

int32_t DeleteSetup(SetupHandle handle, int filter) {
  Setups& setups = TheSetups();
  std::lock_guard lock(setups.mutex);
  const auto found = setups.live.find(handle);
  if (found == setups.live.end() || found->second->filter != filter) return 1;
  setups.live.erase(found);
  return 0;
}

}  // namespace filterkit::detail
