// Qt's own texts in the user's language: the file dialog's column headers,
// sizes, dates and folder buttons, the edit fields' context menus. The
// program's own texts (menus, dialog templates, message boxes) are fixed and
// never translated.
#pragma once

#include <memory>

class QLocale;
class QTranslator;

namespace kavrel {

// Installs Qt's translation of its base module for the first of `locale`'s
// UI languages (QLocale::uiLanguages) that Qt's translations folder holds;
// it stays installed while the returned object lives. Nothing when none of
// them has one. Needs the Qt application.
std::unique_ptr<QTranslator> InstallQtTranslation(const QLocale& locale);

}  // namespace kavrel
