// TTaxWindow: the File commands, the case file and the caption.
#include "app/TaxWindow.h"

namespace kavrel {

// In progress: arrives with the case file.
void TTaxWindow::CmFileNew() {}
void TTaxWindow::CmFileOpen() {}
void TTaxWindow::CmFileSave() {}
void TTaxWindow::CmFileSaveAs() {}
int TTaxWindow::ReadCaseFile(const std::string&) { return 0; }
int TTaxWindow::WriteCaseFile(const std::string&) { return 0; }
void TTaxWindow::ShowFileCaption(const std::string&) {}

}  // namespace kavrel
