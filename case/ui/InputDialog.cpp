/*
 * Carries three texts from a TaxCase into edit fields and back. The constructor fills the fields
 * from the TransferBuffer, CanClose reads them into the separate CheckBuffer and validates them
 * there, and done reads them afresh when the result is IDOK. Control ids and field indexes are
 * matched through kFieldIds.
 */
#include "case/ui/InputDialog.h"

#include <string>
#include <string_view>

#include "case/CaseValidation.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"

namespace kavrel {
namespace {

// Gives -1 for an id outside kFieldIds, on which CreateEdit leaves the control to TDialog.
int FieldIndexOf(int id) {
  for (int index = 0; index < kTaxCaseFields; ++index) {
    if (TInputDialog::kFieldIds[index] == id) return index;
  }
  return -1;
}

}  // namespace

TInputDialog::TInputDialog(QWidget* parent, const DialogTemplate& dialog_template,
                           TaxCase& transfer_buffer)
    : TDialog(parent, dialog_template), TransferBuffer(&transfer_buffer) {
  // Must precede the loop, which looks the controls up by id. Run from here, it can reach this
  // class's CreateEdit; a virtual call in the base constructor could not.
  Build();
  for (int index = 0; index < kTaxCaseFields; ++index) {
    if (TEdit* field = Field(index); field != nullptr) {
      field->SetCp932Text(TaxCaseFieldText(*TransferBuffer, index));
    }
  }
}

TInputDialog::~TInputDialog() = default;

QWidget* TInputDialog::CreateEdit(const DialogControl& control) {
  const int index = FieldIndexOf(control.Id);
  if (index < 0) return TDialog::CreateEdit(control);
  return new TEdit(this, static_cast<int>(kTaxCaseFieldSize[index]) - 1);
}

TEdit* TInputDialog::Field(int index) {
  if (index < 0 || index >= kTaxCaseFields) return nullptr;
  return qobject_cast<TEdit*>(Control(kFieldIds[index]));
}

void TInputDialog::ReadFields(TaxCase& into) {
  for (int index = 0; index < kTaxCaseFields; ++index) {
    TEdit* field = Field(index);
    // A missing control reads as an empty text, so no old text stays in `into`.
    SetTaxCaseField(into, index, field != nullptr ? field->Cp932Text() : std::string());
  }
}

bool TInputDialog::CanClose() {
  ReadFields(CheckBuffer);
  const InputError error = ValidateTaxCase(CheckBuffer);
  if (error == InputError::kNone) return true;
  MessageBox(this, std::string_view(InputErrorMessage(error)), std::string_view(kInputErrorCaption),
             MB_OK);
  return false;
}

void TInputDialog::done(int result) {
  if (result == IDOK) {
    // CheckBuffer is not reused: what gets stored is what the fields hold at this moment.
    TaxCase entered{};
    ReadFields(entered);
    *TransferBuffer = entered;
  }
  TDialog::done(result);
}

}  // namespace kavrel
