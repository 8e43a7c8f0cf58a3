// The streaming buffer against a simulated device whose play cursor runs in real time, so
// that the refill rules, the end of a sound, looping and fading can be watched exactly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "base/sound/AudioServices.h"
#include "base/sound/CMultimediaTimer.h"
#include "base/sound/CStreamingSoundBuffer.h"
#include "platform/win32/WinBase.h"

namespace {

using Clock = std::chrono::steady_clock;

// A secondary buffer whose play cursor advances at the format's byte rate while playing,
// and which records every byte handed to it in order.
class FakeBuffer final : public IDirectSoundBuffer {
 public:
  FakeBuffer(DWORD size, DWORD rate) : ring_(size), rate_(rate) {}
  STDMETHODIMP QueryInterface(REFIID, LPVOID* out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP GetCaps(LPDSBCAPS) override { return DS_OK; }
  STDMETHODIMP GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    std::lock_guard<std::mutex> lock(m_);
    *play = Cursor();
    if (write) *write = *play;
    return DS_OK;
  }
  STDMETHODIMP GetFormat(LPWAVEFORMATEX, DWORD, LPDWORD) override { return DS_OK; }
  STDMETHODIMP GetVolume(LPLONG v) override {
    std::lock_guard<std::mutex> lock(m_);
    *v = volume_;
    return DS_OK;
  }
  STDMETHODIMP GetPan(LPLONG) override { return DSERR_CONTROLUNAVAIL; }
  STDMETHODIMP GetFrequency(LPDWORD) override { return DSERR_CONTROLUNAVAIL; }
  STDMETHODIMP GetStatus(LPDWORD s) override {
    std::lock_guard<std::mutex> lock(m_);
    *s = playing_ ? DSBSTATUS_PLAYING : 0;
    return DS_OK;
  }
  STDMETHODIMP Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) override { return DSERR_ALREADYINITIALIZED; }
  STDMETHODIMP Lock(DWORD offset, DWORD bytes, LPVOID* p1, LPDWORD n1, LPVOID* p2, LPDWORD n2, DWORD) override {
    std::lock_guard<std::mutex> lock(m_);
    if (loseNextLock_) {
      loseNextLock_ = false;
      return DSERR_BUFFERLOST;
    }
    const DWORD size = static_cast<DWORD>(ring_.size());
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    DWORD first = std::min(bytes, size - offset);
    *p1 = ring_.data() + offset;
    *n1 = first;
    *p2 = first < bytes ? ring_.data() : nullptr;
    *n2 = bytes - first;
    return DS_OK;
  }
  STDMETHODIMP Play(DWORD, DWORD, DWORD) override {
    std::lock_guard<std::mutex> lock(m_);
    if (!playing_) {
      playing_ = true;
      started_ = Clock::now();
    }
    return DS_OK;
  }
  STDMETHODIMP SetCurrentPosition(DWORD p) override {
    std::lock_guard<std::mutex> lock(m_);
    base_ = p;
    started_ = Clock::now();
    ++rewinds_;
    return DS_OK;
  }
  STDMETHODIMP SetFormat(LPCWAVEFORMATEX) override { return DSERR_INVALIDCALL; }
  STDMETHODIMP SetVolume(LONG v) override {
    std::lock_guard<std::mutex> lock(m_);
    if (v < DSBVOLUME_MIN || v > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    volume_ = v;
    volumes_.push_back(v);
    return DS_OK;
  }
  STDMETHODIMP SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
  STDMETHODIMP SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
  STDMETHODIMP Stop() override {
    std::lock_guard<std::mutex> lock(m_);
    if (playing_) playedAtStop_ = Played();
    base_ = Cursor();
    playing_ = false;
    ++stops_;
    return DS_OK;
  }
  STDMETHODIMP Unlock(LPVOID p1, DWORD n1, LPVOID p2, DWORD n2) override {
    std::lock_guard<std::mutex> lock(m_);
    auto* a = static_cast<BYTE*>(p1);
    written_.insert(written_.end(), a, a + n1);
    if (p2) written_.insert(written_.end(), static_cast<BYTE*>(p2), static_cast<BYTE*>(p2) + n2);
    return DS_OK;
  }
  STDMETHODIMP Restore() override {
    ++restores_;
    return DS_OK;
  }

  std::vector<BYTE> Written() {
    std::lock_guard<std::mutex> lock(m_);
    return written_;
  }
  void ClearWritten() {
    std::lock_guard<std::mutex> lock(m_);
    written_.clear();
  }
  std::vector<LONG> Volumes() {
    std::lock_guard<std::mutex> lock(m_);
    return volumes_;
  }
  DWORD Size() const { return static_cast<DWORD>(ring_.size()); }
  bool Playing() {
    std::lock_guard<std::mutex> lock(m_);
    return playing_;
  }
  // Bytes the cursor had gone through when the buffer was last stopped.
  unsigned long long PlayedAtStop() {
    std::lock_guard<std::mutex> lock(m_);
    return playedAtStop_;
  }
  std::atomic<int> rewinds_{0}, stops_{0}, restores_{0};
  bool loseNextLock_ = false;
  // How long after Play the device starts to play, as a real one may.
  long long latencyUs_ = 0;

 private:
  ~FakeBuffer() override = default;
  unsigned long long Played() const {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_).count() - latencyUs_;
    return us > 0 ? static_cast<unsigned long long>(us) * rate_ / 1000000 : 0;
  }
  DWORD Cursor() const {
    if (!playing_) return base_;
    return static_cast<DWORD>((base_ + Played()) % ring_.size());
  }

  std::mutex m_;
  std::vector<BYTE> ring_;
  DWORD rate_;
  std::atomic<ULONG> refs_{1};
  bool playing_ = false;
  Clock::time_point started_ = Clock::now();
  DWORD base_ = 0;
  LONG volume_ = 0;
  std::vector<LONG> volumes_;
  std::vector<BYTE> written_;
  unsigned long long playedAtStop_ = 0;
};

class FakeSound final : public IDirectSound {
 public:
  STDMETHODIMP QueryInterface(REFIID, LPVOID* out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN) override {
    lastDesc = *desc;
    lastFormat = *desc->lpwfxFormat;
    auto* b = new FakeBuffer(desc->dwBufferBytes, desc->lpwfxFormat->nAvgBytesPerSec);
    b->AddRef();  // one reference stays with the test
    last = b;
    *out = b;
    return DS_OK;
  }
  STDMETHODIMP GetCaps(LPDSCAPS) override { return DS_OK; }
  STDMETHODIMP DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER, LPDIRECTSOUNDBUFFER*) override { return E_NOTIMPL; }
  STDMETHODIMP SetCooperativeLevel(HWND, DWORD) override { return DS_OK; }
  STDMETHODIMP Compact() override { return DS_OK; }
  STDMETHODIMP GetSpeakerConfig(LPDWORD) override { return DS_OK; }
  STDMETHODIMP SetSpeakerConfig(DWORD) override { return DS_OK; }
  STDMETHODIMP Initialize(LPCGUID) override { return DS_OK; }

  DSBUFFERDESC lastDesc{};
  WAVEFORMATEX lastFormat{};
  FakeBuffer* last = nullptr;
};

class FakeAudio : public AudioServices {
 public:
  IDirectSound* GetPDS() override { return &sound; }
  int GetListenerRolloffFactor(float* f) override {
    if (rolloff < 0) return 0;
    *f = rolloff;
    return 1;
  }
  FakeSound sound;
  float rolloff = -1;
};

// Data bytes that never repeat in a short stretch, so any offset into the sound shows.
BYTE DataByte(size_t i) {
  return static_cast<BYTE>((static_cast<uint32_t>(i) * 2654435761u) >> 24);
}

// A WAV image of those bytes.
std::vector<char> WavImage(DWORD rate, WORD channels, WORD bits, DWORD dataBytes) {
  std::vector<char> w;
  auto put = [&](const void* p, size_t n) { w.insert(w.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n); };
  auto put32 = [&](uint32_t v) { put(&v, 4); };
  auto put16 = [&](uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  put32(4 + 24 + 8 + dataBytes + (dataBytes & 1));
  put("WAVEfmt ", 8);
  put32(16);
  put16(WAVE_FORMAT_PCM);
  put16(channels);
  put32(rate);
  const WORD align = static_cast<WORD>(channels * bits / 8);
  put32(rate * align);
  put16(align);
  put16(bits);
  put("data", 4);
  put32(dataBytes);
  for (DWORD i = 0; i < dataBytes; ++i) w.push_back(static_cast<char>(DataByte(i)));
  if (dataBytes & 1) w.push_back(0);
  return w;
}


class SoundStreamingTest : public ::testing::Test {
 protected:
  void SetUp() override { SoundEnabled = 1; }
  void TearDown() override { SoundEnabled = 0; }
  void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  // Ticks come late on a loaded machine; waits for the stream to stop, up to a limit.
  bool WaitForStop(CStreamingSoundBuffer& stream, int limitMs) {
    auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    while (stream.IsPlaying() && Clock::now() < until) Sleep(10);
    return !stream.IsPlaying();
  }
  FakeAudio audio;
};

TEST_F(SoundStreamingTest, BufferSizeFollowsTheTwoSecondAndRemainderRules) {
  struct Case {
    const char* name;
    DWORD rate;
    WORD channels, bits;
    DWORD dataBytes, expected;
  };
  const Case cases[] = {
      // A short sound: its data size plus the remainder against one 100 ms step (2205 bytes).
      {"short", 22050, 1, 8, 1000, 2000},
      // A long one: two seconds of data; 88200 is a whole number of steps.
      {"long", 22050, 1, 16, 10 * 44100, 88200},
      // 4412 + 4412 mod 4410 would end inside a four-byte frame; whole frames are kept.
      {"frame", 11025, 2, 16, 4412, 4412},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = WavImage(c.rate, c.channels, c.bits, c.dataBytes);
    CStreamingSoundBuffer stream;
    ASSERT_EQ(stream.OpenFromMemory(image.data(), static_cast<DWORD>(image.size()), &audio), 1);
    EXPECT_EQ(stream.GetBufferSize(), c.expected);
    EXPECT_EQ(audio.sound.lastDesc.dwSize, 36u);
    EXPECT_EQ(audio.sound.lastDesc.dwFlags, 0x10080u);
    EXPECT_EQ(audio.sound.lastDesc.dwBufferBytes, c.expected);
    // Primed on open: the buffer holds the start of the sound.
    std::vector<BYTE> w = audio.sound.last->Written();
    ASSERT_EQ(w.size(), std::min(c.expected, c.dataBytes));
    for (size_t i = 0; i < w.size(); ++i) ASSERT_EQ(w[i], DataByte(i)) << i;
    audio.sound.last->Release();
  }
  // Sources that cannot be streamed are refused.
  CStreamingSoundBuffer stream;
  auto image = WavImage(22050, 1, 8, 100);
  EXPECT_EQ(stream.OpenFromMemory(image.data(), static_cast<DWORD>(image.size()), nullptr), 0);
  EXPECT_EQ(stream.OpenFromMemory(nullptr, 10, &audio), 0);
  auto tiny = WavImage(4, 1, 8, 100);  // 4 bytes a second: no whole byte in a 100 ms step
  EXPECT_EQ(stream.OpenFromMemory(tiny.data(), static_cast<DWORD>(tiny.size()), &audio), 0);
  auto empty = WavImage(22050, 1, 8, 0);
  EXPECT_EQ(stream.OpenFromMemory(empty.data(), static_cast<DWORD>(empty.size()), &audio), 0);
}

TEST_F(SoundStreamingTest, OneShotSoundIsFollowedBySilenceAndStopsAtItsEnd) {
  // 300 ms of sound in a 22050 B/s format: data 6615 bytes, buffer 6615 + 6615 mod 2205.
  auto image = WavImage(22050, 1, 8, 6615);
  CStreamingSoundBuffer stream;
  ASSERT_EQ(stream.OpenFromMemory(image.data(), static_cast<DWORD>(image.size()), &audio), 1);
  FakeBuffer* b = audio.sound.last;
  ASSERT_EQ(stream.Play(), 1);
  EXPECT_TRUE(stream.IsPlaying());
  Sleep(250);
  EXPECT_TRUE(stream.IsPlaying());
  EXPECT_TRUE(WaitForStop(stream, 3000));
  EXPECT_FALSE(b->Playing());
  std::vector<BYTE> w = b->Written();
  ASSERT_GT(w.size(), 6615u);
  for (size_t i = 0; i < 6615; ++i) ASSERT_EQ(w[i], DataByte(i)) << i;
  for (size_t i = 6615; i < w.size(); ++i) ASSERT_EQ(w[i], 128) << "8-bit silence at " << i;
  stream.Close();
  b->Release();
}

// The sound ends when the device has played it, not when the clock says it should have: a
// device that starts late still plays the last of it.
TEST_F(SoundStreamingTest, OneShotSoundStopsOnceTheCursorHasPassedItsEnd) {
  // One second in a ring of one second; the device starts 150 ms after Play.
  const DWORD data = 22050;
  auto image = WavImage(22050, 1, 8, data);
  CStreamingSoundBuffer stream;
  ASSERT_EQ(stream.OpenFromMemory(image.data(), static_cast<DWORD>(image.size()), &audio), 1);
  FakeBuffer* b = audio.sound.last;
  b->latencyUs_ = 150000;
  ASSERT_EQ(stream.Play(), 1);
  EXPECT_TRUE(WaitForStop(stream, 5000));
  EXPECT_GE(b->PlayedAtStop(), data);
  stream.Close();
  b->Release();
}

TEST_F(SoundStreamingTest, LoopingSoundRewindsWithoutAGapAndPlayRestartsFromTheStart) {
  // 1.5 s of sound in a ring of 1.5 s: the cursor laps it while the ticks refill.
  const DWORD data = 33075;
  auto image = WavImage(22050, 1, 8, data);
  CStreamingSoundBuffer stream;
  ASSERT_EQ(stream.OpenFromMemory(image.data(), static_cast<DWORD>(image.size()), &audio), 1);
  FakeBuffer* b = audio.sound.last;
  stream.SetLooping(TRUE);
  ASSERT_EQ(stream.Play(), 1);
  Sleep(2500);
  EXPECT_TRUE(stream.IsPlaying());
  std::vector<BYTE> w = b->Written();
  ASSERT_GT(w.size(), data + 10000);
  for (size_t i = 0; i < w.size(); ++i) ASSERT_EQ(w[i], DataByte(i % data)) << i;

  // Playing a playing stream starts it over: primed from the start of the sound, cursor at 0.
  const size_t before = b->Written().size();
  const int rewinds = b->rewinds_;
  ASSERT_EQ(stream.Play(), 1);
  EXPECT_GT(b->rewinds_, rewinds);
  w = b->Written();
  bool restarted = false;
  for (size_t k = before; k + 1000 <= w.size() && !restarted; ++k) {
    restarted = true;
    for (size_t i = 0; i < 1000 && restarted; ++i) restarted = w[k + i] == DataByte(i);
  }
  EXPECT_TRUE(restarted);
  stream.Stop();
  EXPECT_FALSE(stream.IsPlaying());
  EXPECT_FALSE(b->Playing());
  stream.Close();
  b->Release();
}

TEST_F(SoundStreamingTest, FadeOutStepsDownTheVolumeAndThenStops) {
  struct Case {
    DWORD ms;
    float rolloff;
    int steps;
    long step;
  };
  const Case cases[] = {
      {1000, -1, 10, 1000},   // no listener: 10000 / 10
      {1000, 0.05f, 10, 500}, // scaled by the rolloff: 1000 * 0.05 * 10
      {50, -1, 1, 10000},     // shorter than one step: one step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    audio.rolloff = c.rolloff;
    auto image = WavImage(22050, 1, 8, 22050 * 4);
    CStreamingSoundBuffer stream;
    ASSERT_EQ(stream.OpenFromMemory(image.data(), static_cast<DWORD>(image.size()), &audio), 1);
    FakeBuffer* b = audio.sound.last;
    stream.SetLooping(TRUE);
    ASSERT_EQ(stream.Play(), 1);
    ASSERT_EQ(stream.FadeOut(c.ms), 1);
    EXPECT_EQ(stream.GetFadeSteps(), c.steps);
    EXPECT_EQ(stream.GetFadeVolumeStep(), c.step);
    EXPECT_TRUE(WaitForStop(stream, 100 * c.steps + 3000));
    std::vector<LONG> v = b->Volumes();
    ASSERT_EQ(v.size(), static_cast<size_t>(c.steps));
    for (int i = 0; i < c.steps; ++i) EXPECT_EQ(v[i], -(i + 1) * c.step);
    stream.Close();
    b->Release();
  }
}

TEST_F(SoundStreamingTest, LostBufferIsRestoredAndThatRefillWritesNothing) {
  auto image = WavImage(22050, 1, 8, 4410);
  CStreamingSoundBuffer stream;
  ASSERT_EQ(stream.OpenFromMemory(image.data(), static_cast<DWORD>(image.size()), &audio), 1);
  FakeBuffer* b = audio.sound.last;
  const size_t before = b->Written().size();
  const DWORD pos = stream.GetWritePosition();
  b->loseNextLock_ = true;
  EXPECT_EQ(stream.Refill(100), 1);
  EXPECT_EQ(b->restores_, 1);
  EXPECT_EQ(b->Written().size(), before);
  EXPECT_EQ(stream.GetWritePosition(), pos);
  stream.Close();
  b->Release();
}

TEST_F(SoundStreamingTest, StartStopAndCloseFromTheUiThreadWhileTheTimerRuns) {
  auto image = WavImage(22050, 1, 16, 44100);
  std::vector<FakeBuffer*> buffers;
  for (int round = 0; round < 6; ++round) {
    auto* stream = new CStreamingSoundBuffer;
    ASSERT_EQ(stream->OpenFromMemory(image.data(), static_cast<DWORD>(image.size()), &audio), 1);
    buffers.push_back(audio.sound.last);
    stream->SetLooping(round % 2);
    auto until = Clock::now() + std::chrono::milliseconds(400);
    int i = 0;
    while (Clock::now() < until) {
      stream->Play();
      std::this_thread::sleep_for(std::chrono::microseconds(300 * (i % 7)));
      if (i % 3 == 0) stream->FadeOut(200);
      if (i % 5 == 0) stream->Stop();
      stream->SetVolume(-(i % 100));
      ++i;
    }
    // Destroyed while the timer may be in a tick: the tick finishes first.
    delete stream;
  }
  for (FakeBuffer* b : buffers) {
    EXPECT_FALSE(b->Playing());
    b->Release();
  }
}

TEST(SoundTimerTest, StartStopAndDestructionWaitForTheTick) {
  struct Client {
    std::atomic<int> ticks{0};
    std::atomic<bool> inside{false};
  };
  auto* client = new Client;
  auto* timer = new CMultimediaTimer;
  EXPECT_FALSE(timer->Stop());
  EXPECT_TRUE(timer->Setup(10, 10, reinterpret_cast<DWORD_PTR>(client), [](DWORD_PTR c) {
    auto* cl = reinterpret_cast<Client*>(c);
    cl->inside = true;
    ++cl->ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    cl->inside = false;
  }));
  EXPECT_TRUE(timer->Start());
  EXPECT_TRUE(timer->IsRunning());
  while (!client->inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  delete timer;
  // Nothing runs on the client once the timer is gone, so it may be freed.
  EXPECT_FALSE(client->inside);
  const int ticks = client->ticks;
  delete client;
  EXPECT_GE(ticks, 1);

  CMultimediaTimer again;
  int count = 0;
  again.Setup(5, 5, reinterpret_cast<DWORD_PTR>(&count), [](DWORD_PTR c) { ++*reinterpret_cast<int*>(c); });
  EXPECT_TRUE(again.Start());
  EXPECT_TRUE(again.Start());  // restarts
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_TRUE(again.Stop());
  EXPECT_FALSE(again.Stop());
  EXPECT_FALSE(again.IsRunning());
  EXPECT_GT(count, 0);
}

}  // namespace
