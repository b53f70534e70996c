/*
 * Opens the plan picker with a temporary form as its receiver, which passes the chosen key to the
 * opener and keeps the outcome for AbrePlanes to return.
 */
#include "PlanPickerBridge.h"

#include <memory>

#include "PlanAsistencia.h"

namespace marvek::employees {
namespace {

class PlanReceiver : public ui::Form, public RecibePlan {
public:
  explicit PlanReceiver(TraePlanOpener& opener) : ui::Form("PlanReceiver"), opener_(opener) {}
  void TraePlan(int clavePlan) override {
    result = opener_.TraePlan(clavePlan) ? PickerResult::Accepted : PickerResult::Refused;
  }
  // Stays Cancelled unless TraePlan is called, which is how closing without a choice is told apart
  // from a refusal.
  PickerResult result = PickerResult::Cancelled;

private:
  TraePlanOpener& opener_;
};

}  // namespace

PickerResult AbrePlanes(MainState& state, const std::string& opcion, TraePlanOpener& opener,
                        const ui::Control* pressed) {
  // Declared before the picker so that it is destroyed after it; the picker's ptr_Form points here
  // throughout.
  PlanReceiver receiver(opener);
  auto picker = std::make_unique<TfrmSeleccionarPlanes>(state);
  picker->Opcion = opcion;
  picker->ptr_Form = &receiver;
  if (pressed) picker->PlaceBelow(*pressed);
  picker->ShowModal();
  return receiver.result;
}

}  // namespace marvek::employees
