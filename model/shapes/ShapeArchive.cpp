/*
 * Stores and loads a texture reference, index first and then the raw GUID bytes, and throws when
 * the GUID is cut short.
 */
#include "model/shapes/ShapeArchive.h"

#include "platform/mfc/CArchive.h"
#include "platform/mfc/Exceptions.h"

void ShapeTexture::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << nIndex;
    ar.Write(&library, sizeof library);
    return;
  }
  ar >> nIndex;
  if (ar.Read(&library, sizeof library) != sizeof library) {
    AfxThrowArchiveException(CArchiveException::endOfFile);
  }
}
