// The framework's collections: arrays, lists and maps with the iteration position.
#pragma once

#include "platform/mfc/CollectionBase.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CMap.h"
