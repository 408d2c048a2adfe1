// TTaxWindow: the input command and its echo.
#include "app/TaxWindow.h"

namespace kavrel {

// In progress: arrives with the input dialog.
void TTaxWindow::CmInput() {}
void TTaxWindow::ShowInputEcho() {}

}  // namespace kavrel
