#include <cstdlib>

#include "language/Language.h"
#include "language/resources/resource.h"
#include "language/text/internal/LanguageInternal.h"
#include "platform/win32/Locale.h"

using language_detail::kLocaleBuffer;
using language_detail::LocaleText;
using language_detail::TextOrMark;

namespace {

// Magnitudes are taken in 64 bits so that the most negative int has one.
long long Magnitude(int n) {
  return std::llabs(static_cast<long long>(n));
}

// A negative score: the locale's negative sign and the magnitude. Without a sign from the
// locale the usual "-" stands in, so the text is never left as it was.
int PrintNegativeScore(CString& out, int score) {
  std::string sign;
  if (!LocaleText(LOCALE_SNEGATIVESIGN, kLocaleBuffer, &sign)) sign = "-";
  out.Format("%s%lld", sign.c_str(), Magnitude(score));
  return out.GetLength();
}

}  // namespace

int PrintStrokeScore(CString& out, int score) {
  if (score == 0) {
    out = TextOrMark(IDS_SCORE_EVEN).c_str();
  } else if (score > 0) {
    out.Format("+%d", score);
  } else {
    return PrintNegativeScore(out, score);
  }
  return out.GetLength();
}

int PrintStablefordScore(CString& out, int points) {
  if (points == 0) {
    out = "0";
  } else if (points > 0) {
    out.Format("+%d", points);
  } else {
    return PrintNegativeScore(out, points);
  }
  return out.GetLength();
}

int PrintPracticeScore(CString& out, int /*score*/) {
  out = " ";
  return 1;
}

int PrintMatchScore(CString& out, int standing) {
  if (standing == 0) {
    out = TextOrMark(IDS_MATCH_ALL_SQUARE).c_str();
  } else {
    out.Format("%lld %s", Magnitude(standing),
               TextOrMark(standing > 0 ? IDS_MATCH_UP : IDS_MATCH_DOWN).c_str());
  }
  return out.GetLength();
}

int PrintMatchFinalScore(CString& out, LPCSTR winner, int margin, int holesLeft) {
  const char* name = winner ? winner : "";
  std::string wins = TextOrMark(IDS_MATCH_WINS);
  if (holesLeft != 0) {
    out.Format("%s %s %d %s %d.", name, wins.c_str(), margin, TextOrMark(IDS_MATCH_AND).c_str(),
               holesLeft);
  } else {
    out.Format("%s %s %d %s.", name, wins.c_str(), margin, TextOrMark(IDS_MATCH_UP).c_str());
  }
  return out.GetLength();
}

int PrintSkinsScore(CString& out, int skins) {
  out.Format("%d %s", skins, TextOrMark(skins == 1 ? IDS_SKIN : IDS_SKINS).c_str());
  return out.GetLength();
}

int PrintNumber(CString& out, int n) {
  long long m = Magnitude(n);
  UINT suffix = IDS_ORDINAL_TH;
  if (m % 100 < 11 || m % 100 > 19) {
    switch (m % 10) {
      case 1: suffix = IDS_ORDINAL_ST; break;
      case 2: suffix = IDS_ORDINAL_ND; break;
      case 3: suffix = IDS_ORDINAL_RD; break;
      default: break;
    }
  }
  out.Format("%lld%s", m, TextOrMark(suffix).c_str());
  return out.GetLength();
}

int PrintPositiveNumber(CString& out, int n) {
  if (n <= 0) {
    out = "-";
  } else {
    out.Format("%d", n);
  }
  return out.GetLength();
}

int PrintHoleNumber(CString& out, int hole, int first, int end) {
  if (hole >= end) {
    out = TextOrMark(IDS_HOLE_FINISHED).c_str();
  } else if (hole < first) {
    out = TextOrMark(IDS_HOLE_NOT_STARTED).c_str();
  } else {
    out.Format("%d", hole);
  }
  return out.GetLength();
}

int PrintHandicap(CString& out, int handicap, bool dashForNone) {
  if (handicap >= 0 && handicap <= 128) {
    out.Format("%d", handicap);
  } else if (dashForNone) {
    out = "-";
  } else {
    out = TextOrMark(IDS_HANDICAP_NONE).c_str();
  }
  return out.GetLength();
}

int PrintSideBetAmount(CString& out, int amount) {
  return PrintAmericanMoney(out, static_cast<unsigned>(Magnitude(amount)), amount < 0);
}

int PrintSideBet(CString& out, LPCSTR text, UINT labelId, int amount) {
  CString money;
  PrintSideBetAmount(money, amount);
  out.Format("%s %s %s", TextOrMark(labelId).c_str(), money.GetString(), text ? text : "");
  return out.GetLength();
}
