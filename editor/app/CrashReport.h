#pragma once
// The crash report: when the editor dies of a fault or an uncaught exception, a plain-text
// report is appended to errorlog.txt in the per-user state folder, and the process then ends
// the way it would have without us (the default action of the signal follows).
//
// Everything that runs at crash time is async-signal-safe: no allocation, no stdio, no locks.
// What needs the library (paths, user name, time zone) is worked out when the handler is
// installed.

#include <csignal>
#include <cstdint>
#include <ucontext.h>

// The exception codes the report's description table is keyed by; faults are given the code
// of the matching processor exception.
constexpr std::uint32_t kCrashAccessViolation = 0xC0000005u;
constexpr std::uint32_t kCrashCppException = 0xE06D7363u;

// What the handler knows about the event being reported.
struct CrashInfo {
  std::uint32_t code = 0;
  const siginfo_t* signal = nullptr;  // null for an uncaught exception
  const ucontext_t* context = nullptr;  // processor state; null when not known
};

// The filter value that passes the event on to the next handler.
constexpr long kCrashContinueSearch = 0;

// Appends one report (once per process; later calls return at once). Always answers
// kCrashContinueSearch: the report never handles the event itself.
long WriteCrashReport(const CrashInfo& info, const char* label);

// printf-like, into a 2000-byte buffer, written to the file descriptor. Knows %s %c %d %u %x
// with the '0' flag, a width and the 'l' size; nothing else is needed by the report.
void WriteReportLine(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));

// One line of the module list for the module mapped at base from the file at path.
void WriteModuleLine(int fd, std::uintptr_t base, const char* path);

// Installs the handlers for the fatal signals and for uncaught exceptions and works out the
// report's path. label names the thread in the report. Answers false when the handlers could
// not be installed.
bool InstallCrashHandler(const char* label = "main thread");

// The report file: $LAYVANE_HOME/state/errorlog.txt when that variable is set, else
// errorlog.txt in the XDG state folder ($XDG_STATE_HOME or ~/.local/state) under "layvane".
// Set by InstallCrashHandler; empty before.
const char* CrashReportPath();

// The exception code for a fatal signal and its si_code, and the report's description of a code.
std::uint32_t CrashCodeForSignal(int signal, int signalCode);
const char* CrashDescription(std::uint32_t code);
