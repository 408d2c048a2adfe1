// The commands of the main window, one row each: the constant, its number and
// the member of TTaxWindow that serves it. The menu resources (menu 200 and
// the drawing area's menu) name their items' commands by these constants; the
// window's dispatch and the names of its actions are made from the same rows
// (app/CommandTable.h). A new command is one new row here, one item in one of
// the menus and its handler.
#pragma once

// KAVREL_COMMANDS(ROW) expands ROW(constant, number, handler) once per row.
#define KAVREL_COMMANDS(ROW)              \
  ROW(CM_FILENEW, 24329, CmFileNew)       \
  ROW(CM_FILEOPEN, 24330, CmFileOpen)     \
  ROW(CM_FILESAVE, 24333, CmFileSave)     \
  ROW(CM_FILESAVEAS, 24334, CmFileSaveAs) \
  ROW(CM_EXIT, 24340, CmExit)             \
  ROW(CM_INPUT, 201, CmInput)             \
  ROW(CM_RESULT, 202, CmResult)           \
  ROW(CM_ABOUT, 203, CmAbout)             \
  ROW(CM_GRAPH, 204, CmGraph)             \
  ROW(CM_COPYTABLE, 301, CmCopyTable)     \
  ROW(CM_SAVEPICTURE, 302, CmSavePicture) \
  ROW(CM_PRINT, 303, CmPrint)             \
  ROW(CM_SAVEPDF, 304, CmSavePdf)

namespace kavrel {

#define KAVREL_COMMAND_CONSTANT(constant, number, handler) constexpr int constant = number;
KAVREL_COMMANDS(KAVREL_COMMAND_CONSTANT)
#undef KAVREL_COMMAND_CONSTANT

}  // namespace kavrel
