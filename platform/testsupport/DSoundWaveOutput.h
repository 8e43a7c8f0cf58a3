// Test support: runs sound code in a child process whose OpenAL writes its mix into a WAV
// file instead of a sound card, and reads that file back for analysis.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace sound_test {

struct Capture {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> left;
  std::vector<int16_t> right;
};

inline std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}

// Runs body in a child whose OpenAL output goes to wavPath (or to no device at all when
// wavPath is empty). Another OpenAL output may be named in drivers. Returns the child's
// exit code, or -1 when it died.
inline int RunWithWaveOutput(const std::string& wavPath, const std::function<int()>& body,
                             const char* drivers = "wave") {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const std::string conf = TempPath("alsoft") + "-" + std::to_string(::getpid()) + ".conf";
    {
      std::ofstream out(conf);
      out << "[general]\ndrivers = " << drivers << "\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
             "hrtf = false\nstereo-mode = speakers\n[wave]\nfile = "
          << wavPath << "\n";
    }
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", drivers, 1);
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    int code = body();
    std::remove(conf.c_str());
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads 16-bit PCM output of one or two channels.
inline bool ReadCapture(const std::string& path, Capture* out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  size_t pos = 12;
  int bits = 0;
  while (pos + 8 <= d.size()) {
    uint32_t size = Le32(&d[pos + 4]);
    if (std::memcmp(&d[pos], "fmt ", 4) == 0 && pos + 24 <= d.size()) {
      out->channels = d[pos + 10] | (d[pos + 11] << 8);
      out->rate = static_cast<int>(Le32(&d[pos + 12]));
      bits = d[pos + 22] | (d[pos + 23] << 8);
    } else if (std::memcmp(&d[pos], "data", 4) == 0) {
      size_t start = pos + 8;
      size_t end = (size == 0 || start + size > d.size()) ? d.size() : start + size;
      if (bits != 16 || out->channels < 1 || out->channels > 2) return false;
      for (size_t i = start; i + 2 * out->channels <= end; i += 2 * out->channels) {
        out->left.push_back(static_cast<int16_t>(d[i] | (d[i + 1] << 8)));
        out->right.push_back(out->channels == 2 ? static_cast<int16_t>(d[i + 2] | (d[i + 3] << 8))
                                                : out->left.back());
      }
      return true;
    }
    pos += 8 + size + (size & 1);
  }
  return false;
}

// First and one-past-last sample whose level is above the threshold on either channel.
inline void AudibleSpan(const Capture& c, int threshold, size_t* first, size_t* last) {
  *first = *last = 0;
  bool found = false;
  for (size_t i = 0; i < c.left.size(); ++i) {
    if (std::abs(c.left[i]) > threshold || std::abs(c.right[i]) > threshold) {
      if (!found) *first = i;
      found = true;
      *last = i + 1;
    }
  }
}

inline double Rms(const std::vector<int16_t>& s, size_t first, size_t last) {
  double sum = 0;
  for (size_t i = first; i < last; ++i) sum += static_cast<double>(s[i]) * s[i];
  return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

// Upward zero crossings per second between first and last.
inline double ZeroCrossingRate(const std::vector<int16_t>& s, size_t first, size_t last, int rate) {
  size_t crossings = 0;
  for (size_t i = first + 1; i < last; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  }
  return last > first ? crossings * static_cast<double>(rate) / static_cast<double>(last - first) : 0.0;
}

// The pitch between first and last from the median time between upward crossings of a band
// around zero: a gap or a click that a loaded machine's mixer lets through shifts a count of
// crossings, but hardly the typical period.
inline double MedianCrossingFrequency(const std::vector<int16_t>& s, size_t first, size_t last, int rate,
                                      int band = 1000) {
  std::vector<size_t> crossings;
  bool below = false;
  for (size_t i = first; i < last && i < s.size(); ++i) {
    if (s[i] < -band) {
      below = true;
    } else if (below && s[i] > band) {
      below = false;
      crossings.push_back(i);
    }
  }
  if (crossings.size() < 3) return 0.0;
  std::vector<size_t> periods;
  for (size_t k = 1; k < crossings.size(); ++k) periods.push_back(crossings[k] - crossings[k - 1]);
  std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
  return static_cast<double>(rate) / static_cast<double>(periods[periods.size() / 2]);
}

// The longest run of near-silent samples strictly inside [first, last); a sine crosses
// zero briefly, so a run longer than a few samples is a gap.
inline size_t LongestQuietRun(const std::vector<int16_t>& s, size_t first, size_t last, int threshold) {
  size_t best = 0, run = 0;
  for (size_t i = first; i < last; ++i) {
    if (std::abs(s[i]) <= threshold) {
      best = std::max(best, ++run);
    } else {
      run = 0;
    }
  }
  return best;
}

// When a sound test changed what plays, in milliseconds from its first mark: the child writes
// them and the parent reads them back, so that each phase is measured where it really began
// and ended, however long a sleep between them overran on a loaded machine.
class PhaseMarks {
 public:
  explicit PhaseMarks(std::string path) : path_(std::move(path)), start_(std::chrono::steady_clock::now()) {
    std::remove(path_.c_str());
  }
  void Mark() {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    std::ofstream(path_, std::ios::app) << ms << "\n";
  }
  static std::vector<double> Read(const std::string& path) {
    std::vector<double> marks;
    std::ifstream in(path);
    for (double ms = 0; in >> ms;) marks.push_back(ms);
    std::remove(path.c_str());
    return marks;
  }

 private:
  std::string path_;
  std::chrono::steady_clock::time_point start_;
};

// Phase k of a capture whose sound began at sample `first` with marks[0]: from 100 ms after
// mark k to 100 ms before mark k + 1, past the mixer's own delay in either direction.
inline void PhaseWindow(const Capture& c, size_t first, const std::vector<double>& marks, size_t k, size_t* a,
                        size_t* b) {
  auto at = [&](double ms) { return first + static_cast<size_t>(std::max(0.0, ms - marks[0]) * c.rate / 1000); };
  *a = std::min(at(marks[k] + 100), c.left.size());
  *b = std::min(at(marks[k + 1] - 100), c.left.size());
  *b = std::max(*a, *b);
}

// A 16-bit mono sine.
inline std::vector<int16_t> Sine(double hz, int rate, size_t frames, double amplitude, double phase = 0) {
  std::vector<int16_t> s(frames);
  for (size_t i = 0; i < frames; ++i) {
    s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase + 2 * M_PI * hz * i / rate)));
  }
  return s;
}

}  // namespace sound_test
