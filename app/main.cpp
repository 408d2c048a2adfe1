// The entry: the application "TaxApp", run until its window closes; its
// status is the exit code.
#include "app/TaxApp.h"

int main(int argc, char** argv) {
  kavrel::TTaxApp app("TaxApp", argc, argv);
  app.Run();
  return app.Status;
}
