#include "base/utils/CRectInverse.h"

#include <algorithm>

namespace {

double Area(const RECT& r) {
  return static_cast<double>(r.right - r.left) * static_cast<double>(r.bottom - r.top);
}

}  // namespace

CRectInverse::CRectInverse(const CRect& area, const CRectPtrArray& covers) : CPtrList(10) {
  ReCreateInverse(area, covers);
}

CRectInverse::CRectInverse(const CRect& area, const CRectPtrList& covers) : CPtrList(10) {
  ReCreateInverse(area, covers);
}

CRectInverse::CRectInverse(const CRect& area, const CRect& cover) : CPtrList(10) {
  ReCreateInverse(area, cover);
}

CRectInverse::~CRectInverse() {
  RemoveAll();
}

void CRectInverse::Reset(const CRect& area) {
  RemoveAll();
  AddTail(new CRect(area));
}

void CRectInverse::ReCreateInverse(const CRect& area, const CRectPtrArray& covers) {
  Reset(area);
  for (int i = covers.GetSize() - 1; i >= 0; --i) {
    CheckRect(*covers[i]);
  }
}

void CRectInverse::ReCreateInverse(const CRect& area, const CRectPtrList& covers) {
  Reset(area);
  for (POSITION pos = covers.GetHeadPosition(); pos != nullptr;) {
    CheckRect(*covers.GetNext(pos));
  }
}

void CRectInverse::ReCreateInverse(const CRect& area, const CRect& cover) {
  // A cover that misses the area leaves all of it uncovered, as with the other forms.
  Reset(area);
  CheckRect(cover);
}

void CRectInverse::CheckRect(const CRect& cover) {
  POSITION pos = GetHeadPosition();
  while (pos != nullptr) {
    const POSITION current = pos;
    CRect* r = static_cast<CRect*>(GetNext(pos));
    CRect i;
    if (!i.IntersectRect(r, &cover)) {
      continue;
    }
    // Side strips take the full height; top and bottom strips lie between them. They are
    // appended at the tail, where this walk reaches them, and miss the cover.
    const bool hasHeight = r->top < r->bottom;
    const bool hasWidth = i.left < i.right;
    if (r->left < i.left && hasHeight) {
      AddTail(new CRect(r->left, r->top, i.left, r->bottom));
    }
    if (i.right < r->right && hasHeight) {
      AddTail(new CRect(i.right, r->top, r->right, r->bottom));
    }
    if (r->top < i.top && hasWidth) {
      AddTail(new CRect(i.left, r->top, i.right, i.top));
    }
    if (i.bottom < r->bottom && hasWidth) {
      AddTail(new CRect(i.left, i.bottom, i.right, r->bottom));
    }
    if (pos == nullptr) {
      // r was the tail: the walk continues with the first piece appended, if any.
      pos = current;
      GetNext(pos);
    }
    RemoveAt(current);
    delete r;
  }
}

void CRectInverse::ReduceInverse() {
  ReduceInverse(*this, 1.0);
}

void CRectInverse::ReduceInverse(CPtrList& list, double factor) {
  for (POSITION posA = list.GetHeadPosition(); posA != nullptr; list.GetNext(posA)) {
    CRect* a = static_cast<CRect*>(list.GetAt(posA));
    POSITION posB = posA;
    list.GetNext(posB);
    while (posB != nullptr) {
      const POSITION current = posB;
      CRect* b = static_cast<CRect*>(list.GetNext(posB));
      const CRect u(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom));
      if (Area(u) <= factor * (Area(*a) + Area(*b))) {
        *a = u;
        list.RemoveAt(current);
        delete b;
        // The grown rectangle may now merge with one it missed before.
        posB = posA;
        list.GetNext(posB);
      }
    }
  }
}

void CRectInverse::RemoveAll() {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    delete static_cast<CRect*>(GetNext(pos));
  }
  CPtrList::RemoveAll();
}
