/*
 * Appends a text report of a crash to a log file, then lets the process end. InstallCrashHandler
 * has to run first, in ordinary context: it fills the global buffers with paths, names and system
 * figures, then hooks the fatal signals and std::terminate. At crash time OnFatalSignal or
 * OnTerminate builds a CrashInfo and hands it to WriteCrashReport, which reads those globals and
 * writes the sections in order through one file descriptor. The interrupted code may hold heap or
 * stdio locks, so the signal path works with stack and static buffers, plain system calls and its
 * own small formatter; additions to it must do the same.
 */
#include "editor/app/CrashReport.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr size_t kPathMax = 4096;

// Worked out at installation, read at crash time.
char g_reportPath[kPathMax];
char g_programPath[kPathMax] = "Unknown";
char g_programName[256] = "Unknown";
char g_userName[200] = "Unknown";
char g_label[64] = "main thread";
long g_processors = 0;
long g_physicalBytes = 0;
long g_utcOffset = 0;  // seconds east of UTC at installation
std::terminate_handler g_previousTerminate = nullptr;
alignas(16) char g_alternateStack[64 * 1024];

// Set by the first WriteCrashReport call and not cleared afterwards, so a process writes at most
// one report. It also stops a second fault inside the report code from starting another one.
std::atomic<bool> g_reported{false};

// SIGABRT is included so that an abort without a C++ exception is still recorded, though
// CrashCodeForSignal has no code for it and the text reads "Unknown exception type".
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};

// --- text without the C library's formatter (not async-signal-safe) ---

struct Out {
  char* buffer;
  size_t size;
  size_t used = 0;
  // Drops characters once only the terminator's byte is left, so long text is cut instead of
  // overrunning. The size must be at least 1, because FormatV stores the terminator whatever
  // happens.
  void Put(char c) {
    if (used + 1 < size) buffer[used++] = c;
  }
  void Pad(size_t length, size_t width, char fill) {
    for (size_t i = length; i < width; ++i) Put(fill);
  }
};

// Collects the digits lowest first, then emits them backwards. The sign counts towards the width
// and goes before zeros but after spaces: -5 in width 4 becomes "-005" with zero fill and "  -5"
// with space fill.
void PutNumber(Out& out, unsigned long long value, bool negative, unsigned base, size_t width,
               char fill) {
  // The bases in use are 10 and 16, so a 64-bit value needs at most 20 digits.
  char digits[32];
  size_t n = 0;
  // The body runs once even for zero, which therefore prints as "0" and not as nothing.
  do {
    unsigned d = static_cast<unsigned>(value % base);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= base;
  } while (value);
  size_t length = n + (negative ? 1 : 0);
  if (fill == '0') {
    if (negative) out.Put('-');
    out.Pad(length, width, '0');
  } else {
    out.Pad(length, width, ' ');
    if (negative) out.Put('-');
  }
  while (n) out.Put(digits[--n]);
}

// Understands %d, %u, %x, %c, %s and %%, with an optional leading zero, a width and 'l'; there is
// no precision or left alignment. Returns the number of characters stored, not the length the full
// text would have had, so callers can add the result to an offset without passing the end of the
// buffer.
size_t FormatV(char* buffer, size_t size, const char* format, va_list args) {
  Out out{buffer, size};
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    ++p;
    char fill = ' ';
    if (*p == '0') {
      fill = '0';
      ++p;
    }
    size_t width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + static_cast<size_t>(*p++ - '0');
    bool isLong = false;
    while (*p == 'l') {
      isLong = true;
      ++p;
    }
    switch (*p) {
      case 'd': {
        // The type named in va_arg must match what the caller passed, so a long argument needs its
        // 'l' in the format.
        long long v = isLong ? va_arg(args, long) : va_arg(args, int);
        bool negative = v < 0;
        // Negating in unsigned arithmetic gives the right magnitude even for the most negative
        // value, where negating the signed number would overflow.
        unsigned long long magnitude =
            negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        PutNumber(out, magnitude, negative, 10, width, fill);
        break;
      }
      case 'u':
      case 'x': {
        unsigned long long v = isLong ? va_arg(args, unsigned long) : va_arg(args, unsigned);
        PutNumber(out, v, false, *p == 'x' ? 16 : 10, width, fill);
        break;
      }
      case 'c':
        out.Put(static_cast<char>(va_arg(args, int)));
        break;
      case 's': {
        const char* s = va_arg(args, const char*);
        if (!s) s = "(null)";
        size_t length = std::strlen(s);
        // Text is padded on the left with spaces, even if the format asked for zeros.
        out.Pad(length, width, ' ');
        for (; *s; ++s) out.Put(*s);
        break;
      }
      case '%':
        out.Put('%');
        break;
      case '\0':
        // Stepping back lets the loop's own increment land on the terminator; otherwise the scan
        // would run past the end of the format.
        --p;  // a lone '%' at the end
        break;
      default:
        // An unknown conversion is printed as it stands and takes no argument: "%.2f" comes out as
        // "%.2f", and a later conversion would then read the value meant for this one.
        out.Put('%');
        out.Put(*p);
        break;
    }
  }
  buffer[out.used] = '\0';
  return out.used;
}

size_t Format(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  size_t n = FormatV(buffer, size, format, args);
  va_end(args);
  return n;
}

// Continues after short writes and retries when interrupted. On any other error, or when nothing
// is written, the remaining text is dropped without telling the caller.
void WriteAll(int fd, const char* text, size_t length) {
  while (length) {
    ssize_t n = ::write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Memory reads that fail cleanly on an unmapped address instead of faulting again.
bool ReadMemory(std::uintptr_t address, void* target, size_t size) {
  // The kernel does the copy from this same process and returns an error for a bad address, where
  // a plain load would raise SIGSEGV. A partial copy also counts as failure, so the target may be
  // partly filled when the result is false.
  iovec local{target, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

// --- /proc/self/maps, read line by line with fixed buffers ---

struct Mapping {
  std::uintptr_t start = 0, end = 0, offset = 0;
  bool readable = false;
  const char* path = "";  // valid only inside the callback
};

// Calls visit for one mapping after another until it returns false. If the maps file can't be
// opened, visit is not called at all, so callers need a result that holds for zero mappings.
template <typename Visit>
void ForEachMapping(Visit&& visit) {
  int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  // Static, which keeps more than 8 KB off the signal stack. Walks with the same visitor type
  // share these buffers, so they must not overlap; the single-report rule sees to that.
  static char chunk[4096];
  static char line[kPathMax + 128];
  size_t lineLength = 0;
  bool more = true;
  // Takes one line apart by moving p along it. For "7f00a000-7f00b000 r-xp 00001000 08:01 42
  // /lib/x.so" it yields start 0x7f00a000, end 0x7f00b000, readable, offset 0x1000 and the path
  // "/lib/x.so". A line without the '-' is skipped and the walk goes on.
  auto parse = [&](char* text) -> bool {
    Mapping m;
    char* p = text;
    auto hex = [&p]() {
      std::uintptr_t v = 0;
      for (;; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9') v = v * 16 + static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') v = v * 16 + static_cast<unsigned>(c - 'a' + 10);
        else break;
      }
      return v;
    };
    auto skipField = [&p]() {
      while (*p && *p != ' ') ++p;
      while (*p == ' ') ++p;
    };
    m.start = hex();
    if (*p++ != '-') return true;
    m.end = hex();
    while (*p == ' ') ++p;
    m.readable = *p == 'r';
    skipField();  // permissions
    m.offset = hex();
    while (*p == ' ') ++p;
    skipField();  // device
    skipField();  // inode
    m.path = p;
    return visit(m);
  };
  while (more) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // A line may straddle two reads, so it is gathered in its own buffer and parsed at the
    // newline. Characters beyond the buffer are dropped, which shortens only the path at the end.
    for (ssize_t i = 0; i < n && more; ++i) {
      char c = chunk[i];
      if (c == '\n') {
        line[lineLength] = '\0';
        more = parse(line);
        lineLength = 0;
      } else if (lineLength + 1 < sizeof line) {
        line[lineLength++] = c;
      }
    }
  }
  ::close(fd);
}

// The mapping that holds address, with its file path copied out (empty when anonymous).
bool FindMapping(std::uintptr_t address, Mapping* found, char* path, size_t pathSize) {
  bool ok = false;
  ForEachMapping([&](const Mapping& m) {
    // The end address is exclusive, so an address equal to it belongs to the next mapping, if
    // there is one.
    if (address < m.start || address >= m.end) return true;
    *found = m;
    // The path points into the walker's line buffer, which the next line overwrites, so it is
    // copied and found is pointed at the copy. A small buffer just shortens it; pathSize must be
    // at least 1.
    size_t n = std::strlen(m.path);
    if (n >= pathSize) n = pathSize - 1;
    std::memcpy(path, m.path, n);
    path[n] = '\0';
    found->path = path;
    ok = true;
    return false;
  });
  return ok;
}

// --- local time without the time-zone lock ---

void LocalTimeText(char* buffer, size_t size, long long seconds, bool evenSeconds) {
  // Adding the stored offset avoids localtime_r, which can take a lock that the crashed code
  // already holds.
  seconds += g_utcOffset;
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  // Division truncates towards zero, so times before 1970 need a correction: -1 gives day 0 and
  // rest -1, which becomes day -1 and 86399, the last second of 12/31/1969.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Civil date from a day count (days since 1970-01-01).
  long long z = days + 719468;
  // The shifted count makes years start on 1 March, which puts the leap day last and lets one
  // formula cover the month lengths. An era is 400 years or 146097 days. For day 0, z is 719468,
  // era 4, doe 135080, yoe 369, doy 306 and mp 10, giving day 1, month 1 and year 369 + 1600 + 1 =
  // 1970.
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long day = doy - (153 * mp + 2) / 5 + 1;
  long long month = mp < 10 ? mp + 3 : mp - 9;
  long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  int second = static_cast<int>(rest % 60);
  if (evenSeconds) second &= ~1;  // the packed file time keeps seconds in steps of two
  Format(buffer, size, "%d/%d/%d %02d:%02d:%02d", static_cast<int>(month), static_cast<int>(day),
         static_cast<int>(year), static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
         second);
}

// --- processor state ---

struct Registers {
  unsigned long ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, sp = 0, ip = 0, flags = 0;
  unsigned cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
  bool writeFault = false;
};

Registers ReadRegisters(const ucontext_t* context) {
  Registers r;
  if (!context) return r;
#if defined(__x86_64__)
  const greg_t* g = context->uc_mcontext.gregs;
  r.ax = static_cast<unsigned long>(g[REG_RAX]);
  r.bx = static_cast<unsigned long>(g[REG_RBX]);
  r.cx = static_cast<unsigned long>(g[REG_RCX]);
  r.dx = static_cast<unsigned long>(g[REG_RDX]);
  r.si = static_cast<unsigned long>(g[REG_RSI]);
  r.di = static_cast<unsigned long>(g[REG_RDI]);
  r.bp = static_cast<unsigned long>(g[REG_RBP]);
  r.sp = static_cast<unsigned long>(g[REG_RSP]);
  r.ip = static_cast<unsigned long>(g[REG_RIP]);
  r.flags = static_cast<unsigned long>(g[REG_EFL]);
  // Four 16-bit selectors share this one register slot: 0x002b000000000033 gives cs 0x33, gs 0, fs
  // 0 and ss 0x2b. DS and ES are not part of it and stay 0.
  auto segments = static_cast<unsigned long>(g[REG_CSGSFS]);
  r.cs = segments & 0xFFFF;
  r.gs = (segments >> 16) & 0xFFFF;
  r.fs = (segments >> 32) & 0xFFFF;
  r.ss = (segments >> 48) & 0xFFFF;
  // Bit 1 of the x86 page-fault error code is set when the access was a write.
  r.writeFault = (g[REG_ERR] & 2) != 0;
#endif
  return r;
}

void WriteCodeBytes(int fd, std::uintptr_t address) {
  WriteReportLine(fd, "Bytes at CS:EIP:\r\n");
  char line[16 * 3 + 1];
  size_t used = 0;
  for (int i = 0; i < 16; ++i) {
    unsigned char byte = 0;
    if (address && ReadMemory(address + static_cast<std::uintptr_t>(i), &byte, 1))
      used += Format(line + used, sizeof line - used, "%02x ", byte);
    else
      used += Format(line + used, sizeof line - used, "?? ");
  }
  WriteAll(fd, line, used);
}

// Dumps 32-bit words from the stack pointer upwards, to the end of its mapping or for 8192 bytes,
// whichever comes first; that is at most 2048 words in 256 rows. If no mapping holds the pointer,
// end equals the start and only the heading is written.
void WriteStackDump(int fd, std::uintptr_t stackPointer) {
  WriteReportLine(fd, "\r\nStack dump:\r\n");
  Mapping stack;
  char ignored[8];
  std::uintptr_t end = stackPointer;
  if (stackPointer && FindMapping(stackPointer, &stack, ignored, sizeof ignored)) end = stack.end;
  if (end - stackPointer > 8192) end = stackPointer + 8192;
  char buffer[1000];
  size_t used = 0;
  int column = 0;
  for (std::uintptr_t at = stackPointer; at + 4 <= end; at += 4) {
    std::uint32_t value;
    if (!ReadMemory(at, &value, sizeof value)) {
      WriteAll(fd, buffer, used);
      used = 0;
      WriteReportLine(fd, "Exception encountered during stack dump.\r\n");
      return;
    }
    if (column == 0) used += Format(buffer + used, sizeof buffer - used, "%08lx: ", static_cast<unsigned long>(at));
    used += Format(buffer + used, sizeof buffer - used, "%08x", value);
    ++column;
    // Ends the row after eight words, or when no whole word is left. With 40 bytes to dump, the
    // tenth word, at offset 36, closes a second row of two.
    if (column == 8 || at + 8 > end) {
      used += Format(buffer + used, sizeof buffer - used, "\r\n");
      column = 0;
    } else {
      used += Format(buffer + used, sizeof buffer - used, " ");
    }
    // One pass adds at most 28 characters: a 16-digit address, ": ", a word and a line end.
    // Flushing above 950 therefore keeps the 1000-byte buffer from cutting text; a longer row
    // format needs a new limit.
    if (used > 950) {
      WriteAll(fd, buffer, used);
      used = 0;
    }
  }
  WriteAll(fd, buffer, used);
}

void WriteModuleList(int fd) {
  WriteReportLine(fd, "\r\n\tModule list: names, addresses, sizes, time stamps and file times:\r\n");
  // Each file's first mapping (offset 0) is its load base; the maps list ascends by address.
  std::uintptr_t lastBase = 0;
  bool any = false;
  ForEachMapping([&](const Mapping& m) {
    if (m.offset == 0 && m.readable && m.path[0] == '/' && (!any || m.start > lastBase)) {
      WriteModuleLine(fd, m.start, m.path);
      lastBase = m.start;
      any = true;
    }
    return true;
  });
}

// Runs on the alternate stack where the thread has one. A different fatal signal raised while
// reporting enters here again, finds g_reported set and goes straight on to the default action.
void OnFatalSignal(int signal, siginfo_t* info, void* context) {
  CrashInfo crash;
  crash.code = CrashCodeForSignal(signal, info ? info->si_code : 0);
  crash.signal = info;
  crash.context = static_cast<const ucontext_t*>(context);
  WriteCrashReport(crash, g_label);
  // Let the default action follow: a fault would repeat on return, but a sent signal would
  // not, so send it again; it stays blocked until this handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

void OnTerminate() {
  // Only an active exception is reported here. Otherwise the abort below raises SIGABRT and
  // OnFatalSignal writes the report; after an exception report that same SIGABRT adds nothing,
  // because g_reported is already set.
  if (std::current_exception()) {
    ucontext_t context;
    CrashInfo crash;
    crash.code = kCrashCppException;
    // Captures the registers of this function, so the module, code bytes and stack in the report
    // describe the terminate call and not the place of the throw.
    if (::getcontext(&context) == 0) crash.context = &context;
    WriteCrashReport(crash, g_label);
  }
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

void CopyText(char* target, size_t size, const char* text) {
  size_t n = std::strlen(text);
  if (n >= size) n = size - 1;
  std::memcpy(target, text, n);
  target[n] = '\0';
}

// Creates the parents one by one by cutting the path at each slash: "/a/b/c" makes "/a", "/a/b"
// and then the whole path. Starting at the second character avoids an empty name for the leading
// slash. EEXIST is accepted, since after the first run the folders are normally there.
bool MakeFolders(const char* folder) {
  char path[kPathMax];
  CopyText(path, sizeof path, folder);
  for (char* p = path + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    if (::mkdir(path, 0700) != 0 && errno != EEXIST) return false;
    *p = '/';
  }
  return ::mkdir(path, 0700) == 0 || errno == EEXIST;
}

}  // namespace

// Translates a signal and its si_code into the codes that CrashDescription looks up. An integer
// division by zero arrives as SIGFPE with FPE_INTDIV, becomes 0xC0000094 and prints as "an Integer
// Divide by Zero".
std::uint32_t CrashCodeForSignal(int signal, int signalCode) {
  switch (signal) {
    case SIGSEGV:
      return kCrashAccessViolation;
    case SIGBUS:
      return signalCode == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGILL:
      return (signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG) ? 0xC0000096u : 0xC000001Du;
    case SIGFPE:
      switch (signalCode) {
        case FPE_INTDIV: return 0xC0000094u;
        case FPE_INTOVF: return 0xC0000095u;
        case FPE_FLTDIV: return 0xC000008Eu;
        case FPE_FLTOVF: return 0xC0000091u;
        case FPE_FLTUND: return 0xC0000093u;
        case FPE_FLTRES: return 0xC000008Fu;
        case FPE_FLTSUB: return 0xC000008Cu;
        default: return 0xC0000090u;
      }
    case SIGTRAP:
      return 0x80000003u;
    case SIGINT:
      return 0x40010005u;
    default:
      return 0;  // no counterpart: "Unknown exception type"
  }
}

// The texts carry their own article because they are placed straight after "caused" in the
// report's first sentence. The result points to static text and must not be freed.
const char* CrashDescription(std::uint32_t code) {
  static const struct {
    std::uint32_t code;
    const char* text;
  } kTable[] = {
      {0x40010005u, "a Control-C"},
      {0x40010008u, "a Control-Break"},
      {0x80000002u, "a Datatype Misalignment"},
      {0x80000003u, "a Breakpoint"},
      {0xC0000005u, "an Access Violation"},
      {0xC0000006u, "an In Page Error"},
      {0xC0000017u, "a No Memory"},
      {0xC000001Du, "an Illegal Instruction"},
      {0xC0000025u, "a Noncontinuable Exception"},
      {0xC0000026u, "an Invalid Disposition"},
      {0xC000008Cu, "a Array Bounds Exceeded"},
      {0xC000008Du, "a Float Denormal Operand"},
      {0xC000008Eu, "a Float Divide by Zero"},
      {0xC000008Fu, "a Float Inexact Result"},
      {0xC0000090u, "a Float Invalid Operation"},
      {0xC0000091u, "a Float Overflow"},
      {0xC0000092u, "a Float Stack Check"},
      {0xC0000093u, "a Float Underflow"},
      {0xC0000094u, "an Integer Divide by Zero"},
      {0xC0000095u, "an Integer Overflow"},
      {0xC0000096u, "a Privileged Instruction"},
      {0xC00000FDu, "a Stack Overflow"},
      {0xC0000142u, "a DLL Initialization Failed"},
      {0xE06D7363u, "a Microsoft C++ Exception"},
  };
  for (const auto& entry : kTable)
    if (entry.code == code) return entry.text;
  return "Unknown exception type";
}

// Formats with FormatV, so its limited set of conversions applies, and one call writes at most
// 1999 characters.
void WriteReportLine(int fd, const char* format, ...) {
  char buffer[2000];
  va_list args;
  va_start(args, format);
  size_t n = FormatV(buffer, sizeof buffer, format, args);
  va_end(args);
  WriteAll(fd, buffer, n);
}

void WriteModuleLine(int fd, std::uintptr_t base, const char* path) {
  // Only real executables and shared objects: the mapping must begin with an ELF header.
  unsigned char magic[4];
  // The literal is split because 'E' is a hex digit: written as one string, "\x7fE" would be read
  // as a single escape.
  if (!ReadMemory(base, magic, sizeof magic) || std::memcmp(magic, "\x7f" "ELF", 4) != 0) return;
  // Size and suffix keep these defaults if the file can't be opened or examined, so the module is
  // still listed with its address.
  long size = 0;
  char suffix[64] = "";
  int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file >= 0) {
    struct stat info {};
    if (::fstat(file, &info) == 0) {
      size = static_cast<long>(info.st_size);
      char when[40];
      LocalTimeText(when, sizeof when, static_cast<long long>(info.st_mtime), false);
      Format(suffix, sizeof suffix, " - file date is %s", when);
    }
    ::close(file);
  }
  // ELF files carry no link time stamp; the column stays for the report's fixed layout.
  WriteReportLine(fd, "%s, loaded at 0x%08lx - %ld bytes - %08x%s\r\n", path,
                  static_cast<unsigned long>(base), size, 0u, suffix);
}

long WriteCrashReport(const CrashInfo& info, const char* label) {
  // The exchange is atomic, so when several threads crash at once just one continues. The flag is
  // used up before the path is checked or the file opened, so a failed attempt is not repeated.
  if (g_reported.exchange(true)) return kCrashContinueSearch;
  if (!g_reportPath[0]) return kCrashContinueSearch;
  // O_APPEND keeps earlier reports, and O_SYNC makes each write wait for the storage, so the
  // sections already written survive if a later one fails. Closing the descriptor also releases
  // the lock taken below.
  int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_APPEND | O_SYNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    static const char kMessage[] = "Error creating exception report\n";
    WriteAll(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    return kCrashContinueSearch;
  }
  ::flock(fd, LOCK_EX);  // one writer at a time: two processes may crash together
  WriteReportLine(fd, "\r\n\r\n\r\n\r\n");

  Registers r = ReadRegisters(info.context);
  char modulePath[kPathMax];
  const char* module = "Unknown";
  Mapping where;
  if (r.ip && FindMapping(r.ip, &where, modulePath, sizeof modulePath) && where.path[0])
    module = BaseName(where.path);

  WriteReportLine(fd, "%s caused %s in module %s at %04x:%08lx.\r\n", g_programName,
                  CrashDescription(info.code), module, r.cs, r.ip);
  WriteReportLine(fd, "Exception handler called in %s.\r\n", label ? label : "");
  char now[40] = "";
  timespec clock{};
  if (::clock_gettime(CLOCK_REALTIME, &clock) == 0)
    LocalTimeText(now, sizeof now, static_cast<long long>(clock.tv_sec), true);
  WriteReportLine(fd, "Error occurred at %s.\r\n", now);
  WriteReportLine(fd, "%s, run by %s.\r\n", g_programPath, g_userName);
  WriteReportLine(fd, "%ld processor(s), type %d.\r\n", g_processors,
#if defined(__x86_64__)
                  8664
#else
                  0
#endif
  );
  // Adding 0xFFFFF before the shift rounds up to whole megabytes, while an unknown size of 0 stays
  // 0.
  WriteReportLine(fd, "%ld MBytes physical memory.\r\n", (g_physicalBytes + 0xFFFFF) >> 20);
  if (info.code == kCrashAccessViolation && info.signal) {
    WriteReportLine(fd, "%s location %08lx caused an access violation.\r\n",
                    r.writeFault ? "Write to" : "Read from",
                    reinterpret_cast<unsigned long>(info.signal->si_addr));
  }
  WriteReportLine(fd, "\r\n");
  WriteReportLine(fd, "Registers:\r\n");
  // The widths are minimums, so a 64-bit value such as 0x7ffd12345678 prints all its 12 digits
  // under the 32-bit register names.
  WriteReportLine(fd, "EAX=%08lx CS=%04x EIP=%08lx EFLGS=%08lx\r\n", r.ax, r.cs, r.ip, r.flags);
  WriteReportLine(fd, "EBX=%08lx SS=%04x ESP=%08lx EBP=%08lx\r\n", r.bx, r.ss, r.sp, r.bp);
  WriteReportLine(fd, "ECX=%08lx DS=%04x ESI=%08lx FS=%04x\r\n", r.cx, r.ds, r.si, r.fs);
  WriteReportLine(fd, "EDX=%08lx ES=%04x EDI=%08lx GS=%04x\r\n", r.dx, r.es, r.di, r.gs);
  WriteCodeBytes(fd, r.ip);
  WriteStackDump(fd, r.sp);
  WriteModuleList(fd);
  ::close(fd);
  return kCrashContinueSearch;
}

const char* CrashReportPath() { return g_reportPath; }

// Must finish before a crash can be reported. The result covers only the signal handlers: it can
// be true while the report path is empty, in which case WriteCrashReport writes nothing.
bool InstallCrashHandler(const char* label) {
  CopyText(g_label, sizeof g_label, label ? label : "");

  char folder[kPathMax] = "";
  // The first usable variable wins, and a relative XDG_STATE_HOME is passed over. With only
  // HOME=/home/u set, the report goes to /home/u/.local/state/layvane/errorlog.txt.
  const char* home = std::getenv("LAYVANE_HOME");
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* user = std::getenv("HOME");
  if (home && home[0])
    Format(folder, sizeof folder, "%s/state", home);
  else if (state && state[0] == '/')
    Format(folder, sizeof folder, "%s/layvane", state);
  else if (user && user[0])
    Format(folder, sizeof folder, "%s/.local/state/layvane", user);
  if (folder[0] && MakeFolders(folder))
    Format(g_reportPath, sizeof g_reportPath, "%s/errorlog.txt", folder);
  else
    g_reportPath[0] = '\0';

  // readlink adds no terminator, so one byte is held back for it.
  ssize_t n = ::readlink("/proc/self/exe", g_programPath, sizeof g_programPath - 1);
  if (n > 0) {
    g_programPath[n] = '\0';
    CopyText(g_programName, sizeof g_programName, BaseName(g_programPath));
    // Cuts the last extension, so "editor.bin" becomes "editor"; a name whose only dot comes
    // first, such as ".editor", is kept whole.
    if (char* dot = std::strrchr(g_programName, '.'); dot && dot != g_programName) *dot = '\0';
  } else {
    CopyText(g_programPath, sizeof g_programPath, "Unknown");
    CopyText(g_programName, sizeof g_programName, "Unknown");
  }

  passwd entry{};
  passwd* found = nullptr;
  char scratch[4096];
  // The name found points into scratch, so it is copied before this function returns. If neither
  // the lookup nor USER gives a name, "Unknown" remains.
  if (::getpwuid_r(::getuid(), &entry, scratch, sizeof scratch, &found) == 0 && found && found->pw_name)
    CopyText(g_userName, sizeof g_userName, found->pw_name);
  else if (const char* name = std::getenv("USER"); name && name[0])
    CopyText(g_userName, sizeof g_userName, name);

  g_processors = ::sysconf(_SC_NPROCESSORS_ONLN);
  long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  g_physicalBytes = pages > 0 && pageSize > 0 ? pages * pageSize : 0;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local)) g_utcOffset = local.tm_gmtoff;

  // Faults from a stack overflow need a stack of their own to be reported from.
  stack_t alternate{};
  alternate.ss_sp = g_alternateStack;
  alternate.ss_size = sizeof g_alternateStack;
  ::sigaltstack(&alternate, nullptr);

  bool ok = true;
  for (int signal : kFatalSignals) {
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_NODEFER is left out on purpose of the handler's last step: the signal stays blocked while
    // OnFatalSignal runs, so its raise takes effect only on return.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // The call comes before "&& ok", so the remaining signals are still hooked after one fails.
    ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
  }
  std::terminate_handler previous = std::set_terminate(OnTerminate);
  // On a second installation the previous handler is OnTerminate itself; storing it would make
  // OnTerminate call itself without end.
  if (previous != OnTerminate) g_previousTerminate = previous;
  return ok;
}
