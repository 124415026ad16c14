// The account's dialogs: Login checks an id and password with the web
// service and stores them; Registration asks the service for a new account.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// Runs the login dialog; 1 when logged in (or registered), else 0. A login
// puts the id as a number into *loginId (when given).
int32_t RunLoginDialog(double* loginId);
int32_t LoginDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);

// Runs the registration dialog; 1 when registered, else 0.
int32_t RunRegistrationDialog();
int32_t RegistrationDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);
// Sends the dialog's fields to the service; the number it answered (the new
// login id), 0 for none. Only an answer above 1 is a new account and stored.
int32_t RegisterAccount(DialogWindow* dialog);

}  // namespace lm::macros
