// What a store writes through an archive into memory, as bytes: the stored form that tests and
// fuzz targets compare.
#pragma once

#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/win32/WinTypes.h"

template <class Store>
std::vector<BYTE> ArchiveBytes(Store&& store) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    store(ar);
    ar.Close();
  }
  return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}
