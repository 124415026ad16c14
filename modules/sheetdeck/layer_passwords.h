// The two password questions of a layer: the prompt before a protected
// layer's options open, and the confirmation of a new password. Both ask
// with masked prompts and check against the host's hash, never a text.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr int16_t kLayerPasswordBox = 210;
inline constexpr int16_t kLayerPasswordField = 212;

// 1 when the layer has no password or the user typed it; 0 when the user
// gave up. Every wrong try is told and asked again.
int32_t AskLayerPassword(LayerRef layer);
// 1 when `password` may be set: the dialog's Password box is not ticked,
// or the password is long enough and typed a second time alike.
int32_t ConfirmNewPassword(DialogWindow* dialog, const char* password);

}  // namespace lm::sheetdeck
