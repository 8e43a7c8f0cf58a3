#include "triangulation/TinPredicates.h"

#include <cmath>

namespace {

// Expansions are sums of non-overlapping doubles, smallest magnitude first, zeros removed.
// Every operation below is exact under round-to-nearest-even double arithmetic.

constexpr double kEpsilon = 1.1102230246251565e-16;  // 2^-53
constexpr double kSplitter = 134217729.0;            // 2^27 + 1
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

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

}  // namespace

double TinOrient(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  const double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
  if (det > bound || -det > bound) return det;
  return OrientExact(ax, ay, bx, by, cx, cy);
}

double TinInCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                   double dy) {
  const double adx = ax - dx, ady = ay - dy;
  const double bdx = bx - dx, bdy = by - dy;
  const double cdx = cx - dx, cdy = cy - dy;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = kInCircleBound * permanent;
  if (det > bound || -det > bound) return det;
  return InCircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}
