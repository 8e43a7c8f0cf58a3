#include "model/triangulation/TinPredicates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Expansions are sums of non-overlapping doubles, smallest magnitude first, zeros removed.
// Every operation below is exact under round-to-nearest-even double arithmetic.

constexpr double kSplitter = 134217729.0;  // 2^27 + 1

inline void TwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bv = x - a;
  const double av = x - bv;
  y = (a - av) + (b - bv);
}

inline void TwoDiff(double a, double b, double& x, double& y) {
  x = a - b;
  const double bv = a - x;
  const double av = x + bv;
  y = (a - av) + (bv - b);
}

inline void Split(double a, double& hi, double& lo) {
  const double c = kSplitter * a;
  const double big = c - a;
  hi = c - big;
  lo = a - hi;
}

inline void TwoProduct(double a, double b, double& x, double& y) {
  x = a * b;
  double ahi, alo, bhi, blo;
  Split(a, ahi, alo);
  Split(b, bhi, blo);
  const double err1 = x - (ahi * bhi);
  const double err2 = err1 - (alo * bhi);
  const double err3 = err2 - (ahi * blo);
  y = (alo * blo) - err3;
}

// h = e + f. h must hold elen + flen entries.
int ExpansionSum(int elen, const double* e, int flen, const double* f, double* h) {
  double q, qnew, hh;
  int ei = 0, fi = 0, hi = 0;
  double enow = elen ? e[0] : 0.0, fnow = flen ? f[0] : 0.0;
  if (elen == 0 && flen == 0) return 0;
  // Take the smaller-magnitude head first so that the running sum stays non-overlapping.
  if (fi >= flen || (ei < elen && (fnow > enow) == (fnow > -enow))) {
    q = enow;
    ++ei;
    enow = ei < elen ? e[ei] : 0.0;
  } else {
    q = fnow;
    ++fi;
    fnow = fi < flen ? f[fi] : 0.0;
  }
  while (ei < elen || fi < flen) {
    double next;
    if (fi >= flen || (ei < elen && (fnow > enow) == (fnow > -enow))) {
      next = enow;
      ++ei;
      enow = ei < elen ? e[ei] : 0.0;
    } else {
      next = fnow;
      ++fi;
      fnow = fi < flen ? f[fi] : 0.0;
    }
    TwoSum(q, next, qnew, hh);
    q = qnew;
    if (hh != 0.0) h[hi++] = hh;
  }
  if (q != 0.0 || hi == 0) h[hi++] = q;
  return hi;
}

// h = b * e. h must hold 2 * elen entries.
int ScaleExpansion(int elen, const double* e, double b, double* h) {
  if (elen == 0 || b == 0.0) return 0;
  double q, sum, hh, product1, product0;
  int hi = 0;
  TwoProduct(e[0], b, q, hh);
  if (hh != 0.0) h[hi++] = hh;
  for (int i = 1; i < elen; ++i) {
    TwoProduct(e[i], b, product1, product0);
    TwoSum(q, product0, sum, hh);
    if (hh != 0.0) h[hi++] = hh;
    TwoSum(product1, sum, q, hh);
    if (hh != 0.0) h[hi++] = hh;
  }
  if (q != 0.0 || hi == 0) h[hi++] = q;
  return hi;
}

// h = e * f, through one scaled copy of e per component of f. h must hold 2 * elen * flen.
int MultiplyExpansion(int elen, const double* e, int flen, const double* f, double* h,
                      double* scratch) {
  int hlen = 0;
  double part[64];
  for (int i = 0; i < flen; ++i) {
    const int plen = ScaleExpansion(elen, e, f[i], part);
    const int n = ExpansionSum(hlen, h, plen, part, scratch);
    for (int k = 0; k < n; ++k) h[k] = scratch[k];
    hlen = n;
  }
  return hlen;
}

// Differences as exact two-term expansions (zeros removed).
inline int Diff(double a, double b, double* out) {
  double x, y;
  TwoDiff(a, b, x, y);
  int n = 0;
  if (y != 0.0) out[n++] = y;
  if (x != 0.0 || n == 0) out[n++] = x;
  if (n == 1 && out[0] == 0.0) return 0;
  return n;
}

double OrientExact(double ax, double ay, double bx, double by, double cx, double cy) {
  double acx[2], acy[2], bcx[2], bcy[2];
  const int nacx = Diff(ax, cx, acx), nacy = Diff(ay, cy, acy);
  const int nbcx = Diff(bx, cx, bcx), nbcy = Diff(by, cy, bcy);
  double left[8], right[8], scratch[16], result[16];
  const int nl = MultiplyExpansion(nacx, acx, nbcy, bcy, left, scratch);
  const int nr = MultiplyExpansion(nacy, acy, nbcx, bcx, right, scratch);
  for (int i = 0; i < nr; ++i) right[i] = -right[i];
  const int n = ExpansionSum(nl, left, nr, right, result);
  return n ? result[n - 1] : 0.0;
}

// lift * (p x q - r x s) for the exact in-circle sum.
int InCircleTerm(const double* dx, int ndx, const double* dy, int ndy, const double* px, int npx,
                 const double* qy, int nqy, const double* rx, int nrx, const double* sy, int nsy,
                 double* out) {
  double scratch[1024];
  double xx[8], yy[8], lift[16];
  const int nxx = MultiplyExpansion(ndx, dx, ndx, dx, xx, scratch);
  const int nyy = MultiplyExpansion(ndy, dy, ndy, dy, yy, scratch);
  const int nlift = ExpansionSum(nxx, xx, nyy, yy, lift);
  double a[8], b[8], cross[16];
  const int na = MultiplyExpansion(npx, px, nqy, qy, a, scratch);
  const int nb = MultiplyExpansion(nrx, rx, nsy, sy, b, scratch);
  for (int i = 0; i < nb; ++i) b[i] = -b[i];
  const int ncross = ExpansionSum(na, a, nb, b, cross);
  return MultiplyExpansion(nlift, lift, ncross, cross, out, scratch);
}

double InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                     double dy) {
  double adx[2], ady[2], bdx[2], bdy[2], cdx[2], cdy[2];
  const int nadx = Diff(ax, dx, adx), nady = Diff(ay, dy, ady);
  const int nbdx = Diff(bx, dx, bdx), nbdy = Diff(by, dy, bdy);
  const int ncdx = Diff(cx, dx, cdx), ncdy = Diff(cy, dy, cdy);
  double ta[512], tb[512], tc[512], ab[1024], all[1536];
  const int na = InCircleTerm(adx, nadx, ady, nady, bdx, nbdx, cdy, ncdy, cdx, ncdx, bdy, nbdy, ta);
  const int nb = InCircleTerm(bdx, nbdx, bdy, nbdy, cdx, ncdx, ady, nady, adx, nadx, cdy, ncdy, tb);
  const int nc = InCircleTerm(cdx, ncdx, cdy, ncdy, adx, nadx, bdy, nbdy, bdx, nbdx, ady, nady, tc);
  const int nab = ExpansionSum(na, ta, nb, tb, ab);
  const int n = ExpansionSum(nab, ab, nc, tc, all);
  return n ? all[n - 1] : 0.0;
}

// a*b - c*d as an exact four-term expansion (zeros removed).
int CrossTerm(double a, double b, double c, double d, double* out) {
  double p1, p0, q1, q0;
  TwoProduct(a, b, p1, p0);
  TwoProduct(c, d, q1, q0);
  const double p[2] = {p0, p1};
  const double q[2] = {-q0, -q1};
  return ExpansionSum(2, p, 2, q, out);
}

// lift(dx, dy) * cross, with dx and dy single doubles: cross * dx * dx + cross * dy * dy.
int LiftTerm(const double* cross, int n, double dx, double dy, double* out) {
  double t1[8], t2[16], t3[8], t4[16];
  const int n1 = ScaleExpansion(n, cross, dx, t1);
  const int n2 = ScaleExpansion(n1, t1, dx, t2);
  const int n3 = ScaleExpansion(n, cross, dy, t3);
  const int n4 = ScaleExpansion(n3, t3, dy, t4);
  return ExpansionSum(n2, t2, n4, t4, out);
}

// The exact in-circle sum when the coordinate differences are exact, which is nearly always the
// case for inputs that started as floats.
double InCircleExactDifferences(double adx, double ady, double bdx, double bdy, double cdx,
                                double cdy) {
  double bc[4], ca[4], ab[4];
  const int nbc = CrossTerm(bdx, cdy, cdx, bdy, bc);
  const int nca = CrossTerm(cdx, ady, adx, cdy, ca);
  const int nab = CrossTerm(adx, bdy, bdx, ady, ab);
  double adet[32], bdet[32], cdet[32], abdet[64], all[96];
  const int na = LiftTerm(bc, nbc, adx, ady, adet);
  const int nb = LiftTerm(ca, nca, bdx, bdy, bdet);
  const int nc = LiftTerm(ab, nab, cdx, cdy, cdet);
  const int nabd = ExpansionSum(na, adet, nb, bdet, abdet);
  const int n = ExpansionSum(nabd, abdet, nc, cdet, all);
  return n ? all[n - 1] : 0.0;
}

// The exact sign through 128-bit integers when the six differences are integer multiples of
// one power of two spanning at most 30 bits: regular lattices and most points that started as
// floats. Answers false when they are not.
bool InCircleInteger(const double* d, double* sign) {
  // Each difference as mantissa * 2^shift, read from its bits (subnormals go the long way).
  int64_t mantissa[6];
  int shift[6];
  int lowest = 1 << 20, highest = -(1 << 20);
  for (int i = 0; i < 6; ++i) {
    uint64_t bits;
    std::memcpy(&bits, &d[i], sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (exponent == 0) {
      if (fraction != 0) return false;
      mantissa[i] = 0;
      shift[i] = 0;
      continue;
    }
    const uint64_t m = fraction | (uint64_t(1) << 52);
    const int zeros = __builtin_ctzll(m);
    shift[i] = exponent - 1075 + zeros;
    const int64_t value = static_cast<int64_t>(m >> zeros);
    mantissa[i] = (bits >> 63) ? -value : value;
    lowest = std::min(lowest, shift[i]);
    highest = std::max(highest, exponent - 1075 + 53);
  }
  if (highest < lowest) {
    *sign = 0.0;
    return true;
  }
  if (highest - lowest > 30) return false;
  __int128 v[6];
  for (int i = 0; i < 6; ++i)
    v[i] = mantissa[i] == 0 ? 0 : static_cast<__int128>(mantissa[i]) << (shift[i] - lowest);
  const __int128 alift = v[0] * v[0] + v[1] * v[1];
  const __int128 blift = v[2] * v[2] + v[3] * v[3];
  const __int128 clift = v[4] * v[4] + v[5] * v[5];
  const __int128 det = alift * (v[2] * v[5] - v[4] * v[3]) + blift * (v[4] * v[1] - v[0] * v[5]) +
                       clift * (v[0] * v[3] - v[2] * v[1]);
  *sign = det > 0 ? 1.0 : det < 0 ? -1.0 : 0.0;
  return true;
}

}  // namespace

double TinOrientSlow(double ax, double ay, double bx, double by, double cx, double cy) {
  return OrientExact(ax, ay, bx, by, cx, cy);
}

double TinInCircleSlow(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy) {
  const double adx = ax - dx, ady = ay - dy;
  const double bdx = bx - dx, bdy = by - dy;
  const double cdx = cx - dx, cdy = cy - dy;
  double t1, t2, t3, t4, t5, t6, h;
  TwoDiff(ax, dx, h, t1);
  TwoDiff(ay, dy, h, t2);
  TwoDiff(bx, dx, h, t3);
  TwoDiff(by, dy, h, t4);
  TwoDiff(cx, dx, h, t5);
  TwoDiff(cy, dy, h, t6);
  if (t1 == 0.0 && t2 == 0.0 && t3 == 0.0 && t4 == 0.0 && t5 == 0.0 && t6 == 0.0) {
    const double d[6] = {adx, ady, bdx, bdy, cdx, cdy};
    double sign;
    if (InCircleInteger(d, &sign)) return sign;
    return InCircleExactDifferences(adx, ady, bdx, bdy, cdx, cdy);
  }
  return InCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}
