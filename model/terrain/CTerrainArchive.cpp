#include "mfc/CArchive.h"
#include "terrain/CTerrain.h"

void CTerrain::Serialize(CArchive&) { AfxThrowNotSupportedException(); }
void CTerrain::SerializeOldFormat(CArchive&) { AfxThrowNotSupportedException(); }
