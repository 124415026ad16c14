#include "sharing/share_login.h"

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "macros_ids.h"
#include "palette_globals.h"
#include "palettekit/dialogs.h"
#include "sharing/share_account.h"
#include "sharing/share_confine.h"
#include "sharing/share_entries.h"
#include "sharing/share_find_friends.h"
#include "sharing/share_ids.h"
#include "sharing/share_web.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

std::string ServerName() {
  PaletteGlobals* globals = ModuleGlobals();
  return globals != nullptr ? FieldString(globals->share.serverName) : std::string();
}

void Alert(const std::string& text) {
  Host().ShowAlert(ToolString(text.c_str()), Text(kStrOk), ToolString(), ToolString());
}

void Login(DialogWindow* dialog) {
  std::string id = EntryText(dialog, kLoginUserId, 20);
  std::string password = EntryText(dialog, kLoginPassword, 20);
  const int32_t status = VerifyLogin(id, password);
  WipeText(password);
  if (status != 0) {
    ShowLoginError(status);
    Host().CloseDialog(dialog, 0);
    return;
  }
  id = EntryText(dialog, kLoginUserId, 30);
  password = EntryText(dialog, kLoginPassword, 255);
  if (auto* loginId = static_cast<double*>(Host().GetDialogUserData(dialog)))
    *loginId = std::strtod(id.c_str(), nullptr);
  WriteAccount(id, Text(kStrUnknown).Text(), password);
  WipeText(password);
  Host().CloseDialog(dialog, 1);
}

// The registration's text fields: the item, where it goes, the width read.
struct RegisterField {
  int32_t item;
  size_t offset;
  size_t width;
};
#define LUMARO_FIELD(item, field) \
  RegisterField { item, offsetof(RegistrationRecord, field), sizeof(RegistrationRecord::field) }
const RegisterField kRegisterFields[] = {
    LUMARO_FIELD(kRegisterUserName, userName), LUMARO_FIELD(kRegisterPassword, password),
    LUMARO_FIELD(kRegisterNickName, nickName), LUMARO_FIELD(kRegisterCompany, company),
    LUMARO_FIELD(kRegisterAddress, address),   LUMARO_FIELD(kRegisterState, state),
    LUMARO_FIELD(kRegisterZip, zip),           LUMARO_FIELD(kRegisterCountry, country),
    LUMARO_FIELD(kRegisterMail, mail),         LUMARO_FIELD(kRegisterPhone, phone),
};
#undef LUMARO_FIELD

void InitRegistration(DialogWindow* dialog) {
  HostProcs& host = Host();
  for (const RegisterField& field : kRegisterFields) {
    InitTextEntry(dialog, field.item, int32_t(field.width - 1), field.item == kRegisterPassword);
  }
  InitTextEntry(dialog, kRegisterRetype, 19, true);
  host.InitRadioButtonItem(dialog, kRegisterMale);
  host.InitRadioButtonItem(dialog, kRegisterFemale);
  host.InitPushButtonItem(dialog, kRegisterButton);
  char name[256] = {};
  char company[256] = {};
  host.GetUserNameAndCompany(name, sizeof name, company, sizeof company);
  host.SetDialogItemText(dialog, kRegisterUserName, name);
  char computer[256] = {};
  if (gethostname(computer, sizeof computer - 1) == 0) host.SetDialogItemText(dialog, kRegisterNickName, computer);
}

// Stores the account the service made, under the dialog's user name and password.
void SaveRegisteredAccount(const std::string& loginId, DialogWindow* dialog) {
  std::string password = EntryText(dialog, kRegisterPassword, 1024);
  WriteAccount(loginId, EntryText(dialog, kRegisterUserName, 1024), password);
  WipeText(password);
}

void Register(DialogWindow* dialog) {
  std::string password = EntryText(dialog, kRegisterPassword, 20);
  std::string retyped = EntryText(dialog, kRegisterRetype, 20);
  const bool same = password == retyped;
  WipeText(password);
  WipeText(retyped);
  if (!same) {
    Alert(Text(kStrPasswordsDiffer).Text());
    Host().SetDialogItemFocus(dialog, kRegisterPassword);
    return;
  }
  if (EntryText(dialog, kRegisterUserName, 255).empty()) {
    Alert(Text(kStrSupplyUserName).Text());
    Host().SetDialogItemFocus(dialog, kRegisterUserName);
    return;
  }
  if (RegisterAccount(dialog) > 1) {
    Host().CloseDialog(dialog, 1);
    return;
  }
  Alert(std::string(Text(kStrRegisterFailed).Text()) + ServerName() + Text(kStrRegisterFailedEnd).Text());
  Host().CloseDialog(dialog, 0);
}

// Picks a user with Find Friends: the id shows in the field and becomes the dialog's.
void FindUser(DialogWindow* dialog) {
  FriendsDialogData data;
  data.pickMode = true;
  ShowFriendsDialog(&data);
  if (!data.picked) return;
  if (auto* loginId = static_cast<double*>(Host().GetDialogUserData(dialog))) *loginId = data.pickedId;
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", data.pickedId);
  Host().SetDialogItemText(dialog, kLoginUserId, text);
}

}  // namespace

int32_t LoginDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  if (code == TM_DIALOG_INIT) {
    InitTextEntry(dialog, kLoginUserId, 30, false);
    InitTextEntry(dialog, kLoginPassword, 255, true);
    for (const int32_t button : {int32_t(kLoginButton), int32_t(kLoginFindUser), int32_t(kLoginNewUser), 2})
      Host().InitPushButtonItem(dialog, button);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  switch (item) {
    case kLoginButton: Login(dialog); break;
    case kLoginFindUser: FindUser(dialog); break;
    case kLoginNewUser:
      if (RunRegistrationDialog() == 1) Host().CloseDialog(dialog, 1);
      break;
    case 2: Host().CloseDialog(dialog, 0); break;
    default: break;
  }
  return 1;
}

int32_t RunLoginDialog(double* loginId) {
  double id = 0;
  const int32_t result = palettekit::RunToolDialog(kMacrosOwner, kLoginDialog, &LoginDialogProc,
                                                   loginId != nullptr ? loginId : &id, Text(kStrLoginTitle).Text());
  return result;
}

int32_t RegisterAccount(DialogWindow* dialog) {
  RegistrationRecord record{};
  auto* bytes = reinterpret_cast<char*>(&record);
  for (const RegisterField& field : kRegisterFields) {
    const std::string text = EntryText(dialog, field.item, field.width - 1);
    std::memcpy(bytes + field.offset, text.data(), text.size());
  }
  const bool male = Host().GetDialogItemValue(dialog, kRegisterMale) != 0;
  const bool female = Host().GetDialogItemValue(dialog, kRegisterFemale) != 0;
  record.sex[0] = male ? 'M' : female ? 'F' : ' ';
  char answer[65] = {};
  const bool answered = WsRegister(record, ServerName(), answer, 64);
  explicit_bzero(record.password, sizeof record.password);
  if (!answered) return 0;
  const long number = std::strtol(answer, nullptr, 10);
  // The service answers a new account with its login id; any smaller answer
  // is a refusal, and nothing is stored for it.
  if (number > 1) {
    std::string id = answer;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
    SaveRegisteredAccount(id, dialog);
  }
  return number > 0 && number < 0x7fffffff ? int32_t(number) : 0;
}

int32_t RegistrationDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  if (code == TM_DIALOG_INIT) {
    InitRegistration(dialog);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  switch (item) {
    case kRegisterMale: Host().SetDialogItemValue(dialog, kRegisterFemale, 0); break;
    case kRegisterFemale: Host().SetDialogItemValue(dialog, kRegisterMale, 0); break;
    case kRegisterButton: Register(dialog); break;
    case 2: Host().CloseDialog(dialog, 0); break;
    default: break;
  }
  return 1;
}

int32_t RunRegistrationDialog() {
  return palettekit::RunToolDialog(kMacrosOwner, kRegistrationDialog, &RegistrationDialogProc, nullptr,
                                   Text(kStrRegistrationTitle).Text());
}

}  // namespace lm::macros
