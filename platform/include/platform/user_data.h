// The user's own data folder and account name, for what a program keeps for
// one user between runs (a word list, a sharing client's folders).
#pragma once

#include <string>

namespace platform {

// $XDG_DATA_HOME/lumaro when XDG_DATA_HOME is an absolute path, else
// ~/.local/share/lumaro; empty when neither is known. Only the name: the
// folder is not made.
std::string UserDataFolder();

// UserDataFolder() made (its parents as needed) or taken through TakeFolder,
// so that a link or another user's folder planted at the name is refused;
// empty when it cannot be had.
std::string TakeUserDataFolder();

// The name of the account the program runs as (the effective user, whatever
// the environment says); empty when the system knows none.
std::string EffectiveUserName();

}  // namespace platform
