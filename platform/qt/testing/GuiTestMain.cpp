// The main of the GUI tests: GoogleTest over windows on the Qt backend.
#include <gtest/gtest.h>

#include "platform/qt/QtBackend.h"

int main(int argc, char** argv) {
  InstallQtBackend();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
