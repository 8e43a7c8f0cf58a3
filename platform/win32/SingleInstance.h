// One running copy of a program per user, in place of finding the first copy's window by its
// title: the first start holds a lock file and listens on a local socket beside it; a later
// start hands its message (a path to open, or nothing) to the first through the socket and
// ends. Only processes of the same user are heard.
//
// The folder is $LAYVANE_HOME/run when that variable is set (tests, portable use), else
// $XDG_RUNTIME_DIR/<name>, else the per-user cache folder's <name>/run.
#pragma once

#include <string>

enum class InstanceClaim {
  kFirst,       // this process is the running copy now; later starts reach it
  kHandedOver,  // another copy runs and took the message: this start should end
  kUnanswered,  // another copy holds the lock but did not take the message
  kFailed,      // neither lock nor socket could be made: run without the rule
};

// Claims the program name for this process, or hands the message to the copy that holds it.
InstanceClaim ClaimSingleInstance(const char* name, const std::string& message);

// Hands the message to the copy that holds the claim; true once it took it. Waits a few
// seconds for a copy that is still starting.
bool SendToRunningInstance(const char* name, const std::string& message);

// The oldest message from a later start that is still to be handled; false when none waits.
// The listener wakes the message loop when one arrives.
bool TakeInstanceMessage(std::string* message);

// Stops listening and gives the claim up (at exit, and between tests).
void ReleaseSingleInstance();

// The folder of the lock file and the socket (made when missing); empty when it cannot be.
std::string SingleInstanceFolder(const char* name);
