#include <gtest/gtest.h>

#include <vector>

#include "base/sound/DirectSoundWrappers.h"

namespace {

// Counts references of one fake object; each fake interface shares it.
struct Refs {
  int count = 1;
};

class FakePrimary final : public IDirectSoundBuffer, public IDirectSound3DListener {
 public:
  explicit FakePrimary(std::vector<int> accepted) : accepted_(std::move(accepted)) {}
  STDMETHODIMP QueryInterface(REFIID riid, LPVOID* out) override {
    if (riid == IID_IDirectSound3DListener) {
      ++refs.count;
      *out = static_cast<IDirectSound3DListener*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs.count; }
  STDMETHODIMP_(ULONG) Release() override { return --refs.count; }
  STDMETHODIMP GetCaps(LPDSBCAPS) override { return DS_OK; }
  STDMETHODIMP GetCurrentPosition(LPDWORD, LPDWORD) override { return DS_OK; }
  STDMETHODIMP GetFormat(LPWAVEFORMATEX, DWORD, LPDWORD) override { return DS_OK; }
  STDMETHODIMP GetVolume(LPLONG) override { return DS_OK; }
  STDMETHODIMP GetPan(LPLONG) override { return DS_OK; }
  STDMETHODIMP GetFrequency(LPDWORD) override { return DS_OK; }
  STDMETHODIMP GetStatus(LPDWORD) override { return DS_OK; }
  STDMETHODIMP Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) override { return DS_OK; }
  STDMETHODIMP Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override { return DS_OK; }
  STDMETHODIMP Play(DWORD, DWORD, DWORD flags) override {
    playFlags = flags;
    return DS_OK;
  }
  STDMETHODIMP SetCurrentPosition(DWORD) override { return DS_OK; }
  STDMETHODIMP SetFormat(LPCWAVEFORMATEX f) override {
    int code = static_cast<int>(f->nSamplesPerSec / 1000) * 1000 + f->nChannels * 100 + f->wBitsPerSample;
    tried.push_back(code);
    for (int a : accepted_) {
      if (a == code) return DS_OK;
    }
    return DSERR_BADFORMAT;
  }
  STDMETHODIMP SetVolume(LONG v) override {
    volume = v;
    return DS_OK;
  }
  STDMETHODIMP SetPan(LONG) override { return DS_OK; }
  STDMETHODIMP SetFrequency(DWORD) override { return DS_OK; }
  STDMETHODIMP Stop() override {
    ++stops;
    return DS_OK;
  }
  STDMETHODIMP Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DS_OK; }
  STDMETHODIMP Restore() override { return DS_OK; }
  STDMETHODIMP GetAllParameters(LPDS3DLISTENER) override { return DS_OK; }
  STDMETHODIMP GetDistanceFactor(D3DVALUE*) override { return DS_OK; }
  STDMETHODIMP GetDopplerFactor(D3DVALUE*) override { return DS_OK; }
  STDMETHODIMP GetOrientation(D3DVECTOR*, D3DVECTOR*) override { return DS_OK; }
  STDMETHODIMP GetPosition(D3DVECTOR*) override { return DS_OK; }
  STDMETHODIMP GetRolloffFactor(D3DVALUE*) override { return DS_OK; }
  STDMETHODIMP GetVelocity(D3DVECTOR*) override { return DS_OK; }
  STDMETHODIMP SetAllParameters(LPCDS3DLISTENER, DWORD) override { return DS_OK; }
  STDMETHODIMP SetDistanceFactor(D3DVALUE f, DWORD apply) override {
    distance = f;
    distanceApply = apply;
    return DS_OK;
  }
  STDMETHODIMP SetDopplerFactor(D3DVALUE, DWORD) override { return DS_OK; }
  STDMETHODIMP SetOrientation(D3DVALUE, D3DVALUE, D3DVALUE, D3DVALUE, D3DVALUE, D3DVALUE, DWORD) override {
    return DS_OK;
  }
  STDMETHODIMP SetPosition(D3DVALUE, D3DVALUE, D3DVALUE, DWORD) override { return DS_OK; }
  STDMETHODIMP SetRolloffFactor(D3DVALUE f, DWORD apply) override {
    rolloff = f;
    rolloffApply = apply;
    return DS_OK;
  }
  STDMETHODIMP SetVelocity(D3DVALUE, D3DVALUE, D3DVALUE, DWORD) override { return DS_OK; }
  STDMETHODIMP CommitDeferredSettings() override {
    ++commits;
    return DS_OK;
  }

  Refs refs;
  std::vector<int> tried;
  LONG volume = 1;
  DWORD playFlags = 0;
  int stops = 0, commits = 0;
  float distance = 0, rolloff = 0;
  DWORD distanceApply = 9, rolloffApply = 9;

 private:
  std::vector<int> accepted_;
};

class FakeDevice final : public IDirectSound {
 public:
  STDMETHODIMP QueryInterface(REFIID, LPVOID* out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs.count; }
  STDMETHODIMP_(ULONG) Release() override { return --refs.count; }
  STDMETHODIMP CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN) override {
    lastFlags = desc->dwFlags;
    lastSize = desc->dwSize;
    if (failBuffers) return DSERR_OUTOFMEMORY;
    ++primary->refs.count;
    *out = primary;
    return DS_OK;
  }
  STDMETHODIMP GetCaps(LPDSCAPS) override { return DS_OK; }
  STDMETHODIMP DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER, LPDIRECTSOUNDBUFFER*) override { return E_NOTIMPL; }
  STDMETHODIMP SetCooperativeLevel(HWND, DWORD level) override {
    levels.push_back(level);
    return DS_OK;
  }
  STDMETHODIMP Compact() override { return DS_OK; }
  STDMETHODIMP GetSpeakerConfig(LPDWORD) override { return DS_OK; }
  STDMETHODIMP SetSpeakerConfig(DWORD) override { return DS_OK; }
  STDMETHODIMP Initialize(LPCGUID) override { return DS_OK; }

  Refs refs;
  FakePrimary* primary = nullptr;
  bool failBuffers = false;
  DWORD lastFlags = 0, lastSize = 0;
  std::vector<DWORD> levels;
};

FakeDevice* g_device = nullptr;
int g_creates = 0;

HRESULT FakeCreate(LPCGUID, LPDIRECTSOUND* out, LPUNKNOWN) {
  ++g_creates;
  if (!g_device) return DSERR_NODRIVER;
  ++g_device->refs.count;
  *out = g_device;
  return DS_OK;
}

class SoundDirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetDirectSoundFactoryForTests(FakeCreate);
    g_creates = 0;
  }
  void TearDown() override {
    SetDirectSoundFactoryForTests(previous_);
    g_device = nullptr;
  }
  DirectSoundFactory previous_ = nullptr;
};

const HWND kWindow = reinterpret_cast<HWND>(static_cast<LONG_PTR>(7));

TEST(SoundFormatCodeTest, CodesGiveRateChannelsAndBits) {
  struct Case {
    int code;
    DWORD rate;
    WORD channels, bits, align;
    DWORD bytesPerSecond;
  };
  const Case cases[] = {
      {22216, 22050, 2, 16, 4, 88200}, {11108, 11025, 1, 8, 1, 11025},
      {8108, 8000, 1, 8, 1, 8000},     {8216, 8000, 2, 16, 4, 32000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    WAVEFORMATEX f{};
    f.wFormatTag = 77;
    f.cbSize = 5;
    ASSERT_TRUE(FormatCodeToWFX(c.code, &f));
    EXPECT_EQ(f.nSamplesPerSec, c.rate);
    EXPECT_EQ(f.nChannels, c.channels);
    EXPECT_EQ(f.wBitsPerSample, c.bits);
    EXPECT_EQ(f.nBlockAlign, c.align);
    EXPECT_EQ(f.nAvgBytesPerSec, c.bytesPerSecond);
    EXPECT_EQ(f.wFormatTag, 77) << "the tag is left alone";
    EXPECT_EQ(f.cbSize, 5);
  }
  EXPECT_FALSE(FormatCodeToWFX(22216, nullptr));
}

TEST_F(SoundDirectSoundTest, CreateMakesThePrimaryBufferAndListenerOnce) {
  FakePrimary primary({22216});
  FakeDevice device;
  device.primary = &primary;
  g_device = &device;
  {
    CDirectSound sound;
    ASSERT_TRUE(sound.Create(kWindow));
    EXPECT_TRUE(sound.IsEnabled());
    EXPECT_EQ(device.levels, std::vector<DWORD>{0x1002});
    EXPECT_EQ(device.lastFlags, 0x91u);
    EXPECT_EQ(device.lastSize, 36u);
    EXPECT_EQ(primary.volume, 0);
    EXPECT_EQ(primary.tried, std::vector<int>{22216});
    EXPECT_FLOAT_EQ(primary.distance, 0.0254f);
    EXPECT_FLOAT_EQ(primary.rolloff, 0.005f);
    EXPECT_EQ(primary.distanceApply, static_cast<DWORD>(DS3D_DEFERRED));
    EXPECT_EQ(primary.rolloffApply, static_cast<DWORD>(DS3D_DEFERRED));
    EXPECT_EQ(primary.commits, 0);
    EXPECT_EQ(primary.playFlags, static_cast<DWORD>(DSBPLAY_LOOPING));
    // A second Create changes nothing.
    ASSERT_TRUE(sound.Create(kWindow));
    EXPECT_EQ(g_creates, 1);
    EXPECT_EQ(primary.tried.size(), 1u);
    { CDirectSoundLock lock(&sound); EXPECT_EQ(lock->TEMPDS(), &device); }
    sound.Disable();
    EXPECT_EQ(primary.stops, 1);
    EXPECT_EQ(sound.GetPrimaryBuffer(), nullptr);
    ASSERT_TRUE(sound.Enable());
    EXPECT_EQ(device.levels.size(), 2u);
  }
  // Everything the device handed out came back.
  EXPECT_EQ(device.refs.count, 1);
  EXPECT_EQ(primary.refs.count, 1);
}

TEST_F(SoundDirectSoundTest, FormatsAreTriedInOrderAndNoneLeavesItCreatedButDisabled) {
  FakePrimary picky({8108});
  FakeDevice device;
  device.primary = &picky;
  g_device = &device;
  {
    CDirectSound sound;
    ASSERT_TRUE(sound.Create(kWindow));
    EXPECT_TRUE(sound.IsEnabled());
    EXPECT_EQ(picky.tried, std::vector<int>(std::begin(kPrimaryFormatCodes), std::end(kPrimaryFormatCodes)));
  }
  FakePrimary none({});
  device.primary = &none;
  {
    CDirectSound sound;
    EXPECT_TRUE(sound.Create(kWindow));
    EXPECT_FALSE(sound.IsEnabled());
    EXPECT_NE(sound.TEMPDS(), nullptr);
    EXPECT_EQ(none.tried.size(), 12u);
  }
  EXPECT_EQ(device.refs.count, 1);
  EXPECT_EQ(none.refs.count, 1);
  g_device = nullptr;
  CDirectSound absent;
  EXPECT_FALSE(absent.Create(kWindow));
  EXPECT_FALSE(absent.Enable());
}

TEST_F(SoundDirectSoundTest, HoldersAdoptReleaseAndCopyWithTheirOwnReferences) {
  FakePrimary primary({22216});
  FakeDevice device;
  device.primary = &primary;
  {
    CDirectXSound ds;
    device.AddRef();
    EXPECT_EQ(ds.Set(&device), 0);
    CDirectSoundBuffer buffer;
    CDSBufferDesc desc;
    EXPECT_EQ(desc.dwSize, 36u);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    EXPECT_EQ(ds.CreateSoundBuffer(&desc, &buffer), 0);
    EXPECT_EQ(buffer.Get(), &primary);
    EXPECT_EQ(buffer.SetVolume(-5), DS_OK);
    EXPECT_EQ(primary.volume, -5);
    device.failBuffers = true;
    EXPECT_EQ(ds.CreateSoundBuffer(&desc, &buffer), DSERR_OUTOFMEMORY);
    EXPECT_EQ(buffer.Get(), &primary) << "a failed creation keeps what the holder had";
    {
      CDirectSoundBuffer copy(buffer);
      CDirectSoundBuffer assigned;
      assigned = copy;
      EXPECT_EQ(primary.refs.count, 4);
    }
    EXPECT_EQ(primary.refs.count, 2);
    // Like every DirectX holder, a sound holder can be let go through the common root.
    CDXObject* root = new CDirectSoundBuffer(buffer);
    EXPECT_EQ(primary.refs.count, 3);
    delete root;
    EXPECT_EQ(primary.refs.count, 2);
    CDirectSound3DListener empty;
    EXPECT_EQ(empty.CommitDeferredSettings(), DSERR_UNINITIALIZED);
  }
  EXPECT_EQ(device.refs.count, 1);
  EXPECT_EQ(primary.refs.count, 1);
}

}  // namespace
