// The framework's collections: arrays, lists and maps with the iteration position.
#pragma once

#include "mfc/CollectionBase.h"
#include "mfc/CArray.h"
#include "mfc/CList.h"
#include "mfc/CMap.h"
