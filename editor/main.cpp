// The editor program.
#include "editor/app/LayvaneApp.h"
#include "platform/qt/QtBackend.h"

int main(int argc, char** argv) {
  InstallQtBackend();
  // AfxWinMain is not handed this object, so it must exist first.
  CLayvaneApp app;
  return AfxWinMain(argc, argv);
}
