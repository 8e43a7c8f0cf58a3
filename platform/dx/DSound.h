// The sound device of the DirectX stand-in: the device, primary and secondary buffers,
// the 3D listener and 3D buffers, played through OpenAL. Capture, notification and
// property-set interfaces are declared for the wrappers; nothing creates them.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "platform/dx/DxCom.h"
#include "platform/mm/MMSystem.h"
#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

// The facility number fills bits 16 and up of each HRESULT and severity 1 sets the top bit, so
// code 10 becomes 0x8878000A.
#define _FACDS 0x878
#define MAKE_DSHRESULT(code) MAKE_HRESULT(1, _FACDS, code)

#define DS_OK S_OK
// Severity 0 makes this a success code, 0x0878000A, so SUCCEEDED accepts it while a comparison
// with DS_OK does not. It differs from DSERR_ALLOCATED in the top bit alone.
#define DS_NO_VIRTUALIZATION MAKE_HRESULT(0, _FACDS, 10)
#define DSERR_ALLOCATED MAKE_DSHRESULT(10)
#define DSERR_CONTROLUNAVAIL MAKE_DSHRESULT(30)
// This name and the other DSERR_ names defined without MAKE_DSHRESULT are plain aliases of general
// codes. A switch that lists both DSERR_INVALIDPARAM and E_INVALIDARG would have a duplicate case.
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL MAKE_DSHRESULT(50)
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED MAKE_DSHRESULT(70)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT MAKE_DSHRESULT(100)
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER MAKE_DSHRESULT(120)
#define DSERR_ALREADYINITIALIZED MAKE_DSHRESULT(130)
#define DSERR_NOAGGREGATION CLASS_E_NOAGGREGATION
#define DSERR_BUFFERLOST MAKE_DSHRESULT(150)
#define DSERR_OTHERAPPHASPRIO MAKE_DSHRESULT(160)
#define DSERR_UNINITIALIZED MAKE_DSHRESULT(170)
#define DSERR_NOINTERFACE E_NOINTERFACE

// The cooperative levels are alternatives, not bits: DSSCL_EXCLUSIVE is 3, which equals NORMAL |
// PRIORITY. Compare them for equality and don't mask them.
#define DSSCL_NORMAL 0x00000001
#define DSSCL_PRIORITY 0x00000002
#define DSSCL_EXCLUSIVE 0x00000003
#define DSSCL_WRITEPRIMARY 0x00000004

#define DSCAPS_PRIMARYMONO 0x00000001
#define DSCAPS_PRIMARYSTEREO 0x00000002
#define DSCAPS_PRIMARY8BIT 0x00000004
#define DSCAPS_PRIMARY16BIT 0x00000008
#define DSCAPS_CONTINUOUSRATE 0x00000010
#define DSCAPS_EMULDRIVER 0x00000020
#define DSCAPS_SECONDARYMONO 0x00000100
#define DSCAPS_SECONDARYSTEREO 0x00000200
#define DSCAPS_SECONDARY8BIT 0x00000400
#define DSCAPS_SECONDARY16BIT 0x00000800

// Creation flags are single bits that callers combine in DSBUFFERDESC::dwFlags. In DirectSound the
// CTRL bits must be asked for at creation; a control that was not requested answers
// DSERR_CONTROLUNAVAIL later.
#define DSBCAPS_PRIMARYBUFFER 0x00000001
#define DSBCAPS_STATIC 0x00000002
#define DSBCAPS_LOCHARDWARE 0x00000004
#define DSBCAPS_LOCSOFTWARE 0x00000008
#define DSBCAPS_CTRL3D 0x00000010
#define DSBCAPS_CTRLFREQUENCY 0x00000020
#define DSBCAPS_CTRLPAN 0x00000040
#define DSBCAPS_CTRLVOLUME 0x00000080
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100
#define DSBCAPS_STICKYFOCUS 0x00004000
#define DSBCAPS_GLOBALFOCUS 0x00008000
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000
#define DSBCAPS_MUTE3DATMAXDISTANCE 0x00020000

// Looping has a different bit in Play than in GetStatus: 1 here, 4 in DSBSTATUS_LOOPING. Testing a
// status against DSBPLAY_LOOPING would really test DSBSTATUS_PLAYING, since both are 1.
#define DSBPLAY_LOOPING 0x00000001
#define DSBSTATUS_PLAYING 0x00000001
#define DSBSTATUS_BUFFERLOST 0x00000002
#define DSBSTATUS_LOOPING 0x00000004
// In DirectSound the first flag makes Lock ignore its offset argument and start at the write
// cursor; the second makes it ignore the byte count.
#define DSBLOCK_FROMWRITECURSOR 0x00000001
#define DSBLOCK_ENTIREBUFFER 0x00000002

// Zero lies below DSBFREQUENCY_MIN on purpose: it is a request for the rate of the buffer's own
// format, so a range check has to let it through first.
#define DSBFREQUENCY_ORIGINAL 0
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 100000
// Pan and volume count hundredths of a decibel. The sign of a pan tells which channel is
// attenuated: a negative value lowers the right one, a positive value the left one.
#define DSBPAN_LEFT -10000
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
// Volume can only attenuate, with 0 as full level. For example, -2000 means -20 dB, a tenth of the
// amplitude, and -10000 means -100 dB, in practice silence.
#define DSBVOLUME_MIN -10000
#define DSBVOLUME_MAX 0
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

// Speaker layouts are numbered alternatives too; DSSPEAKER_QUAD is 3 and does not mean headphone
// plus mono.
#define DSSPEAKER_HEADPHONE 0x00000001
#define DSSPEAKER_MONO 0x00000002
#define DSSPEAKER_QUAD 0x00000003
#define DSSPEAKER_STEREO 0x00000004
#define DSSPEAKER_SURROUND 0x00000005

// These two are the values of the apply argument that the 3D setters take. Deferred changes wait
// for CommitDeferredSettings on the listener, so that several moves take effect together.
#define DS3D_IMMEDIATE 0x00000000
#define DS3D_DEFERRED 0x00000001
#define DS3DMODE_NORMAL 0x00000000
#define DS3DMODE_HEADRELATIVE 0x00000001
#define DS3DMODE_DISABLE 0x00000002

// The bounds are the smallest normal and the largest finite float. A distance factor therefore has
// to be above zero, whereas the rolloff and Doppler factors may be 0, which switches their effect
// off.
#define DS3D_MINDISTANCEFACTOR 1.175494351e-38f
#define DS3D_MAXDISTANCEFACTOR 3.402823466e+38f
#define DS3D_DEFAULTDISTANCEFACTOR 1.0f
#define DS3D_MINROLLOFFFACTOR 0.0f
#define DS3D_MAXROLLOFFFACTOR 10.0f
#define DS3D_DEFAULTROLLOFFFACTOR 1.0f
#define DS3D_MINDOPPLERFACTOR 0.0f
#define DS3D_MAXDOPPLERFACTOR 10.0f
#define DS3D_DEFAULTDOPPLERFACTOR 1.0f
#define DS3D_DEFAULTMINDISTANCE 1.0f
// With so large a default, the distance at which attenuation stops growing is practically never
// reached unless the caller sets one.
#define DS3D_DEFAULTMAXDISTANCE 1000000000.0f
#define DS3D_MINCONEANGLE 0
#define DS3D_MAXCONEANGLE 360
// A cone of 360 degrees covers all directions, so by default no listener is outside it and the
// outside volume has no effect.
#define DS3D_DEFAULTCONEANGLE 360
#define DS3D_DEFAULTCONEOUTSIDEVOLUME DSBVOLUME_MAX

// As with playback, the start flag and the status bit for looping differ: 1 for Start, 2 in the
// status.
#define DSCBSTART_LOOPING 0x00000001
#define DSCBSTATUS_CAPTURING 0x00000001
#define DSCBSTATUS_LOOPING 0x00000002

// Bits that QuerySupport combines in typeSupport; a property that can be both read and written
// reports 3.
#define KSPROPERTY_SUPPORT_GET 0x00000001
#define KSPROPERTY_SUPPORT_SET 0x00000002

// Interface ids of this platform's own sound objects.
inline constexpr IID IID_IDirectSound = {0x54DE9383, 0x521E, 0x4E4F, {0x86, 0x46, 0x5A, 0x30, 0xCC, 0xD2, 0x00, 0x66}};
// As inline constexpr objects, the ids can be defined in this header and still be one object
// across all sources that include it, with no separate library of ids to link.
inline constexpr IID IID_IDirectSoundBuffer = {
    0xF3B98741, 0xF68F, 0x480F, {0x81, 0xBC, 0x66, 0x15, 0x19, 0x93, 0xEF, 0xBA}};
inline constexpr IID IID_IDirectSound3DListener = {
    0x60CFF878, 0x0CCE, 0x4D34, {0xAC, 0xCA, 0x1C, 0x08, 0xC3, 0x8E, 0xCA, 0xB4}};
inline constexpr IID IID_IDirectSound3DBuffer = {
    0x8ECE570E, 0xF6CF, 0x4590, {0xB9, 0xCA, 0x9C, 0x3A, 0x92, 0xE9, 0xF3, 0x31}};
inline constexpr IID IID_IDirectSoundCapture = {
    0x43E33033, 0xCF02, 0x4D4F, {0x80, 0xD6, 0x29, 0x10, 0x4F, 0x1E, 0x10, 0x88}};
inline constexpr IID IID_IDirectSoundCaptureBuffer = {
    0x2FC5FAFD, 0x58DB, 0x4529, {0xBF, 0xCD, 0xA6, 0x09, 0x63, 0xCF, 0xA8, 0x86}};
inline constexpr IID IID_IDirectSoundNotify = {
    0x581483D8, 0x22B3, 0x4943, {0xBD, 0x72, 0xD2, 0x73, 0xE1, 0x2D, 0x7C, 0xDB}};
inline constexpr IID IID_IKsPropertySet = {0x332788A8, 0x4F39, 0x4DD8, {0x8D, 0x1F, 0x86, 0x44, 0xEE, 0xCA, 0x43, 0xC4}};

// By DirectSound convention the caller writes sizeof(DSCAPS) into dwSize before GetCaps, and the
// callee uses it to recognise the record.
struct DSCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwMinSecondarySampleRate;
  DWORD dwMaxSecondarySampleRate;
  DWORD dwPrimaryBuffers;
  DWORD dwMaxHwMixingAllBuffers;
  DWORD dwMaxHwMixingStaticBuffers;
  DWORD dwMaxHwMixingStreamingBuffers;
  DWORD dwFreeHwMixingAllBuffers;
  DWORD dwFreeHwMixingStaticBuffers;
  DWORD dwFreeHwMixingStreamingBuffers;
  DWORD dwMaxHw3DAllBuffers;
  DWORD dwMaxHw3DStaticBuffers;
  DWORD dwMaxHw3DStreamingBuffers;
  DWORD dwFreeHw3DAllBuffers;
  DWORD dwFreeHw3DStaticBuffers;
  DWORD dwFreeHw3DStreamingBuffers;
  DWORD dwTotalHwMemBytes;
  DWORD dwFreeHwMemBytes;
  DWORD dwMaxContigFreeHwMemBytes;
  DWORD dwUnlockTransferRateHwBuffers;
  DWORD dwPlayCpuOverheadSwBuffers;
  DWORD dwReserved1;
  DWORD dwReserved2;
};
using LPDSCAPS = DSCAPS*;
// Twenty-four DWORDs of 4 bytes make 96. The check fails the build if DWORD is ever wider than 32
// bits or a field is added or lost.
static_assert(sizeof(DSCAPS) == 96);

struct DSBCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwUnlockTransferRate;
  DWORD dwPlayCpuOverhead;
};
using LPDSBCAPS = DSBCAPS*;

// The size field is 36 on the 32-bit platform the callers were written for; both 36 and
// the size of this record are accepted.
struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  // The size is in bytes, not samples. For a primary buffer DirectSound expects 0 here and a null
  // lpwfxFormat, and its format is set afterwards with SetFormat.
  DWORD dwBufferBytes;
  DWORD dwReserved;
  // The only member whose width depends on the platform: 4 bytes in a 32-bit build, 8 in a 64-bit
  // one.
  LPWAVEFORMATEX lpwfxFormat;
  GUID guid3DAlgorithm;
};
using LPDSBUFFERDESC = DSBUFFERDESC*;
using LPCDSBUFFERDESC = const DSBUFFERDESC*;
// Four DWORDs (16), a 4-byte pointer and a 16-byte GUID give 36. With an 8-byte pointer sizeof
// gives 40, so callers with the old number written out need this second accepted value.
inline constexpr DWORD kDSBufferDescSize32 = 36;

// No member is a pointer, so the size does not change between 32-bit and 64-bit builds. With
// three-float vectors it is 64 bytes, the same as DS3DLISTENER, so dwSize cannot tell the two
// apart.
struct DS3DBUFFER {
  DWORD dwSize;
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  DWORD dwInsideConeAngle;
  DWORD dwOutsideConeAngle;
  D3DVECTOR vConeOrientation;
  LONG lConeOutsideVolume;
  D3DVALUE flMinDistance;
  D3DVALUE flMaxDistance;
  // Takes one of the DS3DMODE_ values. In head-relative mode position, velocity and orientation
  // are measured from the listener and not from the world origin.
  DWORD dwMode;
};
using LPDS3DBUFFER = DS3DBUFFER*;
using LPCDS3DBUFFER = const DS3DBUFFER*;

struct DS3DLISTENER {
  DWORD dwSize;
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  // Front and top are expected to be at right angles to each other; together they fix which way
  // the listener faces and which side is up.
  D3DVECTOR vOrientFront;
  D3DVECTOR vOrientTop;
  D3DVALUE flDistanceFactor;
  D3DVALUE flRolloffFactor;
  D3DVALUE flDopplerFactor;
};
using LPDS3DLISTENER = DS3DLISTENER*;
using LPCDS3DLISTENER = const DS3DLISTENER*;

// The pointer makes this record 20 bytes in a 32-bit build and 24 in a 64-bit one, so a fixed
// number in dwSize would not suit both.
struct DSCBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;
};
using LPDSCBUFFERDESC = DSCBUFFERDESC*;
using LPCDSCBUFFERDESC = const DSCBUFFERDESC*;

struct DSCCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFormats;
  DWORD dwChannels;
};
using LPDSCCAPS = DSCCAPS*;

struct DSCBCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
};
using LPDSCBCAPS = DSCBCAPS*;

// One entry pairs a byte offset in the buffer with the event to signal when the cursor reaches it.
struct DSBPOSITIONNOTIFY {
  DWORD dwOffset;
  HANDLE hEventNotify;
};
using LPDSBPOSITIONNOTIFY = DSBPOSITIONNOTIFY*;
using LPCDSBPOSITIONNOTIFY = const DSBPOSITIONNOTIFY*;

// The interfaces name each other: IDirectSound creates buffers, and IDirectSoundBuffer::Initialize
// takes an IDirectSound. The pointer aliases have to exist before either body is declared.
struct IDirectSound;
struct IDirectSoundBuffer;
struct IDirectSoundCapture;
struct IDirectSoundCaptureBuffer;
using LPDIRECTSOUND = IDirectSound*;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;
using LPDIRECTSOUNDCAPTURE = IDirectSoundCapture*;
using LPDIRECTSOUNDCAPTUREBUFFER = IDirectSoundCaptureBuffer*;

// Destructors are protected in IUnknown, so holders of an interface pointer end its use with
// Release and cannot delete it.
struct IDirectSound : IUnknown {
  // By COM convention the pointer stored in buffer carries a reference that the caller must
  // release. The outer argument is for aggregation and is normally null.
  STDMETHOD(CreateSoundBuffer)(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) PURE;
  STDMETHOD(GetCaps)(LPDSCAPS caps) PURE;
  // In DirectSound a duplicate plays the same sample memory as its original, with a cursor and
  // settings of its own, so writing through one changes what the other plays.
  STDMETHOD(DuplicateSoundBuffer)(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) PURE;
  STDMETHOD(SetCooperativeLevel)(HWND hwnd, DWORD level) PURE;
  STDMETHOD(Compact)() PURE;
  STDMETHOD(GetSpeakerConfig)(LPDWORD config) PURE;
  STDMETHOD(SetSpeakerConfig)(DWORD config) PURE;
  STDMETHOD(Initialize)(LPCGUID device) PURE;
};

// A sound is filled by Lock, a copy into the returned areas and Unlock, then started with Play.
// Streaming repeats the first three steps behind the play cursor while the buffer loops.
struct IDirectSoundBuffer : IUnknown {
  STDMETHOD(GetCaps)(LPDSBCAPS caps) PURE;
  // Both cursors are byte offsets from the start of the buffer. The stretch from the play cursor
  // to the write cursor is already committed to output and should not be written.
  STDMETHOD(GetCurrentPosition)(LPDWORD playCursor, LPDWORD writeCursor) PURE;
  STDMETHOD(GetFormat)(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) PURE;
  STDMETHOD(GetVolume)(LPLONG volume) PURE;
  STDMETHOD(GetPan)(LPLONG pan) PURE;
  STDMETHOD(GetFrequency)(LPDWORD frequency) PURE;
  STDMETHOD(GetStatus)(LPDWORD status) PURE;
  STDMETHOD(Initialize)(LPDIRECTSOUND sound, LPCDSBUFFERDESC desc) PURE;
  // The buffer is circular, so a locked range may come back in two pieces. With 1000 bytes, offset
  // 900 and 300 requested, audio1 covers the last 100 bytes and audio2 the first 200; a range that
  // does not wrap leaves audio2 null.
  STDMETHOD(Lock)(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2, LPDWORD bytes2,
                  DWORD flags) PURE;
  STDMETHOD(Play)(DWORD reserved, DWORD priority, DWORD flags) PURE;
  // The position is in bytes and should fall on a whole sample frame, for example a multiple of 4
  // for 16-bit stereo.
  STDMETHOD(SetCurrentPosition)(DWORD newPosition) PURE;
  STDMETHOD(SetFormat)(LPCWAVEFORMATEX format) PURE;
  STDMETHOD(SetVolume)(LONG volume) PURE;
  STDMETHOD(SetPan)(LONG pan) PURE;
  STDMETHOD(SetFrequency)(DWORD frequency) PURE;
  STDMETHOD(Stop)() PURE;
  // Takes the same pointers that Lock returned, with the number of bytes really written to each
  // piece, which may be fewer than were locked.
  STDMETHOD(Unlock)(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) PURE;
  // Answers DSERR_BUFFERLOST: it brings the memory back but not the samples, which the caller has
  // to write again.
  STDMETHOD(Restore)() PURE;
};

// In DirectSound the listener is reached by QueryInterface on a primary buffer created with
// DSBCAPS_CTRL3D. Its settings apply to all 3D buffers of the device.
struct IDirectSound3DListener : IUnknown {
  STDMETHOD(GetAllParameters)(LPDS3DLISTENER listener) PURE;
  STDMETHOD(GetDistanceFactor)(D3DVALUE* factor) PURE;
  STDMETHOD(GetDopplerFactor)(D3DVALUE* factor) PURE;
  STDMETHOD(GetOrientation)(D3DVECTOR* front, D3DVECTOR* top) PURE;
  STDMETHOD(GetPosition)(D3DVECTOR* position) PURE;
  STDMETHOD(GetRolloffFactor)(D3DVALUE* factor) PURE;
  STDMETHOD(GetVelocity)(D3DVECTOR* velocity) PURE;
  STDMETHOD(SetAllParameters)(LPCDS3DLISTENER listener, DWORD apply) PURE;
  STDMETHOD(SetDistanceFactor)(D3DVALUE factor, DWORD apply) PURE;
  STDMETHOD(SetDopplerFactor)(D3DVALUE factor, DWORD apply) PURE;
  // The two vectors are passed as six separate floats, front first and then top; swapping the
  // groups compiles without a warning.
  STDMETHOD(SetOrientation)(D3DVALUE xFront, D3DVALUE yFront, D3DVALUE zFront, D3DVALUE xTop, D3DVALUE yTop,
                            D3DVALUE zTop, DWORD apply) PURE;
  STDMETHOD(SetPosition)(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) PURE;
  STDMETHOD(SetRolloffFactor)(D3DVALUE factor, DWORD apply) PURE;
  STDMETHOD(SetVelocity)(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) PURE;
  // Applies what was set with DS3D_DEFERRED on the listener and on the 3D buffers as one step,
  // which avoids audible jumps between related changes.
  STDMETHOD(CommitDeferredSettings)() PURE;
};
using LPDIRECTSOUND3DLISTENER = IDirectSound3DListener*;

// Reached by QueryInterface on a secondary buffer created with DSBCAPS_CTRL3D. Its setters have no
// commit of their own; deferred values wait for the listener's.
struct IDirectSound3DBuffer : IUnknown {
  STDMETHOD(GetAllParameters)(LPDS3DBUFFER buffer) PURE;
  STDMETHOD(GetConeAngles)(LPDWORD inside, LPDWORD outside) PURE;
  STDMETHOD(GetConeOrientation)(D3DVECTOR* orientation) PURE;
  STDMETHOD(GetConeOutsideVolume)(LPLONG volume) PURE;
  STDMETHOD(GetMaxDistance)(D3DVALUE* distance) PURE;
  STDMETHOD(GetMinDistance)(D3DVALUE* distance) PURE;
  STDMETHOD(GetMode)(LPDWORD mode) PURE;
  STDMETHOD(GetPosition)(D3DVECTOR* position) PURE;
  STDMETHOD(GetVelocity)(D3DVECTOR* velocity) PURE;
  STDMETHOD(SetAllParameters)(LPCDS3DBUFFER buffer, DWORD apply) PURE;
  // Angles are whole degrees from 0 to 360, and the inside angle must not exceed the outside one.
  // Between the two the volume passes gradually to the outside level.
  STDMETHOD(SetConeAngles)(DWORD inside, DWORD outside, DWORD apply) PURE;
  STDMETHOD(SetConeOrientation)(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) PURE;
  STDMETHOD(SetConeOutsideVolume)(LONG volume, DWORD apply) PURE;
  STDMETHOD(SetMaxDistance)(D3DVALUE distance, DWORD apply) PURE;
  // Closer than the minimum distance the sound gets no louder. With default rolloff each doubling
  // beyond it halves the amplitude: a minimum of 2 gives half level at 4 and a quarter at 8.
  STDMETHOD(SetMinDistance)(D3DVALUE distance, DWORD apply) PURE;
  STDMETHOD(SetMode)(DWORD mode, DWORD apply) PURE;
  STDMETHOD(SetPosition)(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) PURE;
  STDMETHOD(SetVelocity)(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) PURE;
};
using LPDIRECTSOUND3DBUFFER = IDirectSound3DBuffer*;

struct IDirectSoundCapture : IUnknown {
  STDMETHOD(CreateCaptureBuffer)(LPCDSCBUFFERDESC desc, LPDIRECTSOUNDCAPTUREBUFFER* buffer, LPUNKNOWN outer) PURE;
  STDMETHOD(GetCaps)(LPDSCCAPS caps) PURE;
  STDMETHOD(Initialize)(LPCGUID device) PURE;
};

struct IDirectSoundCaptureBuffer : IUnknown {
  STDMETHOD(GetCaps)(LPDSCBCAPS caps) PURE;
  STDMETHOD(GetCurrentPosition)(LPDWORD capturePosition, LPDWORD readPosition) PURE;
  STDMETHOD(GetFormat)(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) PURE;
  STDMETHOD(GetStatus)(LPDWORD status) PURE;
  STDMETHOD(Initialize)(LPDIRECTSOUNDCAPTURE capture, LPCDSCBUFFERDESC desc) PURE;
  STDMETHOD(Lock)(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2, LPDWORD bytes2,
                  DWORD flags) PURE;
  STDMETHOD(Start)(DWORD flags) PURE;
  STDMETHOD(Stop)() PURE;
  STDMETHOD(Unlock)(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) PURE;
};

// DirectSound accepts new positions only while the buffer is stopped, so they are set before Play.
struct IDirectSoundNotify : IUnknown {
  STDMETHOD(SetNotificationPositions)(DWORD count, LPCDSBPOSITIONNOTIFY notifies) PURE;
};
using LPDIRECTSOUNDNOTIFY = IDirectSoundNotify*;

// A property is addressed by the GUID of its set plus a number within that set. QuerySupport tells
// beforehand whether Get, Set or both will work for it.
struct IKsPropertySet : IUnknown {
  STDMETHOD(Get)(REFGUID set, ULONG id, LPVOID instanceData, ULONG instanceLength, LPVOID propertyData,
                 ULONG dataLength, ULONG* bytesReturned) PURE;
  STDMETHOD(Set)(REFGUID set, ULONG id, LPVOID instanceData, ULONG instanceLength, LPVOID propertyData,
                 ULONG dataLength) PURE;
  STDMETHOD(QuerySupport)(REFGUID set, ULONG id, ULONG* typeSupport) PURE;
};
using LPKSPROPERTYSET = IKsPropertySet*;

using LPDSENUMCALLBACKA = BOOL(CALLBACK*)(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context);
using LPDSENUMCALLBACK = LPDSENUMCALLBACKA;

// Opens the default output device (a device GUID other than null is not known here).
// DSERR_NODRIVER when no output device can be opened.
HRESULT DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* sound, LPUNKNOWN outer);
// Tests put a device of their own behind DirectSoundCreate; null restores the real one.
// Returns the factory that was in place.
using DirectSoundFactory = HRESULT (*)(LPCGUID device, LPDIRECTSOUND* sound, LPUNKNOWN outer);
// A test that installs a factory should hand the returned one back when it ends, otherwise later
// DirectSoundCreate calls still reach the test's device.
DirectSoundFactory SetDirectSoundFactoryForTests(DirectSoundFactory factory);
// The callback runs once for each device and, by DirectSound convention, returns FALSE to end the
// enumeration early. The context pointer is passed through to it.
HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);
#define DirectSoundEnumerate DirectSoundEnumerateA
// There is no capture device.
HRESULT DirectSoundCaptureCreate(LPCGUID device, LPDIRECTSOUNDCAPTURE* capture, LPUNKNOWN outer);
HRESULT DirectSoundCaptureEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);
#define DirectSoundCaptureEnumerate DirectSoundCaptureEnumerateA
