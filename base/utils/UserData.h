// The per-user data folder (statistics and other files a user's play and edits produce).
#pragma once

#include <cstddef>
#include <string>

// $LAYVANE_HOME/userdata when that variable is set, else the XDG data folder's "layvane".
// The folder is created when missing. Copies the path, without a final separator, into the
// buffer; false when it does not fit or cannot be made.
bool GetUserDataPath(char* buffer, size_t size);
std::string GetUserDataPath();
