// Inks as items of a recorded step.
#include "action_inks.h"

#include "shell/module_globals.h"

namespace lm::fontstyler {

int32_t PutInkItem(ActionService& actions, ActionWriter* writer, uint32_t key, InkRef ink, int32_t flag) {
  HostProcs& host = Host();
  char name[32] = {};
  host.LockInk(ink);
  host.GetInkLabel(ink, name, int32_t(sizeof name));
  const int32_t status = actions.PutInk(writer, key, int32_t(host.GetInkType(ink)), host.GetInkData(ink),
                                        host.GetInkDataSize(ink), name, flag);
  host.UnlockInk(ink);
  return status;
}

int32_t ReadInkItem(ActionService& actions, ActionReader* reader, InkRef& ink) {
  HostProcs& host = Host();
  int32_t type = 0, flag = 0;
  MemBlock data = nullptr;
  uint32_t size = 0;
  char name[32] = {};
  const int32_t status = actions.ReadInk(reader, &type, &data, &size, 30, name, &flag);
  if (status != 0) return status;
  ink = host.FindEqualInk(uint32_t(type), data, size, name, 0);
  if (ink == 0) ink = host.AddInk(uint32_t(type), data, size, name);
  if (data != nullptr) host.FreeMemBlock(data);
  return 0;
}

}  // namespace lm::fontstyler
