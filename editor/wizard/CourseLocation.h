// A course location: the file in the Power Catalog's "Locations" folder that says which trees
// the wizard's forests plant, how tall and how far apart.
#pragma once

#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/Guid.h"

// One tree section of a location file, its sizes in inches.
struct LocationTree {
  // The low-detail texture name that finds the tree object in its library.
  CString object;
  GUID library{};
  // False when the Library text is not a GUID; such a section plants nothing.
  bool hasLibrary = false;
  float height = 0.0f;
  float range = 0.0f;
  float spacing = 0.0f;
};

// A location file lists at most this many tree sections; a larger count is cut to it.
constexpr int kMaxLocationTrees = 64;

// The spacing of a location's "Between" code, in inches: below 10 in steps of 20 feet, below
// 20 in steps of 10 feet, else in steps of 5 feet.
float LocationTreeSpacing(int between);

// The tree sections of the location file, in order; none when it cannot be read.
std::vector<LocationTree> ReadLocationTrees(const CString& path);

// The path of a location file of the Power Catalog folder.
CString LocationFilePath(const CString& catalogFolder, const CString& location);

// The locations the Power Catalog folder offers: the titles of its "Locations/*.ini" files
// in listing order.
std::vector<CString> ListCourseLocations(const CString& catalogFolder);
