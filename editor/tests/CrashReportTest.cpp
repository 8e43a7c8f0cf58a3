/*
 * Crashes happen in a forked child, and the parent judges them by two things the child leaves
 * behind: its wait status and the report file. RunChild points LAYVANE_HOME at the test's own
 * folder and installs the handler before it runs the crashing code, so the test process itself
 * survives. The report is then taken apart line by line, which makes the order of its lines and
 * their CR LF ends part of what is checked. The two format tests need no child and call the line
 * writer and the description table directly.
 */
#include "editor/app/CrashReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
// g++ 12 with the sanitizers reports false uninitialised reads inside std::regex.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// LAYVANE_HOME is set in the child alone, so the test process keeps its own environment and has to
// find the report through folder_.
class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string; afterwards
    // it holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "crashreport-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path ReportFile() const { return folder_ / "state" / "errorlog.txt"; }

  // A report that was never written reads as an empty string. Binary mode keeps the CR LF pairs
  // that Lines splits on.
  std::string Report() const {
    std::ifstream in(ReportFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs body in a child that installed the handler; answers the child's wait status.
  int RunChild(const std::function<void()>& body) {
    // Pending stdio output is flushed first, or the child would inherit a copy of it that could be
    // printed twice.
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
      ::setenv("LAYVANE_HOME", folder_.c_str(), 1);
      // Exit code 90 tells a failed installation apart from a crash. _exit also keeps the child
      // from running the test program's own exit work.
      if (!InstallCrashHandler()) ::_exit(90);
      body();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // This is the raw wait status: WIFSIGNALED or WIFEXITED must be asked before the signal or the
    // exit code is taken out of it.
    return status;
  }

  fs::path folder_;
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Text after the last CR LF is dropped: "a\r\nb" gives just "a".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The address is volatile so that the compiler can't see a constant bad pointer and remove or
// change the write. Its value, 8, comes back in the report as location 00000008.
[[gnu::noinline]] void WriteToLowAddress() {
  static volatile std::uintptr_t address = 8;
  *reinterpret_cast<volatile int*>(address) = 1;
}

TEST_F(CrashReportTest, FaultWritesTheReportAndTheChildStillDiesOfTheSignal) {
  int status = RunChild(WriteToLowAddress);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  std::string report = Report();
  // rfind from position 0 is a prefix test. The four CR LF pairs are eight bytes, which the next
  // line cuts off so that lines[0] is the first line with text.
  ASSERT_EQ(report.rfind("\r\n\r\n\r\n\r\n", 0), 0u);
  std::vector<std::string> lines = Lines(report.substr(8));
  ASSERT_GT(lines.size(), 20u);
  std::string program = fs::path(::program_invocation_name).stem().string();
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(program + " caused an Access Violation in module " +
                                                    program + " at [0-9a-f]{4}:[0-9a-f]{8,}\\.")))
      << lines[0];
  EXPECT_EQ(lines[1], "Exception handler called in main thread.");
  // The last digit of the seconds has to be even, so the time is expected in two-second steps.
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(Error occurred at \d{1,2}/\d{1,2}/\d{4} \d\d:\d\d:\d[02468]\.)")))
      << lines[2];
  EXPECT_TRUE(std::regex_match(lines[3], std::regex("/.*" + program + ", run by .+\\."))) << lines[3];
  EXPECT_TRUE(std::regex_match(lines[4], std::regex(R"(\d+ processor\(s\), type \d+\.)"))) << lines[4];
  EXPECT_TRUE(std::regex_match(lines[5], std::regex(R"([1-9]\d* MBytes physical memory\.)"))) << lines[5];
  EXPECT_EQ(lines[6], "Write to location 00000008 caused an access violation.");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "Registers:");
  // Eight or more digits are accepted, which lets the same pattern fit 32-bit and 64-bit
  // registers.
  EXPECT_TRUE(std::regex_match(lines[9], std::regex("EAX=[0-9a-f]{8,} CS=[0-9a-f]{4} EIP=[0-9a-f]{8,} EFLGS=[0-9a-f]{8,}")));
  EXPECT_TRUE(std::regex_match(lines[12], std::regex("EDX=[0-9a-f]{8,} ES=[0-9a-f]{4} EDI=[0-9a-f]{8,} GS=[0-9a-f]{4}")));
  EXPECT_EQ(lines[13], "Bytes at CS:EIP:");
  // The code bytes are readable: sixteen hex pairs, then the blank line before the dump.
  EXPECT_TRUE(std::regex_match(lines[14], std::regex("([0-9a-f]{2} ){16}"))) << lines[14];
  EXPECT_EQ(lines[15], "Stack dump:");
  // The dump begins right after its heading in lines[15] and ends at the first empty line. A full
  // line shows eight words of four bytes, so 8192 bytes make at most 256 lines.
  size_t i = 16;
  for (; i < lines.size() && !lines[i].empty(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex("[0-9a-f]{8,}: [0-9a-f]{8}( [0-9a-f]{8}){0,7}"))) << lines[i];
  EXPECT_GT(i, 17u);
  EXPECT_LE(i - 16, 8192u / 32);  // never past stack pointer + 8192 bytes
  ASSERT_LT(i + 1, lines.size());
  EXPECT_EQ(lines[i + 1].find("\tModule list: names, addresses, sizes, time stamps and file times:"), 0u)
      << lines[i + 1];
  // The child is a fork, so the parent's own executable path is the one the module list must name.
  EXPECT_NE(report.find(std::string(fs::canonical("/proc/self/exe")) + ", loaded at 0x"), std::string::npos);
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(/libc[.-][^,]*, loaded at 0x[0-9a-f]{8,} - \d+ bytes - [0-9a-f]{8} - file date is \d+/\d+/\d+ \d\d:\d\d:\d\d)")));
}

// The processor's fault is wanted here, not the sanitizer's report.
__attribute__((no_sanitize_undefined, noinline)) void DivideByZero() {
  // Volatile operands keep the division for run time, where the processor raises SIGFPE.
  static volatile int zero = 0, seven = 7;
  zero = seven / zero;
}

// Each fatal signal is described by its counterpart, and the default action still ends the child.
TEST_F(CrashReportTest, FatalSignalsAreDescribedAndStillEndTheChild) {
  struct Case {
    const char* name;
    int signal;
    void (*crash)();
    const char* description;
  };
  // The exception is thrown in a second thread because nothing there catches it; in the main
  // thread the test framework would. It ends in std::terminate and so in SIGABRT, like the plain
  // abort, yet must be described differently.
  const Case cases[] = {
      {"divide", SIGFPE, DivideByZero, "an Integer Divide by Zero"},
      {"trap", SIGILL, [] { __builtin_trap(); }, "an Illegal Instruction"},
      {"abort", SIGABRT, [] { std::abort(); }, "Unknown exception type"},
      {"uncaught", SIGABRT, [] { std::thread([] { throw std::runtime_error("lost"); }).join(); }, "a Microsoft C++ Exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reports are appended, so the previous case's file has to go before the headings are counted.
    fs::remove(ReportFile());
    int status = RunChild(c.crash);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    std::string report = Report();
    EXPECT_EQ(Count(report, " caused "), 1u) << report.substr(0, 200);  // abort after the exception adds none
    EXPECT_NE(report.find(std::string(" caused ") + c.description + " in module "), std::string::npos)
        << report.substr(0, 200);
    EXPECT_EQ(report.find("access violation"), std::string::npos);
  }
}

TEST_F(CrashReportTest, OneReportPerProcessAppendedAfterFourBlankLines) {
  fs::create_directories(ReportFile().parent_path());
  std::ofstream(ReportFile(), std::ios::binary) << "earlier report\r\n";
  int status = RunChild([] {
    ucontext_t context;
    ::getcontext(&context);
    CrashInfo info;
    info.code = 0x12345678u;
    info.context = &context;
    // A failed check inside the child would not reach the parent's results, so each call answers
    // with an exit code of its own, 91 or 92.
    if (WriteCrashReport(info, "worker") != kCrashContinueSearch) ::_exit(91);
    // The second call differs in code and thread name, so anything it wrote would show up as a
    // second " caused " or as "again".
    info.code = kCrashAccessViolation;
    if (WriteCrashReport(info, "again") != kCrashContinueSearch) ::_exit(92);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string report = Report();
  // The old text and its line end stay in front, followed by the four blank lines and the new
  // report.
  EXPECT_EQ(report.rfind("earlier report\r\n\r\n\r\n\r\n\r\n", 0), 0u);
  EXPECT_EQ(Count(report, " caused "), 1u);
  EXPECT_NE(report.find(" caused Unknown exception type in module "), std::string::npos);
  EXPECT_NE(report.find("Exception handler called in worker.\r\n"), std::string::npos);
  EXPECT_EQ(report.find("again"), std::string::npos);
}

// Put on a stack of two pages, the fault dumps the stack only up to its end.
TEST_F(CrashReportTest, ShortStackIsDumpedOnlyToItsBase) {
  constexpr size_t kPage = 4096, kStackSize = 2 * kPage;
  // Inaccessible pages either side keep the stack a mapping of its own.
  auto* area = static_cast<char*>(::mmap(nullptr, kStackSize + 2 * kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(area, MAP_FAILED);
  // The area is four pages: one closed, two for the stack, one closed. Only the middle two are
  // opened.
  char* stack = area + kPage;
  ASSERT_EQ(::mprotect(stack, kStackSize, PROT_READ | PROT_WRITE), 0);
  auto stackEnd = reinterpret_cast<std::uintptr_t>(stack) + kStackSize;
  // The private mapping is copied by the fork at the same address, so stackEnd, worked out in the
  // parent, also holds in the child.
  int status = RunChild([stack] {
    static ucontext_t main, faulting;
    ::getcontext(&faulting);
    faulting.uc_stack.ss_sp = stack;
    faulting.uc_stack.ss_size = kStackSize;
    // The context would resume here if the function returned; the fault ends the child first.
    faulting.uc_link = &main;
    ::makecontext(&faulting, WriteToLowAddress, 0);
    ::swapcontext(&main, &faulting);
  });
  ::munmap(area, kStackSize + 2 * kPage);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> lines = Lines(Report());
  auto dump = std::find(lines.begin(), lines.end(), "Stack dump:");
  ASSERT_NE(dump, lines.end());
  std::uintptr_t first = 0, next = 0;
  size_t words = 0;
  for (auto it = dump + 1; it != lines.end() && !it->empty(); ++it) {
    std::uintptr_t address = std::stoull(*it, nullptr, 16);
    if (words == 0) first = address;
    else EXPECT_EQ(address, next);
    // From the first space on, each word takes nine characters, a space and eight digits: 72
    // characters are eight words. Four bytes a word then give the address the next line must start
    // with.
    size_t count = (it->size() - it->find(' ')) / 9;
    words += count;
    next = address + 4 * count;
  }
  ASSERT_GT(words, 0u);
  // Ending exactly at the top shows that nothing was left out and nothing beyond the stack was
  // read.
  EXPECT_EQ(next, stackEnd);
  EXPECT_GT(first, reinterpret_cast<std::uintptr_t>(stack));
}

TEST(CrashReportFormat, ReportLinesFormatLikePrintf) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  WriteReportLine(fds[1], "%s|%5s|%d|%ld|%u|%04x|%08lx|%02x|%c|%%|%d", "a", "bc", -42, -7000000000L, 4000000000u,
                  0x1fu, 0x123456789abUL, 0xa5u, 'z', 0);
  std::string longText(3000, 'x');
  // The newline marks where the second text begins in the pipe. With it the text is 3001
  // characters long, of which 1999 come through.
  WriteReportLine(fds[1], "\n%s", longText.c_str());
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  // read returns 0 only once the writing end is closed, so that close has to come before this
  // loop.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  size_t newline = out.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_EQ(out.substr(0, newline), "a|   bc|-42|-7000000000|4000000000|001f|123456789ab|a5|z|%|0");
  // The line buffer holds 2000 bytes with its terminator; longer text is cut, never overrun.
  EXPECT_EQ(out.size() - newline, 1999u);
}

TEST(CrashReportFormat, DescriptionsFollowTheCodeTable) {
  EXPECT_STREQ(CrashDescription(0xC0000005u), "an Access Violation");
  EXPECT_STREQ(CrashDescription(0x40010005u), "a Control-C");
  EXPECT_STREQ(CrashDescription(0xE06D7363u), "a Microsoft C++ Exception");
  EXPECT_STREQ(CrashDescription(0xC00000FDu), "a Stack Overflow");
  EXPECT_STREQ(CrashDescription(0xC0000001u), "Unknown exception type");
  // The signal alone isn't enough: its si_code picks the description, so SIGFPE can be a float or
  // an integer division and SIGBUS a misalignment or a page error.
  EXPECT_STREQ(CrashDescription(CrashCodeForSignal(SIGFPE, FPE_FLTDIV)), "a Float Divide by Zero");
  EXPECT_STREQ(CrashDescription(CrashCodeForSignal(SIGBUS, BUS_ADRALN)), "a Datatype Misalignment");
  EXPECT_STREQ(CrashDescription(CrashCodeForSignal(SIGBUS, BUS_ADRERR)), "an In Page Error");
  EXPECT_STREQ(CrashDescription(CrashCodeForSignal(SIGTRAP, 0)), "a Breakpoint");
}

}  // namespace
