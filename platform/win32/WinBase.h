// Clocks, sleeping and integer helpers of the Windows base API.
#pragma once

#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

int MulDiv(int number, int numerator, int denominator);

DWORD GetTickCount();
ULONGLONG GetTickCount64();
DWORD timeGetTime();
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD milliseconds);

void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
