// A modal dialog built from a dialog template: caption, fixed size, the
// controls in template order (which is the tab order), found by their ids.
//
// Geometry: template units are dialog units of the template's font, converted
// as the classic window system did: x × average character width / 4,
// y × character height / 8. The system font (FontName nullptr) has 8 × 16
// cells, so a system-font dialog is twice its units in both directions. A
// named font is looked up by name; "Tms Rmn" stands for a serif face.
//
// Protocol: the OK button (id 1, also Enter while it is the default button)
// calls CanClose and ends the dialog with IDOK only when CanClose returns
// true; the Cancel button (id 2), Esc and the window's close end it at once
// with IDCANCEL, without CanClose.
//
// Building: the controls are created by Build(), not by the constructor, so
// that a derived class can supply its own widgets through the virtual
// factories. Build() runs at the latest when the dialog is first shown or a
// control is first asked for; a derived class may call it earlier to set its
// controls up. It runs once.
//
// Controls: a static text's mnemonic (&H) gives the focus to the next control
// in template order that can take it. An Icon control shows the Qt resource
// ":/kavrel/<name in lower case>.png" at its natural size.
#pragma once

#include <vector>

#include <QDialog>
#include <QFont>

#include "platform/widgets/DialogTemplate.h"

namespace kavrel {

// Moves `dialog` (a top-level window, its frame included) to the template's
// position relative to the client area of `owner` (the central widget of a
// main window), as a classic dialog without absolute alignment. Does nothing
// without an owner. Call it before the dialog is shown; where the window
// system places windows itself (Wayland) the position is ignored.
void PlaceAtTemplate(QWidget* dialog, QWidget* owner, const DialogTemplate& dialog_template);

class TDialog : public QDialog {
  Q_OBJECT
 public:
  // `dialog_template` must outlive the dialog.
  TDialog(QWidget* parent, const DialogTemplate& dialog_template);
  ~TDialog() override;

  // Creates the controls from the template; later calls do nothing.
  void Build();

  // The control with the template id `id` (the first one for a repeated id,
  // such as -1); nullptr when the template has none. Builds the dialog first.
  QWidget* Control(int id);

  // Whether OK may end the dialog; asked on every press of OK.
  virtual bool CanClose() { return true; }

  const DialogTemplate& Template() const { return template_; }

  // The font the template names, and the pixel size of one dialog unit
  // (x: average width / 4, y: height / 8) as numerators over 4 and 8.
  static QFont TemplateFont(const DialogTemplate& dialog_template);
  struct UnitBase {
    int Width;   // average character width in pixels
    int Height;  // character height in pixels
  };
  static UnitBase TemplateUnitBase(const DialogTemplate& dialog_template);

  void accept() override;  // the OK protocol
  void reject() override;  // ends with IDCANCEL

  void setVisible(bool visible) override;

 protected:
  // Creates the widget of one control, a child of this dialog; the default
  // dispatches by kind. Geometry, font and text are set by the caller for
  // kinds that have them, so a factory need only create.
  virtual QWidget* CreateControl(const DialogControl& control);
  virtual QWidget* CreateEdit(const DialogControl& control);

 private:
  QRect ToPixels(int x, int y, int w, int h) const;
  void ConnectButton(QWidget* widget, int id);
  void SetBuddies();

  const DialogTemplate& template_;
  UnitBase base_;
  bool built_ = false;
  std::vector<QWidget*> controls_;  // in template order
};

}  // namespace kavrel
