// The audio services and the streaming buffer on the real device stand-in, whose mix
// goes to a WAV file (OpenAL's file output) in a child process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/tests/TempFolder.h"
#include "base/dx/DXObject.h"
#include "base/sound/AudioServices.h"
#include "base/sound/CStreamingSoundBuffer.h"
#include "base/sound/DirectSoundWrappers.h"
#include "platform/testsupport/DSoundWaveOutput.h"

namespace {

using sound_test::Capture;

// A made-up handle that is merely not null, since Initialize refuses a null window.
const HWND kWindow = reinterpret_cast<HWND>(static_cast<LONG_PTR>(1));

void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Makes test tones with the sox tool and judges the captured output. The bodies run in a child
// process, so they report through a return code: 0 for success, otherwise the number of the check
// that failed.
class SoundOutputTest : public TempFolderTest {
 protected:
  // Writes 16-bit mono at 22050 samples a second, which is 44100 bytes a second. A failed command
  // is recorded as a test failure, but the path is still returned.
  std::string Sox(const std::string& name, const std::string& synth) {
    const std::string path = Path(name);
    const std::string cmd = "sox -q -n -r 22050 -b 16 -e signed-integer -c 1 '" + path + "' synth " + synth + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return path;
  }
  // Length, pitch and continuity of the one tone in a capture.
  void ExpectCleanTone(const Capture& c, double seconds, double hz) {
    size_t first = 0, last = 0;
    sound_test::AudibleSpan(c, 300, &first, &last);
    // A fatal failure leaves only this helper, not the test that called it; it guards the
    // divisions and ranges below against an empty span.
    ASSERT_GT(last, first);
    EXPECT_NEAR(static_cast<double>(last - first) / c.rate, seconds, 0.12);
    EXPECT_NEAR(sound_test::ZeroCrossingRate(c.left, first, last, c.rate), hz, hz * 0.01);
    EXPECT_LT(sound_test::LongestQuietRun(c.left, first + 10, last - 10, 150), 4u);
    // For a sine the peak is the RMS value times the square root of two.
    const double peak = sound_test::Rms(c.left, first + 10, last - 10) * std::sqrt(2.0);
    // A sine is steepest at its zero crossing, where it changes by peak * 2 * pi * hz / rate per
    // sample. At 440 Hz and 44100 samples a second that is about 6% of the peak, so a jump beyond
    // 1.6 times this is a break in the wave.
    const double maxStep = peak * 2 * M_PI * hz / c.rate;
    int steps = 0;
    // Ten samples at each end are left out, because the tone's start and stop are not part of its
    // smooth run.
    for (size_t i = first + 10; i + 10 < last; ++i) {
      if (std::abs(c.left[i] - c.left[i - 1]) > 1.6 * maxStep) ++steps;
    }
    EXPECT_EQ(steps, 0);
  }
};

TEST_F(SoundOutputTest, WithoutADeviceInitializeFailsAndNothingPlays) {
  const std::string tone = Sox("short.wav", "0.2 sine 440");
  int code = sound_test::RunWithWaveOutput("", [&] {
    AudioServices audio;
    if (audio.Initialize(nullptr) != 0) return 1;
    // The empty output path leaves no device, so even a usable window handle must fail.
    if (audio.Initialize(kWindow) != 0) return 2;
    if (audio.GetPDS() != nullptr) return 3;
    // SoundEnabled is global state outside the stream, so each test that streams sets it from the
    // result of Initialize first.
    SoundEnabled = audio.Initialize(kWindow);
    CStreamingSoundBuffer stream;
    if (stream.OpenFromFile(tone.c_str(), &audio) != 0) return 4;
    if (stream.Play() != 0 || stream.IsPlaying()) return 5;
    float rolloff = 0;
    if (audio.GetListenerRolloffFactor(&rolloff) != 0 || audio.SetListenerPosition(1, 2, 3, 1) != 0) return 6;
    return 0;
  });
  EXPECT_EQ(code, 0);
}

TEST_F(SoundOutputTest, InitializeSetsUpTheListenerAndCopiesHoldTheirOwnReferences) {
  const std::string wav = Path("init.wav");
  int code = sound_test::RunWithWaveOutput(wav, [] {
    AudioServices audio;
    if (audio.Initialize(kWindow) != 1) return 1;
    IDirectSound* ds = audio.GetPDS();
    // A second Initialize succeeds and keeps the same device object instead of making a new one.
    if (!ds || audio.Initialize(kWindow) != 1 || audio.GetPDS() != ds) return 2;
    float rolloff = 0;
    if (audio.GetListenerRolloffFactor(&rolloff) != 1 || std::abs(rolloff - 0.05f) > 1e-6f) return 3;
    {
      // Both copies die at the end of this block. If they did not hold references of their own,
      // their destructors would release the objects the original still uses.
      AudioServices copy(audio);
      AudioServices assigned;
      assigned = copy;
      if (assigned.GetPDS() != ds) return 4;
      // Set through the copy and read through the original below: both work on one listener.
      if (copy.SetListenerRolloffFactor(0.1f, 0) != 1 || copy.CommitDeferredSettings() != 1) return 5;
    }
    // The copies are gone; the original's objects are still alive.
    if (audio.GetListenerRolloffFactor(&rolloff) != 1 || std::abs(rolloff - 0.1f) > 1e-6f) return 6;
    if (audio.SetListenerPosition(0, 0, 0, 1) != 1 || audio.SetListenerDistanceFactor(1.0f, 1) != 1) return 7;
    if (audio.SetListenerRolloffFactor(-1.0f, 1) != 0) return 8;
    if (audio.SetListenerOrientation(0, 1, 0, 0, 0, 1, 0) != 1) return 9;
    return 0;
  });
  EXPECT_EQ(code, 0);
}

// The factory hands the device it creates to the holder, and without a device leaves the
// holder empty with the platform's answer.
TEST_F(SoundOutputTest, FactoryCreatesTheDeviceIntoItsHolder) {
  const std::string wav = Path("factory.wav");
  int code = sound_test::RunWithWaveOutput(wav, [] {
    CDirectX factory;
    CDirectXSound sound;
    if (factory.DirectSoundCreate(nullptr, &sound) != DS_OK || sound.Get() == nullptr) return 1;
    // DirectSound wants the cooperative level set before buffers are put to use.
    if (sound.SetCooperativeLevel(kWindow, DSSCL_EXCLUSIVE) != DS_OK) return 2;
    CDSBufferDesc desc;
    // A primary buffer is described by its flag alone; its size and format belong to the device.
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    CDirectSoundBuffer primary;
    if (sound.CreateSoundBuffer(&desc, &primary) != DS_OK || primary.Get() == nullptr) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
  code = sound_test::RunWithWaveOutput("", [] {
    CDirectX factory;
    CDirectXSound sound;
    IDirectSound* direct = nullptr;
    // Asks the platform directly, so the wrapper is compared with the real answer rather than a
    // fixed error code.
    const HRESULT platform = ::DirectSoundCreate(nullptr, &direct, nullptr);
    if (direct) direct->Release();
    if (factory.DirectSoundCreate(nullptr, &sound) != platform || sound.Get() != nullptr) return 1;
    return 0;
  });
  EXPECT_EQ(code, 0);
}

TEST_F(SoundOutputTest, OneShotToneLongerThanTheBufferPlaysWholeAndStops) {
  const std::string tone = Sox("tone.wav", "3.0 sine 440");
  const std::string wav = Path("oneshot.wav");
  int code = sound_test::RunWithWaveOutput(wav, [&] {
    AudioServices audio;
    SoundEnabled = audio.Initialize(kWindow);
    if (SoundEnabled != 1) return 1;
    CStreamingSoundBuffer stream;
    if (stream.OpenFromFile(tone.c_str(), &audio) != 1) return 2;
    // Two seconds at 44100 bytes a second. The three-second tone does not fit, so it plays whole
    // only if the buffer is refilled on the way.
    if (stream.GetBufferSize() != 88200) return 3;
    if (stream.Play() != 1) return 4;
    // Three seconds of tone and 400 ms for the stream to notice the end and stop by itself.
    Sleep(3400);
    if (stream.IsPlaying()) return 5;
    stream.Close();
    return 0;
  });
  ASSERT_EQ(code, 0);
  Capture c;
  ASSERT_TRUE(sound_test::ReadCapture(wav, &c));
  ExpectCleanTone(c, 3.0, 440.0);
  // Not a millisecond of it is cut: the stream stops once the device has played it.
  size_t first = 0, last = 0;
  sound_test::AudibleSpan(c, 300, &first, &last);
  // The tolerance in ExpectCleanTone would let 120 ms go missing, so the lower bound is checked
  // again, to one millisecond.
  EXPECT_GE(static_cast<double>(last - first) / c.rate, 3.0 - 0.001);
}

TEST_F(SoundOutputTest, LoopingToneRunsOnAcrossItsEndUntilStopped) {
  // 300 whole periods, so the loop joins without a step.
  const std::string tone = Sox("loop.wav", "0.6 sine 500");
  const std::string wav = Path("loop-out.wav");
  int code = sound_test::RunWithWaveOutput(wav, [&] {
    AudioServices audio;
    SoundEnabled = audio.Initialize(kWindow);
    CStreamingSoundBuffer stream;
    if (stream.OpenFromFile(tone.c_str(), &audio) != 1) return 1;
    stream.SetLooping(TRUE);
    if (stream.Play() != 1) return 2;
    // Covers two full passes of 0.6 s and 0.4 s of the third, so the capture holds two joins.
    Sleep(1600);
    if (!stream.IsPlaying()) return 3;
    stream.Stop();
    // Keeps the device running after Stop: sound that went on would lengthen the captured span.
    Sleep(200);
    return 0;
  });
  ASSERT_EQ(code, 0);
  Capture c;
  ASSERT_TRUE(sound_test::ReadCapture(wav, &c));
  ExpectCleanTone(c, 1.6, 500.0);
}

TEST_F(SoundOutputTest, StartAndStopFromTheUiThreadWhileTheTimerRuns) {
  const std::string tone = Sox("stress.wav", "1.0 sine 440");
  const std::string wav = Path("stress-out.wav");
  int code = sound_test::RunWithWaveOutput(wav, [&] {
    AudioServices audio;
    SoundEnabled = audio.Initialize(kWindow);
    if (SoundEnabled != 1) return 1;
    for (int round = 0; round < 4; ++round) {
      // Declared inside the loop, so each round also destroys a stream that may still be playing
      // or fading.
      CStreamingSoundBuffer stream;
      if (stream.OpenFromFile(tone.c_str(), &audio) != 1) return 2;
      stream.SetLooping(round % 2);
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
        stream.Play();
        // Pauses of 0 to 7 ms let the calls fall at different moments of the timer's period.
        std::this_thread::sleep_for(std::chrono::microseconds(700 * (i % 11)));
        if (i % 4 == 0) stream.FadeOut(300);
        if (i % 3 == 0) stream.Stop();
        // Every fiftieth pass opens the file again on the same stream, with no Close before it.
        if (i % 50 == 49 && stream.OpenFromFile(tone.c_str(), &audio) != 1) return 3;
      }
    }
    return 0;
  });
  // Timing varies from run to run, so the test asks only that the opens succeed and the child ends
  // normally.
  EXPECT_EQ(code, 0);
}

}  // namespace
