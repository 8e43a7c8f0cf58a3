// Exports of the text and units library. Text arguments are ANSI; string ids name entries of
// the library's string table; lengths are in inches and speeds in miles per hour, converted
// only for display.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

// ---- text lookup and message boxes ----

// The module that holds the library's resources.
HINSTANCE GetTxtInstance();
// Owner window of later boxes; null makes them unowned again.
void SetMBWindow(HWND window);

// A missing text or caption id shows empty text.
int MB(UINT textId, UINT captionId, UINT style);
int MB(LPCSTR text, UINT captionId, UINT style);
int MB(UINT textId, LPCSTR caption, UINT style);
int MB(LPCSTR text, LPCSTR caption, UINT style);

// A missing id gives "?".
LPCSTR GetString(UINT id, CString& out);
int CatString(UINT id, CString& inOut);

// ---- the metric switch ----

bool InMetric();
bool SetMetric(bool metric);

// ---- distances (inches) ----

int PrintShortDistance(CString& out, float inches, bool keepSign);
int PrintDistance(CString& out, float inches, bool keepSign);
int PrintLongDistance(CString& out, float inches, bool keepSign);
int PrintLongDistanceFloat(CString& out, float inches, bool keepSign);
LPCSTR ConvertDistance(CString& out, float inches, bool metric, bool keepSign);
LPCSTR ConvertDistanceFloat(CString& out, float inches, bool metric, bool keepSign);
float StandardizeDistance(float inches, bool metric);
LPCSTR GetUnits(CString& out, float inches, bool metric);
LPCSTR GetLongUnits(CString& out, float inches, bool metric);

// ---- speeds (miles per hour) ----

int PrintSpeed(CString& out, float mph);
LPCSTR ConvertSpeed(CString& out, float mph, bool metric);

// ---- numbers, money and dates ----

int PrintFloat(CString& out, LPCSTR format, float value);
int PrintMoney(CString& out, float amount);
int PrintAmericanMoney(CString& out, unsigned amount, bool negative);
int ConvertMoneyToInt(CString text);
int PrintDate(CString& out, int day, int month, int year);

// ---- scores ----

int PrintStrokeScore(CString& out, int score);
int PrintStablefordScore(CString& out, int points);
int PrintPracticeScore(CString& out, int score);
int PrintMatchScore(CString& out, int standing);
int PrintMatchFinalScore(CString& out, LPCSTR winner, int margin, int holesLeft);
int PrintSkinsScore(CString& out, int skins);
int PrintNumber(CString& out, int n);
int PrintPositiveNumber(CString& out, int n);
int PrintHoleNumber(CString& out, int hole, int first, int end);
int PrintHandicap(CString& out, int handicap, bool dashForNone);
int PrintSideBet(CString& out, LPCSTR text, UINT labelId, int amount);
int PrintSideBetAmount(CString& out, int amount);

// ---- course text and the About box ----

// The translation of a text stored in a course or library, or the text itself. The answer
// may live in a buffer that the next call overwrites.
LPCSTR TranslateCourseString(LPCSTR text);
// The About box: the caller's text, a line break and the library's notice line.
void ShowAboutBox(LPCSTR text);
bool HasLargeButtons();
