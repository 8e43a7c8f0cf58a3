/*
 * Covers sound sources from storage through hit tests, movement and drawing to playback, and then
 * the array and undo record that hold them. The pane turns ground inches into pixels, so expected
 * hits and drawn pixels follow from its scale and origin. Playback is watched through a fake
 * source that supplies its own sound bytes and streams, which write what is done to them into a
 * log. A global flag decides whether a stream is filled and started; tests that set it to true put
 * it back to false at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/sound/AudioServices.h"
#include "base/sound/CSoundStream.h"
#include "model/sound/CSoundSourceArray.h"
#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ShapeTestUtil.h"
#include "model/undo/CUndoStack.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/Resources.h"

using namespace shapetest;

namespace {

TEST(SoundSource, RecordIsSixtyBytesWithZeroReservedAndSpareWords) {
  CSoundSource source;
  GUID library{};
  // Four different bytes make the little-endian order visible: they are stored as 11 22 33 44.
  library.Data1 = 0x44332211;
  source.SetSound(library, 0x0A0B0C0D);
  source.SetPosition(D3DVECTOR{1.0f, 2.0f, -2.0f});
  source.SetRadius(0.5f);
  source.SetFrequency(75);
  source.SetLoop(1);
  // The fields start at offsets 0 (index), 4 (library), 20 (position), 32 (radius), 36 (reserved),
  // 40 (frequency), 44 (loop) and 48 (twelve spare bytes), which adds up to 60. The patches below
  // rely on these offsets.
  const Bytes golden = {0x0D, 0x0C, 0x0B, 0x0A,                          // sound index
                        0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0, 0, 0, 0,  // library
                        0, 0, 0, 0,
                        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0,  // x y z
                        0x00, 0x00, 0x00, 0x3F,                                                  // radius
                        0x02, 0x00, 0x00, 0x00,                                                  // reserved
                        75, 0, 0, 0, 1, 0, 0, 0,                                                 // frequency, loop
                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(golden.size(), 60u);
  EXPECT_EQ(Store(source), golden);

  // Read back: the frequency from the low byte, any non-zero loop as 1.
  Bytes stored = golden;
  // Bytes 40 and 41 now hold 0x1234, of which only 0x34 is kept.
  stored[40] = 0x34;
  stored[41] = 0x12;
  stored[44] = 0;
  // The loop word becomes 0x00070000. Its low byte is zero, so the whole word has to be tested for
  // this to read as 1.
  stored[46] = 7;
  CSoundSource back;
  EXPECT_EQ(Load(back, stored), 0u);
  EXPECT_EQ(back.GetFrequency(), 0x34);
  EXPECT_EQ(back.GetLoop(), 1);
  EXPECT_EQ(back.GetRadius(), 0.5f);
  EXPECT_EQ(back.GetPosition().z, -2.0f);
  GUID g{};
  DWORD index = 0;
  back.GetSound(g, index);
  EXPECT_EQ(g, library);
  EXPECT_EQ(index, 0x0A0B0C0Du);
  // Reserved bytes a file brought are not written out again.
  stored[37] = 9;
  Load(back, stored);
  EXPECT_EQ(Store(back)[37], 0);
}

TEST(SoundSource, ArraysStoreTheCountThenTheRecordsAndRefuseDamage) {
  CSoundSourceArray sounds;
  EXPECT_EQ(Store(sounds), (Bytes{0, 0}));
  sounds.SetSize(2);
  sounds[1].SetRadius(99.0f);
  const Bytes stored = Store(sounds);
  ASSERT_EQ(stored.size(), 2u + 120u);
  // The second record starts after the two count bytes and the first 60-byte record, at offset 62.
  EXPECT_EQ(Bytes(stored.begin() + 62, stored.end()), Store(sounds[1]));
  CSoundSourceArray back;
  EXPECT_EQ(Load(back, stored), 0u);
  EXPECT_EQ(back[1].GetRadius(), 99.0f);

  std::vector<Bytes> damaged = CutsOf(stored, 9);
  damaged.push_back({0x03, 0x00});
  // The 0xFFFF escape is followed by the 32-bit count 0x00010000, which promises 65536 records
  // with no bytes behind it.
  damaged.push_back({0xFF, 0xFF, 0, 0, 1, 0});
  ExpectEachFailsToLoad<CSoundSourceArray>(damaged);
}

TEST(SoundSource, HitsOnTheIconAndOnTheCircleMarkSeparately) {
  PlanPane pane(10.0f);  // 10 inches a pixel
  CSoundSource source;
  source.SetPosition(D3DVECTOR{100, 0, -100});  // pixel (10, 10)
  source.SetRadius(200.0f);                      // 20 pixels

  // Two pixels off the centre on both axes still hits; four pixels off on one axis does not.
  EXPECT_TRUE(source.IsHit(CPoint(12, 8), &pane));
  EXPECT_FALSE(source.IsHit(CPoint(14, 10), &pane));
  EXPECT_TRUE(source.SelectIfHit(CPoint(10, 10), &pane));
  // Select reports a change of state, not the state itself.
  EXPECT_FALSE(source.Select());  // already selected

  struct Case {
    CPoint point;
    bool onRadius;
  };
  // The circle has its centre at (10, 10) and a radius of 20 pixels. Distances of 19, 20 and 21
  // count as on it; 22 does not, and neither does 10, which lies well inside.
  for (const Case& c : std::vector<Case>{{CPoint(30, 10), true}, {CPoint(31, 10), true}, {CPoint(29, 10), true},
                                         {CPoint(32, 10), false}, {CPoint(10, 30), true}, {CPoint(20, 10), false}}) {
    EXPECT_EQ(source.IsOnRadius(c.point, &pane) != FALSE, c.onRadius) << c.point.x << "," << c.point.y;
  }
  EXPECT_TRUE(source.SelectRadiusIfHit(CPoint(30, 10), &pane));
  EXPECT_TRUE(source.IsRadiusSelected());
  // Two marks, two calls.
  EXPECT_TRUE(source.Deselect());
  EXPECT_FALSE(source.IsSelected());
  EXPECT_TRUE(source.IsRadiusSelected());
  EXPECT_TRUE(source.Deselect());
  EXPECT_FALSE(source.Deselect());
  EXPECT_FALSE(source.SelectRadiusIfHit(CPoint(50, 10), &pane));

  // Screen rectangles and lassos; a lasso of two points selects nothing.
  EXPECT_FALSE(source.SelectInScreenRect(CRect(12, 0, 20, 20), &pane));
  EXPECT_TRUE(source.SelectInScreenRect(CRect(5, 5, 15, 15), &pane));
  source.Deselect();
  CScreenPointArray lasso;
  lasso.Add(CPoint(0, 2));
  lasso.Add(CPoint(20, 20));
  EXPECT_FALSE(source.SelectInLasso(lasso, &pane));
  // The third corner makes a triangle which, at x = 10, spans y from 1 to 11 and so holds the
  // source at (10, 10).
  lasso.Add(CPoint(20, 0));
  EXPECT_TRUE(source.SelectInLasso(lasso, &pane));
  EXPECT_TRUE(source.IsSelected());
}

TEST(SoundSource, MovingRotatingAndResizing) {
  PlanPane pane(1.0f);
  FlatTerrain ground(40.0f, 500.0f);
  pane.pTerrain = &ground;
  CSoundSource source;
  source.SetPosition(D3DVECTOR{100, 70, 0});
  EXPECT_TRUE(source.Move(D3DVECTOR{10, 5, -10}));
  // A move adds the y component, 70 + 5, and does not seat the source on the ground at 40.
  EXPECT_EQ(source.GetPosition().y, 75.0f);

  EXPECT_FALSE(source.Rotate(CPoint(0, 0), 0.0f, &pane));
  // A turn by zero degrees reports no change and leaves the source where the move put it, at x =
  // 110, z = -10.
  EXPECT_EQ(source.GetPosition().x, 110.0f);
  // A quarter turn about the ground origin, then seated on the ground there.
  EXPECT_TRUE(source.Rotate(CPoint(0, 0), 90.0f, &pane));
  // The quarter turn takes (110, -10) to (10, 110), which is counterclockwise with z up.
  EXPECT_NEAR(source.GetPosition().x, 10.0f, 1e-3f);
  EXPECT_NEAR(source.GetPosition().z, 110.0f, 1e-3f);
  EXPECT_EQ(source.GetPosition().y, 40.0f);
  // Turned off the terrain: 12000.
  source.SetPosition(D3DVECTOR{400, 0, 400});
  EXPECT_TRUE(source.Rotate(CPoint(0, 0), 45.0f, &pane));
  EXPECT_EQ(source.GetPosition().y, 12000.0f);

  source.SetPosition(D3DVECTOR{0, 0, 0});
  // Pixel (30, -40) is ground (30, 40), and its distance from the source at the origin is 50.
  EXPECT_TRUE(source.SetRadiusToPoint(CPoint(30, -40), &pane));
  EXPECT_FLOAT_EQ(source.GetRadius(), 50.0f);
}

// A 16-pixel icon of one colour whose top-left pixel is transparent.
std::string OneColourIcon(const char* rgb) {
  std::string xpm = std::string("/* XPM */\nstatic const char* icon[] = {\n\"16 16 2 1\",\n\". c None\",\n\"x c ") + rgb + "\",\n";
  // Only row 0 begins with the transparent character; the other 255 cells carry the colour.
  for (int y = 0; y < 16; ++y) xpm += "\"" + std::string(y == 0 ? "." : "x") + std::string(15, 'x') + "\",\n";
  return xpm + "};\n";
}

TEST(SoundSource, DrawsItsIconAndCircleAndTheSelectedRadiusInRed) {
  // The resource entries point into these strings, so static storage keeps the bytes alive after
  // the test returns.
  static const std::string selected = OneColourIcon("#00FF00");
  static const std::string unselected = OneColourIcon("#0000FF");
  const ResourceEntry icons[] = {{"RT_ICON", CSoundSource::kSelectedIcon, selected.data(), selected.size()},
                                 {"RT_ICON", CSoundSource::kIcon, unselected.data(), unselected.size()}};
  RegisterResourceModule("soundsource-test-icons", icons, 2);

  PlanPane pane(1.0f, -20.0f, 20.0f);  // ground (0, 0) at pixel (20, 20)
  CSoundSource source;
  source.SetRadius(15.0f);
  {
    Canvas canvas(40, 40);
    source.Draw(canvas.dc(), &pane);
    // The icon centred on the source, its transparent corner left alone.
    EXPECT_EQ(canvas.At(20, 20), RGB(0, 0, 255));
    // The 16-pixel icon centred on 20 covers pixels 12 to 27, so 27 is its last column and row and
    // 28 is already outside.
    EXPECT_EQ(canvas.At(27, 27), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(12, 12), 0u);
    EXPECT_EQ(canvas.At(28, 20), 0u);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 255)), 16 * 16 - 1);
    // The radius of 15 puts the leftmost point of the circle at x = 20 - 15 = 5.
    EXPECT_EQ(canvas.At(5, 20), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(20, 8), 0u);  // hollow
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 0);
  }
  source.Select();
  // Pixel (35, 20) is exactly 15 from the centre. Asserted because the red circle below depends on
  // this mark.
  ASSERT_TRUE(source.SelectRadiusIfHit(CPoint(35, 20), &pane));
  {
    Canvas canvas(40, 40);
    source.Draw(canvas.dc(), &pane);
    EXPECT_EQ(canvas.At(20, 20), RGB(0, 255, 0));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 255)), 0);
    EXPECT_GT(canvas.Count(RGB(255, 0, 0)), 0);
    // The red stroke reaches x = 4, one pixel outside the nominal radius.
    EXPECT_EQ(canvas.At(4, 20), RGB(255, 0, 0));
  }
  // Below a pixel: the icon alone.
  source.SetRadius(0.5f);
  {
    Canvas canvas(40, 40);
    source.Draw(canvas.dc(), &pane);
    // Only the opaque icon pixels remain, although the radius is still marked as selected.
    EXPECT_EQ(canvas.CountDrawn(), 16 * 16 - 1);
  }
}

// A stream that only says what was done to it.
struct StreamLog {
  // Events appear in call order, so comparing the whole list checks the sequence as well as the
  // calls.
  std::vector<std::string> events;
};

class LoggingStream : public CSoundStream {
 public:
  explicit LoggingStream(StreamLog& log) : m_log(log) {}
  // Writes to the log while being destroyed, so the log must outlive the stream. The tests declare
  // their logs before the sources for that reason.
  ~LoggingStream() override { m_log.events.push_back("delete"); }
  int OpenFromHandle(HANDLE, DWORD, AudioServices*) override { return 0; }
  // Records the size alone, which shows that the source passed on its sound's length. The other
  // ways of opening leave no event, so using one of them would show up as a missing "open".
  int OpenFromMemory(void*, DWORD size, AudioServices*) override {
    m_log.events.push_back("open " + std::to_string(size));
    return 0;
  }
  int OpenFromFile(const char*, AudioServices*) override { return 0; }
  int Close() override { return 0; }
  int Play() override {
    m_log.events.push_back("play");
    return 0;
  }
  int Stop() override {
    m_log.events.push_back("stop");
    return 0;
  }
  int FadeOut(DWORD) override { return 0; }
  // The looping choice is logged under two names, so a source that ignores its loop setting is
  // told apart from one that passes it on.
  void SetLooping(BOOL looping) override { m_log.events.push_back(looping ? "loop" : "once"); }
  BOOL IsPlaying() override { return FALSE; }
  long SetVolume(long) override { return 0; }
  long Reserved1(long, long, long) override { return 0; }
  long Reserved2(long, long, long) override { return 0; }

 private:
  StreamLog& m_log;
};

// A source whose sound and stream are the test's.
class FakeSource : public CSoundSource {
 public:
  // The reference member rules out a generated copy assignment for this class, so the base class's
  // operators are brought in instead.
  explicit FakeSource(StreamLog& log) : m_log(log) {}
  using CSoundSource::operator=;
  BYTE sound[8] = {};

 protected:
  // Reports eight bytes, which appear in the log as "open 8". The buffer is a member, so it stays
  // valid as long as the source does.
  BYTE* GetSoundData(long* pSize) override {
    *pSize = sizeof sound;
    return sound;
  }
  // A new stream is made on request and handed over to the source, so replaying shows up as the
  // old stream's "delete" followed by a new "open".
  std::unique_ptr<CSoundStream> CreateStream() override { return std::make_unique<LoggingStream>(m_log); }

 private:
  StreamLog& m_log;
};

TEST(SoundSource, PlayingAndStoppingFollowTheSoundAvailableFlag) {
  AudioServices audio;  // never started: the fake streams do not use it
  AudioServices* const pAudio = &audio;
  StreamLog log;
  FakeSource source(log);
  source.Play();  // no audio services: nothing
  EXPECT_EQ(source.GetStream(), nullptr);

  source.SetAudioServices(pAudio);
  source.SetLoop(1);
  g_bSoundAvailable = FALSE;
  source.Play();  // the stream is made, not filled or started
  // A stream pointer alone does not mean that sound is playing; with the flag off the stream
  // exists but was never opened.
  EXPECT_NE(source.GetStream(), nullptr);
  EXPECT_TRUE(log.events.empty());
  source.Stop();
  // No "stop" is logged here: with sound unavailable, the source discards the stream without
  // calling it.
  EXPECT_EQ(log.events, (std::vector<std::string>{"delete"}));

  log.events.clear();
  g_bSoundAvailable = TRUE;
  source.Play();
  // Looping is set after the sound is opened and before it starts.
  EXPECT_EQ(log.events, (std::vector<std::string>{"open 8", "loop", "play"}));
  log.events.clear();
  source.Play();  // a second play starts afresh
  // The old stream is stopped and destroyed before the new one is opened, so the source never
  // holds two at once.
  EXPECT_EQ(log.events, (std::vector<std::string>{"stop", "delete", "open 8", "loop", "play"}));
  g_bSoundAvailable = FALSE;

  // The plain source finds nothing to play without a document.
  CSoundSource plain;
  plain.SetAudioServices(pAudio);
  plain.Play();
  EXPECT_EQ(plain.GetStream(), nullptr);
}

TEST(SoundSource, AssigningOverAPlayingSourceStopsOnlyTheTarget) {
  StreamLog targetLog;
  StreamLog sourceLog;
  FakeSource target(targetLog);
  FakeSource playing(sourceLog);
  AudioServices audio;
  AudioServices* const pAudio = &audio;
  target.SetAudioServices(pAudio);
  playing.SetAudioServices(pAudio);
  playing.SetRadius(77.0f);
  g_bSoundAvailable = TRUE;
  target.Play();
  playing.Play();
  // Clears the events of starting up, so the lists below hold only what the assignment causes.
  targetLog.events.clear();
  sourceLog.events.clear();

  // The cast selects the assignment of the base class. It copies settings such as the radius but
  // not the stream: the target ends up with none, and the other source keeps playing its own.
  static_cast<CSoundSource&>(target) = playing;
  EXPECT_EQ(targetLog.events, (std::vector<std::string>{"stop", "delete"}));
  EXPECT_TRUE(sourceLog.events.empty());
  EXPECT_EQ(target.GetStream(), nullptr);
  EXPECT_NE(playing.GetStream(), nullptr);
  EXPECT_EQ(target.GetRadius(), 77.0f);

  // The array stops every source before a save.
  CSoundSourceArray sounds;
  sounds.SetSize(1);
  // This source has no stream, so the call only has to cope with nothing to stop.
  sounds.StopAllSounds();
  playing.Stop();
  EXPECT_EQ(sourceLog.events, (std::vector<std::string>{"stop", "delete"}));
  g_bSoundAvailable = FALSE;
}

TEST(SoundSource, ArraysWireTheirSourcesAndCollectTheirLibrariesOnce) {
  CSoundSourceArray sounds;
  sounds.SetSize(3);
  GUID a{};
  a.Data1 = 1;
  GUID b{};
  b.Data1 = 2;
  sounds[0].SetSound(a, 0);
  sounds[1].SetSound(a, 4);
  sounds[2].SetSound(b, 1);
  CArray<GUID, const GUID&> guids;
  // The result counts the sources, three, while the list receives each library once, two in all.
  EXPECT_EQ(sounds.CollectLibraryGuids(guids), 3);
  ASSERT_EQ(guids.GetSize(), 2);
  EXPECT_EQ(guids[0], a);
  EXPECT_EQ(guids[1], b);
  // A second call with the filled list adds nothing, so one list can gather libraries over several
  // calls.
  EXPECT_EQ(sounds.CollectLibraryGuids(guids), 3);
  EXPECT_EQ(guids.GetSize(), 2);
}

TEST(SoundSource, UndoPutsTheSourcesBack) {
  PlanPane view;
  CSoundSourceArray sounds;
  sounds.SetSize(2);
  sounds[0].SetRadius(5.0f);
  CUndoStack stack;
  stack.Push(new CSoundUndo(&sounds, &view));
  sounds.RemoveAt(0);
  // After the removal, index 0 is the former second source. Changing it too shows that undo
  // restores the contents of the survivors as well as their number.
  sounds[0].SetRadius(1.0f);
  ASSERT_TRUE(stack.Undo());
  ASSERT_EQ(sounds.GetSize(), 2);
  EXPECT_EQ(sounds[0].GetRadius(), 5.0f);
  // The second source never had its radius set before the snapshot, so undo must return it to the
  // default instead of the later 1.
  EXPECT_EQ(sounds[1].GetRadius(), CSoundSource::kDefaultRadius);
  EXPECT_EQ(view.refreshes, 1);
}

}  // namespace
