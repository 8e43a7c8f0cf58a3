#pragma once
// A designer's session played from a file, for running the real program unattended (tests,
// smoke runs under a display server): keys go to the main window as typed, modal dialogs are
// filled in and closed as a user would, message boxes and file dialogs get the answers the
// script queued. Turned on by the environment variable LAYVANE_SCRIPT naming the file.
//
// One step a line; '#' starts a comment:
//   key <keys>                      e.g. "key ctrl+n", "key ctrl+alt+e", "key escape"
//   command <id>                    a menu choice by its command id
//   dialog <id> text <control> <text...>
//   dialog <id> check <control> <0|1>
//   dialog <id> click <control>     a button; IDOK (1) and IDCANCEL (2) end the dialog
//   dialog <id> cancel              the dialog's close button
//   dialog <id> screenshot <path>   a PNG of the dialog
//   dialog <id> wait <milliseconds> the dialog stays open that long, for a look from outside
//                                   (the dialog steps reach an open modeless dialog too)
//   click <x> <z>                   a left click in the plan view at that ground point (inches)
//   holes                           prints the tees and the counts of shot points and pins of
//                                   each hole that has a position ("holes: <n> ...")
//   wizard click <page> <item>      a click on the item of that page of the wizard's catalog
//   box <answer>                    the answer to the next message box (yes, no, ok, cancel)
//   file [<path>]                   the answer to the next file dialog; none cancels
//   wait <milliseconds>
//   drop <x> <y> | drop centre      the next drag lands on the main view at that client point
//   librarian click <kind>          a click on the open Librarian's first item of that kind
//                                   (1 texture, 2 object, 4 structure, 5 sound, 6 panorama)
//   report                          prints the course's state on one line of standard output
//   screenshot <path>               a PNG of the main window
//   quit                            closes the main window as its close button does
// Every message box and dialog that shows is printed ("box: <text>", "dialog: <id>"); one
// that the script did not answer is answered with its default (a dialog: cancelled) and
// counted, and the program's exit code is then 3. A box the program raises on its own (the
// warning that there is no sound device) takes no queued answer and is answered with its
// default uncounted, so one script runs the same on machines with and without sound. A script that has not ended after
// LAYVANE_SCRIPT_TIMEOUT seconds (60) ends the program with code 4.

#include <deque>
#include <string>

class CScriptedSession {
 public:
  // The session of LAYVANE_SCRIPT; null when the variable is not set. A script that cannot be
  // read ends the program with code 2.
  static CScriptedSession* FromEnvironment();
  // Installs the answers to modal dialogs and message boxes; call before the first can show.
  void Install();
  // Runs the next step from the main loop; false when the script has ended.
  bool RunNextStep();
  // The exit code the program ends with: 3 when something showed that the script did not
  // answer, else the program's own.
  int ExitCode(int programCode) const;

 private:
  struct Step {
    int line = 0;
    std::string verb;
    std::string rest;
  };
  bool Load(const std::string& path);
  void Run(const Step& step);

  std::deque<Step> m_steps;
  int m_nUnanswered = 0;
  friend struct ScriptedSessionAccess;
};
