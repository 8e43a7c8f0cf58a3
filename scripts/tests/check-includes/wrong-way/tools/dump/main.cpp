#include "turfdex/library/LibraryC.h"
#include <turfdex/tests/TurfdexTestSupport.h>
