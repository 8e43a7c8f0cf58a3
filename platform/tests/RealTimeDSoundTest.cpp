/*
 * Plays sound through the DirectSound interfaces in real time and measures the result in the
 * captured WAV file. Each test passes a lambda to RunWithWaveOutput; the lambda returns 0 or the
 * number of the step that failed, and that number reaches the test as code. Where levels or pitch
 * change during playback, PhaseMarks writes down the moments of change, and the test later uses
 * them to cut the capture into phases. Signals come from SineWriter, which fills a looping buffer
 * without breaking the wave. Expected values have tolerances because playback and sleeping follow
 * the real clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/dx/DSound.h"
#include "platform/testsupport/DSoundWaveOutput.h"

namespace {

using sound_test::Capture;

// Not null, but no window stands behind it. SetCooperativeLevel refuses a null window, as
// BufferRulesWithoutPlaying checks.
const HWND kWindow = reinterpret_cast<HWND>(static_cast<LONG_PTR>(1));

// Derives the two dependent fields so that they agree with the rest: 22050 Hz, mono, 16 bits gives
// a block of 2 bytes and 44100 bytes a second.
WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}

void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Writes the next bytes of an endless sine into a ring at *writePos, up to the play cursor.
struct SineWriter {
  double hz;
  int rate;
  double amplitude;
  // Counts samples over the whole stream and does not restart when the ring wraps, which keeps the
  // phase of the sine unbroken there.
  size_t frame = 0;
  DWORD writePos = 0;

  // Writes the given number of bytes at writePos and moves it on. The samples are 16-bit mono, so
  // bytes should be even, and size has to be set first because the new position is taken modulo
  // size.
  bool Fill(IDirectSoundBuffer* buffer, DWORD bytes) {
    // The play cursor may not have moved since the last call; there is then nothing to lock.
    if (bytes == 0) return true;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(buffer->Lock(writePos, bytes, &p1, &n1, &p2, &n2, 0))) return false;
    // A range that runs past the end of the ring comes back as two pieces. Without a wrap the
    // second has length 0 and its loop body does not run.
    for (auto [p, n] : {std::pair{p1, n1}, std::pair{p2, n2}}) {
      auto* s = static_cast<int16_t*>(p);
      for (DWORD i = 0; i < n / 2; ++i, ++frame) {
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * frame / rate)));
      }
    }
    writePos = (writePos + n1 + n2) % size;
    return SUCCEEDED(buffer->Unlock(p1, n1, p2, n2));
  }
  // Comes last so that the three-value initialisers below set the tone, while size is assigned
  // once the buffer length is known.
  DWORD size = 0;
};

TEST(DSoundTest, WithoutAnOutputDeviceCreationFailsCleanly) {
  auto create = [] {
    // Starts as a non-null pointer so that a failing call has to clear it for the test to pass.
    IDirectSound* sound = reinterpret_cast<IDirectSound*>(static_cast<LONG_PTR>(1));
    HRESULT hr = DirectSoundCreate(nullptr, &sound, nullptr);
    if (hr != DSERR_NODRIVER) return 1;
    if (sound != nullptr) return 2;
    return 0;
  };
  // An output that cannot open, and OpenAL's silent stand-in output.
  EXPECT_EQ(sound_test::RunWithWaveOutput("", create), 0);
  EXPECT_EQ(sound_test::RunWithWaveOutput("", create, "null"), 0);
}

TEST(DSoundTest, StreamedToneKeepsItsLengthAndPitchAcrossWrapArounds) {
  const std::string wav = sound_test::TempPath("dsound-tone") + ".wav";
  int code = sound_test::RunWithWaveOutput(wav, [] {
    IDirectSound* sound = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &sound, nullptr))) return 1;
    if (FAILED(sound->SetCooperativeLevel(kWindow, DSSCL_EXCLUSIVE))) return 2;
    WAVEFORMATEX f = Pcm(22050, 1, 16);
    DSBUFFERDESC desc{};
    desc.dwSize = kDSBufferDescSize32;
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME;
    // 44100 / 5 = 8820 bytes, or 4410 samples.
    desc.dwBufferBytes = f.nAvgBytesPerSec / 5;  // 200 ms: wraps five times a second
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&desc, &buffer, nullptr))) return 3;
    SineWriter w{440.0, 22050, 16000.0};
    w.size = desc.dwBufferBytes;
    // Fills the whole ring before playing, so the first pass already has sound in it.
    if (!w.Fill(buffer, w.size)) return 4;
    w.writePos = 0;
    if (FAILED(buffer->Play(0, 0, DSBPLAY_LOOPING))) return 5;
    DWORD status = 0;
    buffer->GetStatus(&status);
    // Both flags and no other, right after Play.
    if (status != (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING)) return 6;
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1000)) {
      Sleep(20);
      DWORD play = 0, write = 0;
      if (FAILED(buffer->GetCurrentPosition(&play, &write))) return 7;
      // Bytes already played and free to overwrite, with the wrap counted in: at writePos 8000 and
      // play 1000 of 8820 that is 820 + 1000 = 1820. Equal positions mean nothing is free. The
      // ring must be topped up more than once per 200 ms, because a full lap of the play cursor
      // cannot be seen in these two numbers.
      DWORD writable = w.writePos <= play ? play - w.writePos : w.size - w.writePos + play;
      if (!w.Fill(buffer, writable)) return 8;
    }
    buffer->Stop();
    buffer->GetStatus(&status);
    if (status != 0) return 9;
    buffer->Release();
    sound->Release();
    return 0;
  });
  ASSERT_EQ(code, 0);
  Capture c;
  ASSERT_TRUE(sound_test::ReadCapture(wav, &c));
  std::remove(wav.c_str());
  // The capture runs at 44100 whatever the rate of the buffer, so positions in it are divided by
  // c.rate to get seconds.
  ASSERT_EQ(c.rate, 44100);
  size_t first = 0, last = 0;
  sound_test::AudibleSpan(c, 500, &first, &last);
  const double seconds = static_cast<double>(last - first) / c.rate;
  EXPECT_NEAR(seconds, 1.0, 0.08);
  EXPECT_NEAR(sound_test::ZeroCrossingRate(c.left, first, last, c.rate), 440.0, 4.0);
  // A gap or a jump at a wrap-around shows as silence or as a step no sine of this
  // pitch and level makes.
  EXPECT_LT(sound_test::LongestQuietRun(c.left, first + 10, last - 10, 200), 4u);
  // The peak of a sine is its RMS times the square root of 2. Taking it from the capture makes the
  // step limit independent of the output level.
  const double peak = sound_test::Rms(c.left, first, last) * std::sqrt(2.0);
  // The steepest change of a sine between two samples is peak * 2 * pi * f / rate, here about
  // 0.063 of the peak. The factor 1.6 below leaves room for rounding and resampling.
  const double maxStep = peak * 2 * M_PI * 440.0 / c.rate;
  int steps = 0;
  // Ten samples at either end are left out, where starting and stopping make steps of their own.
  // The start at first + 10 also keeps i - 1 inside the data.
  for (size_t i = first + 10; i + 10 < last; ++i) {
    if (std::abs(c.left[i] - c.left[i - 1]) > 1.6 * maxStep) ++steps;
  }
  EXPECT_EQ(steps, 0);
}

TEST(DSoundTest, PositionsOfSourceAndListenerSetTheChannelLevels) {
  const std::string wav = sound_test::TempPath("dsound-3d") + ".wav";
  const std::string times = wav + ".marks";
  constexpr int kPhaseMs = 400;
  int code = sound_test::RunWithWaveOutput(wav, [&times] {
    // A mark is set when a phase begins, after its change has been made, and a last one closes the
    // final phase: seven phases, eight marks.
    sound_test::PhaseMarks marks(times);
    IDirectSound* sound = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &sound, nullptr))) return 1;
    sound->SetCooperativeLevel(kWindow, DSSCL_EXCLUSIVE);
    DSBUFFERDESC pd{};
    pd.dwSize = kDSBufferDescSize32;
    pd.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    IDirectSoundBuffer* primary = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&pd, &primary, nullptr))) return 2;
    IDirectSound3DListener* listener = nullptr;
    // The listener is reached through the primary buffer, which therefore needs DSBCAPS_CTRL3D.
    if (FAILED(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)))) return 3;

    WAVEFORMATEX f = Pcm(22050, 1, 16);
    DSBUFFERDESC desc{};
    desc.dwSize = kDSBufferDescSize32;
    desc.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_GETCURRENTPOSITION2;
    // 22050 bytes are 11025 samples, in which 500 Hz completes exactly 250 periods.
    desc.dwBufferBytes = f.nAvgBytesPerSec / 2;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&desc, &buffer, nullptr))) return 4;
    IDirectSound3DBuffer* b3d = nullptr;
    if (FAILED(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&b3d)))) return 5;
    // 500 Hz fits the 500 ms ring exactly, so the looped tone is seamless.
    SineWriter w{500.0, 22050, 16000.0};
    w.size = desc.dwBufferBytes;
    if (!w.Fill(buffer, w.size)) return 6;

    b3d->SetMinDistance(1.0f, DS3D_IMMEDIATE);
    // The source starts 2 to the right, then goes 2 to the left and 2 straight ahead. The distance
    // stays the same, so these phases differ in direction alone.
    b3d->SetPosition(2, 0, 0, DS3D_IMMEDIATE);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    marks.Mark();
    Sleep(kPhaseMs);
    b3d->SetPosition(-2, 0, 0, DS3D_IMMEDIATE);
    marks.Mark();
    Sleep(kPhaseMs);
    b3d->SetPosition(0, 0, 2, DS3D_IMMEDIATE);
    marks.Mark();
    Sleep(kPhaseMs);
    // Deferred: nothing changes until committed.
    b3d->SetPosition(0, 0, 8, DS3D_DEFERRED);
    marks.Mark();
    Sleep(kPhaseMs);
    // Now the move to 8 takes effect, four times as far away as before.
    listener->CommitDeferredSettings();
    marks.Mark();
    Sleep(kPhaseMs);
    // The source is still at 8, so a listener at 6 has it 2 ahead again and should hear the level
    // of the third phase.
    listener->SetPosition(0, 0, 6, DS3D_IMMEDIATE);
    marks.Mark();
    Sleep(kPhaseMs);
    // Front along +y, top along +z: left-handed, the listener's right is top x front = -x.
    listener->SetPosition(0, 0, 0, DS3D_DEFERRED);
    listener->SetOrientation(0, 1, 0, 0, 0, 1, DS3D_DEFERRED);
    b3d->SetPosition(2, 0, 0, DS3D_DEFERRED);
    // Applies the listener's place, its orientation and the source position in one step, so no
    // mixture of old and new settings is heard in between.
    listener->CommitDeferredSettings();
    marks.Mark();
    Sleep(kPhaseMs);
    marks.Mark();
    buffer->Stop();
    b3d->Release();
    buffer->Release();
    listener->Release();
    primary->Release();
    sound->Release();
    return 0;
  });
  ASSERT_EQ(code, 0);
  Capture c;
  ASSERT_TRUE(sound_test::ReadCapture(wav, &c));
  std::remove(wav.c_str());
  const std::vector<double> marks = sound_test::PhaseMarks::Read(times);
  ASSERT_EQ(marks.size(), 8u);
  size_t first = 0, last = 0;
  sound_test::AudibleSpan(c, 300, &first, &last);
  // The phase windows are counted from first, so an empty span would make every level below
  // meaningless.
  ASSERT_GT(last, first);
  struct Level {
    double left, right;
  };
  // Returns the RMS level of both channels over phase k, using the marks to find its part of the
  // capture.
  auto phase = [&](size_t k) {
    size_t a = 0, b = 0;
    sound_test::PhaseWindow(c, first, marks, k, &a, &b);
    return Level{sound_test::Rms(c.left, a, b), sound_test::Rms(c.right, a, b)};
  };
  Level onRight = phase(0), onLeft = phase(1), near = phase(2), deferred = phase(3), far = phase(4),
        listenerMoved = phase(5), turned = phase(6);
  // A factor of two is asked for and not silence on the far side, since the other channel may
  // still carry some of the sound.
  EXPECT_GT(onRight.right, 2 * onRight.left);
  EXPECT_GT(onLeft.left, 2 * onLeft.right);
  EXPECT_NEAR(near.left, near.right, 0.1 * near.left);
  // The source had been told to move to 8, yet the level matches the one at 2 because nothing was
  // committed.
  EXPECT_NEAR(deferred.left, near.left, 0.1 * near.left);
  // Inverse distance from the minimum distance: a quarter of the level at 8 of what it is at 2.
  EXPECT_NEAR(near.left / far.left, 4.0, 0.8);
  EXPECT_NEAR(listenerMoved.left, near.left, 0.15 * near.left);
  // The source is at +x and the turned listener's right is -x, so the sound has to come from the
  // left.
  EXPECT_GT(turned.left, 2 * turned.right);
}

TEST(DSoundTest, BufferRulesWithoutPlaying) {
  const std::string wav = sound_test::TempPath("dsound-rules") + ".wav";
  int code = sound_test::RunWithWaveOutput(wav, [] {
    IDirectSound* sound = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &sound, nullptr))) return 1;
    if (sound->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE) != DSERR_INVALIDPARAM) return 2;
    DSBUFFERDESC pd{};
    pd.dwSize = kDSBufferDescSize32;
    pd.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
    IDirectSoundBuffer* primary = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&pd, &primary, nullptr))) return 3;
    WAVEFORMATEX bad = Pcm(22050, 2, 16);
    // Two channels of 16 bits need a block of 4 bytes; 3 contradicts the other fields and must be
    // refused.
    bad.nBlockAlign = 3;
    if (primary->SetFormat(&bad) != DSERR_BADFORMAT) return 4;
    WAVEFORMATEX good = Pcm(11025, 1, 8);
    if (primary->SetFormat(&good) != DS_OK) return 5;
    WAVEFORMATEX got{};
    if (FAILED(primary->GetFormat(&got, sizeof got, nullptr)) || got.nSamplesPerSec != 11025) return 6;

    WAVEFORMATEX f = Pcm(8000, 1, 8);
    DSBUFFERDESC desc{};
    desc.dwSize = kDSBufferDescSize32;
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2;
    // At 8000 bytes a second this lasts 125 ms.
    desc.dwBufferBytes = 1000;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&desc, &b, nullptr))) return 7;
    // Lock returns two regions when the range wraps.
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(b->Lock(900, 300, &p1, &n1, &p2, &n2, 0))) return 8;
    // 900 + 300 passes the end at 1000: 100 bytes up to the end, then 200 from the start. The
    // pointers must lie 900 apart, which shows that the second piece begins at the start of the
    // same memory.
    if (n1 != 100 || n2 != 200 || static_cast<BYTE*>(p2) + 900 != static_cast<BYTE*>(p1)) return 9;
    if (static_cast<BYTE*>(p1)[0] != 128) return 10;  // 8-bit silence
    b->Unlock(p1, n1, p2, n2);
    // The last valid offset is 999, and a lock may not be longer than the buffer, so both this and
    // the next call fail.
    if (b->Lock(1000, 1, &p1, &n1, &p2, &n2, 0) != DSERR_INVALIDPARAM) return 11;
    if (b->Lock(0, 1001, &p1, &n1, &p2, &n2, 0) != DSERR_INVALIDPARAM) return 12;
    // The buffer was created without DSBCAPS_CTRLVOLUME, and controls not asked for at creation
    // are refused. The 3D interface is missing for the same reason.
    if (b->SetVolume(-100) != DSERR_CONTROLUNAVAIL) return 13;
    IDirectSound3DBuffer* no3d = nullptr;
    if (b->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&no3d)) != E_NOINTERFACE) return 14;
    if (b->SetCurrentPosition(500) != DS_OK) return 15;
    DWORD play = 0, write = 0;
    b->GetCurrentPosition(&play, &write);
    // While the buffer is stopped the write cursor does not run ahead of the play cursor.
    if (play != 500 || write != 500) return 16;
    // A one-shot play of a short buffer ends by itself.
    b->SetCurrentPosition(0);
    b->Play(0, 0, 0);
    // More than three times the 125 ms the buffer lasts, so the playback has ended by itself when
    // the status is read.
    Sleep(400);
    // Starts at 1 so that the 0 has to come from GetStatus.
    DWORD status = 1;
    b->GetStatus(&status);
    if (status != 0) return 17;
    WAVEFORMATEX stereo = Pcm(8000, 2, 8);
    desc.dwFlags = DSBCAPS_CTRL3D;
    desc.lpwfxFormat = &stereo;
    IDirectSoundBuffer* none = nullptr;
    // 3D control needs a mono source. The refusal must also leave the output pointer null.
    if (sound->CreateSoundBuffer(&desc, &none, nullptr) != DSERR_INVALIDPARAM || none) return 18;
    b->Release();
    primary->Release();
    // Buffers keep the device alive after its own reference is gone.
    IDirectSoundBuffer* survivor = nullptr;
    // desc still asks for 3D control and stereo from the case above, so both are put back before
    // it is used again.
    desc.dwFlags = 0;
    desc.lpwfxFormat = &f;
    if (FAILED(sound->CreateSoundBuffer(&desc, &survivor, nullptr))) return 19;
    sound->Release();
    // Played after the last reference to sound held here is gone; releasing the buffer is then
    // what ends its use.
    survivor->Play(0, 0, DSBPLAY_LOOPING);
    Sleep(30);
    survivor->Release();
    return 0;
  });
  EXPECT_EQ(code, 0);
  std::remove(wav.c_str());
}

TEST(DSoundTest, FrequencyChangesPitchAndPanMovesTheSound) {
  const std::string wav = sound_test::TempPath("dsound-pan") + ".wav";
  const std::string times = wav + ".marks";
  constexpr int kPhaseMs = 400;
  int code = sound_test::RunWithWaveOutput(wav, [&times] {
    sound_test::PhaseMarks marks(times);
    IDirectSound* sound = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &sound, nullptr))) return 1;
    sound->SetCooperativeLevel(kWindow, DSSCL_EXCLUSIVE);
    WAVEFORMATEX f = Pcm(22050, 1, 16);
    DSBUFFERDESC desc{};
    desc.dwSize = kDSBufferDescSize32;
    desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = f.nAvgBytesPerSec / 5;  // 88 whole periods of 440 Hz
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&desc, &buffer, nullptr))) return 2;
    SineWriter w{440.0, 22050, 16000.0};
    w.size = desc.dwBufferBytes;
    if (!w.Fill(buffer, w.size)) return 3;
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    marks.Mark();
    Sleep(kPhaseMs);
    // Twice the rate of the data plays it twice as fast, so 440 Hz becomes 880 Hz.
    if (buffer->SetFrequency(44100) != DS_OK) return 4;
    marks.Mark();
    DWORD freq = 0;
    if (FAILED(buffer->GetFrequency(&freq)) || freq != 44100) return 5;
    Sleep(kPhaseMs);
    // Goes back to the rate of the buffer's format, so that the last phase differs from the first
    // in its pan alone.
    buffer->SetFrequency(DSBFREQUENCY_ORIGINAL);
    // DSBPAN_RIGHT is the end of the range and still allowed; one more is refused and must not
    // undo the pan just set, since the last phase depends on it.
    if (buffer->SetPan(DSBPAN_RIGHT) != DS_OK || buffer->SetPan(DSBPAN_RIGHT + 1) != DSERR_INVALIDPARAM) return 6;
    marks.Mark();
    Sleep(kPhaseMs);
    marks.Mark();
    buffer->Stop();
    buffer->Release();
    sound->Release();
    return 0;
  });
  ASSERT_EQ(code, 0);
  Capture c;
  ASSERT_TRUE(sound_test::ReadCapture(wav, &c));
  std::remove(wav.c_str());
  const std::vector<double> marks = sound_test::PhaseMarks::Read(times);
  // Three phases and the mark that closes the last.
  ASSERT_EQ(marks.size(), 4u);
  size_t first = 0, last = 0;
  sound_test::AudibleSpan(c, 300, &first, &last);
  ASSERT_GT(last, first);
  auto window = [&](size_t k, size_t* a, size_t* b) { sound_test::PhaseWindow(c, first, marks, k, a, b); };
  size_t a, b;
  window(0, &a, &b);
  // The frequency is taken from the left channel here and in the next phase, because the pan has
  // not yet moved the sound away from it.
  EXPECT_NEAR(sound_test::MedianCrossingFrequency(c.left, a, b, c.rate), 440.0, 10.0);
  window(1, &a, &b);
  EXPECT_NEAR(sound_test::MedianCrossingFrequency(c.left, a, b, c.rate), 880.0, 10.0);
  window(2, &a, &b);
  EXPECT_GT(sound_test::Rms(c.right, a, b), 2 * sound_test::Rms(c.left, a, b));
}

}  // namespace
