// A byte-oriented LZ77 coder: a 1024-byte window, matches of 3 to 66 bytes.
//
// Stream (multi-byte numbers high byte first): a width code (0, 1 or 2 for a token count
// held in 1, 2 or 4 bytes), the token count, a flag bitmap of one bit per token (most
// significant bit first; 1 = match), then the tokens: a literal is its byte, a match two
// bytes holding ((offset - 1) << 6) | (length - 3).
#pragma once

#include <cstddef>

#include "platform/win32/WinTypes.h"

// The most bytes TBCrush can write for `size` input bytes.
constexpr DWORD TBCrushBound(DWORD size) { return 5 + size / 8 + 1 + size; }

// Packs `size` bytes into `destination`, which must hold TBCrushBound(size) bytes.
// Returns the bytes written; 0 when the work storage cannot be had.
DWORD TBCrush(void* destination, const void* source, DWORD size);

// Unpacks a stream of `sourceSize` bytes into at most `destinationSize` bytes; returns the
// bytes written. Decoding stops at the token count, when the destination is full, or at the
// first token that the stream cannot back (data past its end, a match reaching before the
// start of the output), so a damaged stream gives fewer bytes than it promised.
DWORD TBUnCrush(const void* source, DWORD sourceSize, void* destination, DWORD destinationSize);
