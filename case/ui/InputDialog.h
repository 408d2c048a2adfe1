// The input dialog "INPUTDATA": edits the three precondition texts of a case
// and lets OK end it only when they pass the validation.
#pragma once

#include "case/TaxCase.h"
#include "platform/widgets/Dialog.h"

namespace kavrel {

class TEdit;

class TInputDialog : public TDialog {
  Q_OBJECT
 public:
  // The fields' control ids, in the order of the TaxCase block.
  static constexpr int kFieldIds[kTaxCaseFields] = {101, 105, 107};

  // Opens on `dialog_template` (the program's "INPUTDATA", whose edit
  // controls 101, 105 and 107 become the three fields) showing the texts of
  // `transfer_buffer` (the window's TaxCase). Both must outlive the dialog.
  // Each field holds one byte less than its TaxCase array: 1, 2 and 7 bytes.
  TInputDialog(QWidget* parent, const DialogTemplate& dialog_template, TaxCase& transfer_buffer);
  ~TInputDialog() override;

  // Reads the three fields into CheckBuffer and validates them there; on the
  // first failing check shows its message under "入力エラー" (OK button, no
  // icon, owned by this dialog) and returns false. Never writes the
  // TransferBuffer.
  bool CanClose() override;

  // Ending with IDOK copies the three texts into the TransferBuffer, all
  // three together; any other end stores nothing.
  void done(int result) override;

  // The field `index` of the TaxCase block (0 spouse, 1 children, 2 property).
  TEdit* Field(int index);

  TaxCase* const TransferBuffer;
  TaxCase CheckBuffer{};

 protected:
  QWidget* CreateEdit(const DialogControl& control) override;

 private:
  // The three field texts, each cut to its array with the NUL.
  void ReadFields(TaxCase& into);
};

}  // namespace kavrel
